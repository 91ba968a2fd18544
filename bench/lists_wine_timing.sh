#!/usr/bin/env bash
# The grid's lists under Wine, timed in one run: the file list over a folder
# of 10,000 files beside the bare ScanFiles of the folder, re-sorting it by
# each column, and the special-file list filled and stored over 100,000 and
# 1,000,000 file rows without a window and on a shown form (beside the
# former item-by-item list over 2,000 and 20,000), and one message to the
# class library's list box beside a plain one. Run by hand
# after the win64 build:
#   bench/lists_wine_timing.sh [win64 build folder [files|special|message]]
# Its Wine prefix and the folder of files live in the build folder and are
# removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
shift $(($# > 0 ? 1 : 0))
EXE=$BUILD/ui/controls/lists_bench.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/lists_timing
source "$(dirname "$0")/wine_bench_env.sh"
mkdir -p "$WORK/run"
cd "$WORK/run" && "$WINE" "$EXE" "$@"
