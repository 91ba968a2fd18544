# Sourced by the Wine timing scripts of this folder, after they set BUILD
# (the win64 build folder) and WORK (their own folder inside it).
# Gives WINE and WINESERVER; a prefix in $WORK/prefix, copied from the
# tests' prefix when there is one, with the fonts and settings the tests
# use; a display of our own of size SCREEN (default 1024x768x24), unless
# KEEP_DISPLAY is set and a display exists; and removes $WORK on exit.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=
wine_bench_cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w 2>/dev/null || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap wine_bench_cleanup EXIT
# A display of our own, so that a desktop's window manager takes no part in
# the figures.
if [[ -z ${KEEP_DISPLAY:-} || -z ${DISPLAY:-} ]]; then
  DISPLAY_FILE=$(mktemp)
  Xvfb -displayfd 9 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 9>"$DISPLAY_FILE" \
    >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
  [[ -s $DISPLAY_FILE ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
  rm -f "$DISPLAY_FILE"
fi
rm -rf "$WORK"
mkdir -p "$WORK"
if [[ -f $BUILD/wineprefix/system.reg ]]; then
  source "$(dirname "${BASH_SOURCE[0]}")/../scripts/wine_prefix_copy.sh"
  zud_copy_prefix "$BUILD/wineprefix" "$WINEPREFIX"
else
  "$WINE" wineboot -i >/dev/null 2>&1 </dev/null
fi
"$WINESERVER" -w 2>/dev/null || true
# The fonts Wine draws caption buttons and our dialogs with (see scripts/test.sh).
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done
"$WINESERVER" -p
"$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
"$WINE" wineboot >/dev/null 2>&1 </dev/null
# User folders as real folders inside the prefix, never links to $HOME.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
done
