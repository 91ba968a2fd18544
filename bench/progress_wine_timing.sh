#!/usr/bin/env bash
# The progress window under Wine, timed in one run: a build of a 10,000-file
# fixture headless and with the window, the longest gap between two
# dispatched messages meanwhile, a log of 100,000 lines and the project info
# window given a 1 MB and a 5 MB script. Run once by hand after the win64
# build ("info" as the third argument times the project info window alone):
#   bench/progress_wine_timing.sh [win64 build folder] [files] [info]
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
EXE=$BUILD/buildengine/ui/progress_bench.exe
[[ -f $EXE ]] || { echo "no $EXE: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/progress_timing
source "$(dirname "$0")/wine_bench_env.sh"
"$WINE" "$EXE" "$WORK/data" "${2:-10000}" ${3:-}
