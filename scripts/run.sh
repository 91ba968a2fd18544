#!/usr/bin/env bash
# Runs the builder Zud_181 as a 64-bit Windows program under Wine.
#   scripts/run.sh                 writes the sample project
#                                  (out/win64/sample/Sample.zud) and opens it
#   scripts/run.sh <project>       opens that project file
#   scripts/run.sh viewer [folder] the image folder viewer Pixsift_New on a
#                                  folder of pictures (lib/gfx/testdata by
#                                  default)
# With a display ($DISPLAY set) the program opens there and runs until it is
# closed. Without one it runs on its own Xvfb for a few seconds and leaves a
# screenshot in out/win64/screens/ (run_builder.png, run_viewer.png).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

MODE=builder
if [[ ${1:-} == viewer ]]; then
  MODE=viewer
  FOLDER=$(realpath "${2:-lib/gfx/testdata}")
else
  PROJECT=${1:-}
  [[ -z $PROJECT ]] || PROJECT=$(realpath -m "$PROJECT")
fi

bash scripts/bootstrap.sh
cmake --preset win64 >/dev/null
if [[ $MODE == viewer ]]; then
  cmake --build --preset win64 --target Pixsift_New
else
  cmake --build --preset win64 --target Zud_181 ZudSampleProject
fi

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$ROOT/out/win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINESERVER
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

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
# User folders as real folders inside the prefix, never links to $HOME.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
done

# Wine draws the caption buttons of every window with its Marlett font,
# which Debian's Wine does not load from its own data folder: without a
# copy in the prefix the buttons show as the letters "0 1 r". Its Tahoma
# is the builder's dialog font.
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done
# A managed window leaves its caption and frame to the window manager, and
# our own Xvfb has none: the screenshot would show a black band where the
# caption belongs. Unmanaged, Wine draws caption and frame itself, as
# Windows does. On a real display the desktop's window manager takes them
# again (the tests' script sets the value for its own run).
X11_KEY='HKCU\Software\Wine\X11 Driver'
if [[ -n $XVFB_PID ]]; then
  "$WINE" reg add "$X11_KEY" /v Managed /d N /f >/dev/null 2>&1 </dev/null
else
  "$WINE" reg delete "$X11_KEY" /v Managed /f >/dev/null 2>&1 </dev/null || true
fi

if [[ $MODE == viewer ]]; then
  PROGRAM=$ROOT/out/win64/bin/Pixsift_New.exe
  ARG=$(win "$FOLDER")
  SHOT=run_viewer.png
  echo "Pixsift_New: showing $FOLDER"
else
  if [[ -z $PROJECT ]]; then
    PROJECT=$ROOT/out/win64/sample/Sample.zud
    mkdir -p "$(dirname "$PROJECT")"
    "$WINE" "$ROOT/out/win64/buildengine/ZudSampleProject.exe" "$(win "$PROJECT")" >/dev/null
  fi
  PROGRAM=$ROOT/out/win64/bin/Zud_181.exe
  ARG=$(win "$PROJECT")
  SHOT=run_builder.png
  echo "Zud_181: opening $PROJECT"
fi

if [[ -z $XVFB_PID ]]; then
  echo "(close the window to end)"
  "$WINE" "$PROGRAM" "$ARG"
else
  echo "on a virtual display"
  "$WINE" "$PROGRAM" "$ARG" &
  sleep 8
  mkdir -p out/win64/screens
  /usr/bin/import -window root "out/win64/screens/$SHOT"
  echo "screenshot: out/win64/screens/$SHOT"
fi
