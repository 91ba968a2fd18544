#!/usr/bin/env bash
# The registry import of a REG file of 10,000 values under Wine, timed
# through the main window beside the reader plus appending the rows, and a
# second import answered with "&All". Run by hand after the win64 build:
#   bench/reg_import_wine_timing.sh [win64 build folder] [runs]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/bench/wine/zud_reg_import_timing.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 target zud_reg_import_timing first" >&2; exit 1; }
WORK=$BUILD/reg_import_timing
source "$(dirname "$0")/wine_bench_env.sh"
mkdir -p "$WORK/files"
P=$(realpath -m "$WORK/files")
"$WINE" "$EXE" "Z:${P//\//\\}" "${2:-3}"
