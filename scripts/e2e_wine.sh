# Sourced by the end-to-end runners: Wine 64-bit in a prefix of the
# runner's own inside the build tree, a display, and the helpers they share.
# The runner sets WORK (its work folder; the prefix goes to $WORK/prefix)
# and SHARED (a prefix to copy, when there is one) before calling
# e2e_prepare_prefix. A passing run removes its prefix at the end.
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix_copy.sh"
WINE=/usr/lib/wine/wine64
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=
FAILS=0
e2e_cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [[ $FAILS == 0 && -d $WINEPREFIX ]]; then "$WINESERVER" -w 2>/dev/null; rm -rf "$WINEPREFIX"; fi
}
trap e2e_cleanup EXIT
# Message boxes need a display: the test script's, else one of our own.
if [[ -z ${DISPLAY:-} ]]; then
  DISPLAY_FILE=$(mktemp)
  Xvfb -displayfd 9 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp 9>"$DISPLAY_FILE" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [[ -s $DISPLAY_FILE ]] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$DISPLAY_FILE")
  rm -f "$DISPLAY_FILE"
fi
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

# The prefix: a copy of SHARED when it exists, else a new one; Wine's
# services started; user folders real folders inside the prefix, never
# links to $HOME; the fonts the dialogs and caption buttons need.
e2e_prepare_prefix() {
  if [[ -n ${SHARED:-} && -f $SHARED/system.reg ]]; then
    zud_copy_prefix "$SHARED" "$WINEPREFIX"
  else
    "$WINE" wineboot -i >/dev/null 2>&1
  fi
  "$WINESERVER" -w 2>/dev/null || true
  "$WINESERVER" -p
  "$WINE" wineboot >/dev/null 2>&1 </dev/null
  local link font
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
  done
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  done
}
