#!/usr/bin/env bash
# The navigation trees under Wine, timed: building a bound tree from a table
# of 1,000 rows against 100,000 (100 folders of 1,000), finding a node's row
# by the index beside a scan of the table, and painting a page with the
# navigation painter. Run once by hand after the win64 build:
#   bench/nav_wine_timing.sh [win64 build folder]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/bench/wine/zud_nav_timing.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/nav_timing
source "$(dirname "$0")/wine_bench_env.sh"
"$WINE" "$EXE"
