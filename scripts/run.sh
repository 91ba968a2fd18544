#!/usr/bin/env bash
# Runs what the suite can run today: the image folder viewer Pixsift_New on a
# folder of pictures (the sample pictures in lib/gfx/testdata by default),
# as a 64-bit Windows program under Wine.
#   scripts/run.sh [folder]
# With a display ($DISPLAY set) the viewer opens there and runs until it is
# closed. Without one it runs on its own Xvfb for a few seconds and leaves a
# screenshot in out/win64/screens/run_viewer.png.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FOLDER=$(realpath "${1:-lib/gfx/testdata}")

bash scripts/bootstrap.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Pixsift_New

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$ROOT/out/win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINESERVER
VIEWER=$ROOT/out/win64/bin/Pixsift_New.exe
WINFOLDER="Z:${FOLDER//\//\\}"

XVFB_PID=
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} ]]; then
  DISPLAY_FILE=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
  rm -f "$DISPLAY_FILE"
fi
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
fi

# Wine draws the caption buttons of every window with its Marlett font,
# which Debian's Wine does not load from its own data folder: without a
# copy in the prefix the buttons show as the letters "0 1 r".
cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
if [[ -z $XVFB_PID ]]; then
  echo "Pixsift_New: showing $FOLDER (close the window to end)"
  "$WINE" "$VIEWER" "$WINFOLDER"
else
  echo "Pixsift_New: showing $FOLDER on a virtual display"
  "$WINE" "$VIEWER" "$WINFOLDER" &
  sleep 8
  mkdir -p out/win64/screens
  /usr/bin/import -window root out/win64/screens/run_viewer.png
  echo "screenshot: out/win64/screens/run_viewer.png"
fi
