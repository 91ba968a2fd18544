#!/usr/bin/env bash
# The file panel under Wine, timed: its show for one selected row in tables
# of 1,000 and 100,000 rows and for 10,000 selected rows, Apply of one
# property to 10,000 rows beside a plain loop over them, and a keystroke
# stored at once at 1,000 and 100,000 rows. Run once by hand after the
# win64 build:
#   bench/file_panel_wine_timing.sh [win64 build folder]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/bench/wine/zud_file_panel_timing.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/file_panel_timing
source "$(dirname "$0")/wine_bench_env.sh"
"$WINE" "$EXE" | cat
