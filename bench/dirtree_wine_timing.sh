#!/usr/bin/env bash
# The browser tree under Wine, timed: a folder of 2,000 subfolders expanded
# the first time and again (no scan), beside the bare folder search. Run
# once by hand after the win64 build:
#   bench/dirtree_wine_timing.sh [win64 build folder]
# Its Wine prefix and test folders live in the build folder and are removed
# at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
[[ $# -gt 0 ]] && shift
EXE=$BUILD/ui/controls/dirtree_bench.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/dirtree_timing
# The tree is a window: it needs a display.
source "$(dirname "$0")/wine_bench_env.sh"
cd "$WORK" && "$WINE" "$EXE" "$@"
