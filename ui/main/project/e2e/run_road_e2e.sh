#!/usr/bin/env bash
# The project road end to end under Wine 64-bit, in a prefix of its own
# inside the build tree: the sample project opened, changed, saved, a
# damaged copy refused, closing with a pending change, a locked and a
# read-only target, judged by the driver inside Wine and by the outside
# reader of project files.
#   run_road_e2e.sh <build folder> <Zud_181.exe> <road_driver.exe> <ZudSampleProject.exe> <python> <judge>
set -uo pipefail
BIN=$(cd "$1" && pwd)
BUILDER=$2 DRIVER=$3 WRITER=$4 PYTHON=$5 JUDGE=$6
SCREENS=$(cd "$BIN/../.." && pwd)/screens
mkdir -p "$SCREENS"
WORK=$BIN/road_e2e
WINE=/usr/lib/wine/wine64
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver64}
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=
FAILS=0
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [[ $FAILS == 0 && -d $WINEPREFIX ]]; then "$WINESERVER" -w 2>/dev/null; rm -rf "$WINEPREFIX"; fi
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
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

rm -rf "$WORK"
mkdir -p "$WORK/project"
SHARED=$BIN/../../wineprefix
if [[ -f $SHARED/system.reg ]]; then
  cp -a "$SHARED" "$WINEPREFIX"
else
  "$WINE" wineboot -i >/dev/null 2>&1
fi
"$WINESERVER" -w 2>/dev/null || true
"$WINESERVER" -p
"$WINE" wineboot >/dev/null 2>&1 </dev/null
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
done
for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
  cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done

P=$WORK/project
"$WINE" "$WRITER" "$(winpath "$P/Sample.zud")" >/dev/null 2>&1 || fail "sample project not written"
[[ -s $P/Sample.zud ]] || { fail "no sample project"; exit 1; }
# A damaged copy: its second half gone.
head -c $(($(stat -c %s "$P/Sample.zud") / 2)) "$P/Sample.zud" >"$P/Damaged.zud"

OUT=$("$WINE" "$DRIVER" "$(winpath "$BUILDER")" "$(winpath "$P/Sample.zud")" \
  "$(winpath "$P/Damaged.zud")" "$(winpath "$SCREENS")" "$(winpath "$P/saved1.zud")" 2>&1 | tr -d '\r')
RC=$?
echo "$OUT"
grep -q "^FAIL" <<<"$OUT" && FAILS=$((FAILS + 1))
[[ $RC == 0 ]] || fail "driver exit $RC"

# The outside reader: the first save holds the setup types chosen from the menu.
if "$PYTHON" "$JUDGE" --block TYPES "$P/saved1.zud" >"$WORK/types.txt" 2>&1; then
  grep -aq "Typical" "$WORK/types.txt" || fail "the saved TYPES block lacks the setup types"
else
  fail "the reader refused the saved project"
fi
"$PYTHON" "$JUDGE" "$P/Sample.zud" >/dev/null 2>&1 || fail "the reader refused the last save"
for s in zud_save_question zud_invalid_project; do
  [[ -s $SCREENS/$s.bmp ]] || fail "no screenshot $s.bmp"
done
if [[ $FAILS == 0 ]]; then echo "project road e2e OK"; else echo "project road e2e: $FAILS failure(s)"; fi
[[ $FAILS == 0 ]]
