#!/usr/bin/env bash
# The one test command: bootstrap, build the three presets, run the host
# tests natively and the win64 tests under Wine (with its own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

bash scripts/bootstrap.sh

JOBS=${JOBS:-$(nproc)}
for preset in host win64 win32; do
  echo "== configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
done

echo "== host tests"
ctest --preset host -j "$JOBS"

echo "== win64 tests under Wine"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINE ]] || { echo "Wine 64-bit is missing: $WINE" >&2; exit 1; }
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$ROOT/out/win64/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER

XVFB_PID=
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Xvfb picks a free display itself and tells us which.
DISPLAY_FILE=$(mktemp)
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
[[ -s $DISPLAY_FILE ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
rm -f "$DISPLAY_FILE"

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  "$WINESERVER" -w
fi
# Keep one server up for the whole run so the parallel tests share it, and
# start Wine's background services now with their output going nowhere:
# started by the first test they would inherit its output pipe and CTest
# would wait for them forever.
# Wine draws the caption buttons of every window with its Marlett font,
# which Debian's Wine does not load from its own data folder: without a
# copy in the prefix the buttons show as the letters "0 1 r". The same
# holds for its Tahoma, the builder's dialog font: without it the dialogs
# get a wider stand-in and their texts wrap where they should not.
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done
"$WINESERVER" -p
# Without a window manager on the Xvfb display, Wine waits up to two
# seconds for every managed window that is hidden or destroyed; unmanaged
# windows need no such wait.
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
# A test program that crashes must fail its test, not wait in Wine's crash
# dialog until the test times out.
"$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
"$WINE" wineboot >/dev/null 2>&1 </dev/null
# User folders as real folders inside the prefix, never links to $HOME:
# nothing a test or a run writes to Desktop or Documents leaves the tree.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
done

ctest --preset win64 -j "$JOBS"
