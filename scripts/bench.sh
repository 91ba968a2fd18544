#!/usr/bin/env bash
# Builds the benchmarks optimised and natively and runs them.
#   scripts/bench.sh [benchmark program ...] [-- google-benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
progs=()
while (($#)) && [[ $1 != -- ]]; do progs+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
if ((${#progs[@]} == 0)); then
  mapfile -t progs < <(find bench -name '*_bench.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi
for p in "${progs[@]}"; do
  echo "== $p"
  out/bench/bench/$p "$@"
done
