#!/usr/bin/env bash
# The builder's start-up under Wine, timed in one run by zud_start_timing:
# Zud_181.exe started on the sample project beside a one-form program of
# our class library (goal within 3 times), its peak working set, USER and
# GDI objects; started on the sample with 100,000 more file rows, its extra
# time beside the model's own load of that file (goal within 1.2 times);
# the main form built from its table and from the table padded to four
# times its rows (goal within 4.5 times); the windows the start-up creates.
# Needs the win64 build:
#   bench/builder_start_wine.sh [win64 build folder] [runs]
# Its Wine prefix (a copy of the tests' one when there is one) and the
# sample project live in the build folder and are removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
RUNS=${2:-5}
for f in bin/Zud_181.exe bench/wine/zud_start_timing.exe bench/wine/ZudBareForm.exe \
  buildengine/ZudSampleProject.exe; do
  [[ -f $BUILD/$f ]] || { echo "no $BUILD/$f: build the win64 preset first" >&2; exit 1; }
done
WORK=$BUILD/start_timing
SCREEN=1280x1024x24
source "$(dirname "$0")/wine_bench_env.sh"
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
"$WINE" "$BUILD/buildengine/ZudSampleProject.exe" "$(win "$WORK/Sample.zud")" >/dev/null 2>&1 </dev/null
[[ -f $WORK/Sample.zud ]] || { echo "the sample project was not written" >&2; exit 1; }
"$WINE" "$BUILD/bench/wine/zud_start_timing.exe" "$(win "$BUILD/bin/Zud_181.exe")" \
  "$(win "$WORK/Sample.zud")" "$(win "$BUILD/bench/wine/ZudBareForm.exe")" "$RUNS" \
  "$(win "$WORK/Big.zud")" </dev/null
