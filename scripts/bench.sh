#!/usr/bin/env bash
# Builds the benchmarks optimised and natively and runs them, then times the
# builder's start-up under Wine (bench/builder_start_wine.sh, win64 build).
#   scripts/bench.sh [benchmark program ...] [-- google-benchmark flags]
# "builder_start" as a program name runs only that Wine timing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
progs=()
while (($#)) && [[ $1 != -- ]]; do progs+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
if ((${#progs[@]} == 0)); then
  mapfile -t progs < <(find bench -maxdepth 1 -name '*_bench.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
  progs+=(builder_start)
fi
native=()
start=0
for p in "${progs[@]}"; do
  if [[ $p == builder_start ]]; then start=1; else native+=("$p"); fi
done
if ((${#native[@]})); then
  cmake --preset bench >/dev/null
  cmake --build --preset bench
  for p in "${native[@]}"; do
    echo "== $p"
    out/bench/bench/$p "$@"
  done
fi
if ((start)); then
  echo "== builder_start (under Wine)"
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Zud_181 ZudSampleProject ZudBareForm zud_start_timing
  bash bench/builder_start_wine.sh out/win64
fi
