#!/usr/bin/env bash
# The builder's start-up under Wine, timed in one run by zud_start_timing:
# Zud_181.exe started on the sample project beside a one-form program of
# our class library (goal 2 s), its peak working set, USER and GDI objects,
# and the main form built from its table and from the table padded to four
# times its rows (goal within 4.5 times). Needs the win64 build:
#   bench/builder_start_wine.sh [win64 build folder] [runs]
# Its Wine prefix (a copy of the tests' one when there is one) and the
# sample project live in the build folder and are removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
RUNS=${2:-5}
for f in bin/Zud_181.exe bench/wine/zud_start_timing.exe bench/wine/ZudBareForm.exe \
  buildengine/ZudSampleProject.exe; do
  [[ -f $BUILD/$f ]] || { echo "no $BUILD/$f: build the win64 preset first" >&2; exit 1; }
done
WORK=$BUILD/start_timing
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
# A display of our own, the size the tests use, so that a desktop's window
# manager takes no part in the figures.
DISPLAY_FILE=$(mktemp)
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
rm -f "$DISPLAY_FILE"
rm -rf "$WORK"
mkdir -p "$WORK"
if [[ -f $BUILD/wineprefix/system.reg ]]; then
  cp -a "$BUILD/wineprefix" "$WINEPREFIX"
else
  "$WINE" wineboot -i >/dev/null 2>&1
fi
"$WINESERVER" -w 2>/dev/null || true
# The fonts Wine draws caption buttons and our dialogs with (see scripts/test.sh).
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done
"$WINESERVER" -p
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
"$WINE" wineboot >/dev/null 2>&1 </dev/null
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
"$WINE" "$BUILD/buildengine/ZudSampleProject.exe" "$(win "$WORK/Sample.zud")" >/dev/null 2>&1 </dev/null
[[ -f $WORK/Sample.zud ]] || { echo "the sample project was not written" >&2; exit 1; }
"$WINE" "$BUILD/bench/wine/zud_start_timing.exe" "$(win "$BUILD/bin/Zud_181.exe")" \
  "$(win "$WORK/Sample.zud")" "$(win "$BUILD/bench/wine/ZudBareForm.exe")" "$RUNS" </dev/null
