#!/usr/bin/env bash
# Builds the libFuzzer targets (every *_fuzz.cpp) with clang and runs them.
#   scripts/fuzz.sh [seconds per target] [target ...]
# Without target names every target runs. Crashes land in fuzz-out/<target>/;
# each one becomes a fixture test beside the code it broke.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER=${1:-60}
shift || true

bash scripts/bootstrap.sh
cmake -S . -B out/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZUD_FUZZ=ON >/dev/null

if (($# == 0)); then
  mapfile -t targets < <(find lib cabinet project buildengine runtime uninstaller retvue ui viewer \
    -name '*_fuzz.cpp' -printf '%f\n' 2>/dev/null | sed 's/\.cpp$//' | sort)
else
  targets=("$@")
fi
cmake --build out/fuzz --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
  corpus=fuzz-out/$t/corpus
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/seeds/$t ]] && seeds=("fuzz/seeds/$t")
  echo "== $t for ${SECONDS_PER}s"
  if ! (cd "fuzz-out/$t" && "$OLDPWD/out/fuzz/$(find "$OLDPWD/out/fuzz" -name "$t" -type f -printf '%P\n' | head -n1)" \
        -max_total_time="$SECONDS_PER" -rss_limit_mb=2048 -print_final_stats=1 \
        corpus "${seeds[@]/#/$OLDPWD/}" 2>&1 | tail -n 12); then
    echo "!! $t found a crash (see fuzz-out/$t)" >&2
    status=1
  fi
done
exit $status
