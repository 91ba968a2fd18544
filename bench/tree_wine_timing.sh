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
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w 2>/dev/null || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
# The tree is a window: it needs a display.
DISPLAY_FILE=$(mktemp)
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
[[ -s $DISPLAY_FILE ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
rm -f "$DISPLAY_FILE"
mkdir -p "$WORK"
"$WINE" wineboot -i >/dev/null 2>&1 </dev/null
"$WINESERVER" -w
"$WINE" "$EXE"
