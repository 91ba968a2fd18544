#!/usr/bin/env bash
# The tree under Wine, timed: 1,000 nodes against 100,000 (100 folders of
# 1,000), ours beside Wine's SysTreeView32 with drawing off, and memory per
# node. Run once by hand after the win64 build:
#   bench/tree_wine_timing.sh [win64 build folder]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/ui/vcl/tree_bench.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/tree_timing
# The tree is a window: it needs a display.
source "$(dirname "$0")/wine_bench_env.sh"
"$WINE" "$EXE"
