#!/usr/bin/env bash
# The project road under Wine, timed: open, save and New of a project of
# 100,000 file rows and 20 languages through the main window beside the
# project model alone. Run by hand after the win64 build:
#   bench/road_wine_timing.sh [win64 build folder] [runs]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/bench/wine/zud_road_timing.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 target zud_road_timing first" >&2; exit 1; }
WORK=$BUILD/road_timing
source "$(dirname "$0")/wine_bench_env.sh"
mkdir -p "$WORK/files"
P=$(realpath -m "$WORK/files")
"$WINE" "$EXE" "Z:${P//\//\\}" "${2:-3}"
