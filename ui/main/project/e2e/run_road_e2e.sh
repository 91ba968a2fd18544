#!/usr/bin/env bash
# The project road end to end under Wine 64-bit, in a prefix of its own
# inside the build tree: the sample project opened, changed, saved, a
# damaged copy refused, "Build single" from the menu judged by the runtime
# stand-in's report, closing with a pending change, a locked and a
# read-only target, judged by the driver inside Wine and by the outside
# reader of project files.
#   run_road_e2e.sh <build folder> <Zud_181.exe> <road_driver.exe> <ZudSampleProject.exe> <python> <judge>
set -uo pipefail
BIN=$(cd "$1" && pwd)
BUILDER=$2 DRIVER=$3 WRITER=$4 PYTHON=$5 JUDGE=$6
SCREENS=$(cd "$BIN/../.." && pwd)/screens
mkdir -p "$SCREENS"
WORK=$BIN/road_e2e
source "$(dirname "$0")/../../../../scripts/e2e_wine.sh"
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

rm -rf "$WORK"
mkdir -p "$WORK/project"
SHARED=$BIN/../../wineprefix
e2e_prepare_prefix
# The sample's rows carry no file times: the check after reading would
# offer a refresh, which is not this test's matter.
"$WINE" reg add 'HKCU\Software\KERO\ZUD\Files' /v AutoRefresh /t REG_DWORD /d 0 /f /reg:32 >/dev/null 2>&1

P=$WORK/project
"$WINE" "$WRITER" "$(winpath "$P/Sample.zud")" >/dev/null 2>&1 || fail "sample project not written"
[[ -s $P/Sample.zud ]] || { fail "no sample project"; exit 1; }
# A damaged copy: its second half gone.
head -c $(($(stat -c %s "$P/Sample.zud") / 2)) "$P/Sample.zud" >"$P/Damaged.zud"

# The product name as the sample has it ([GLOBAL] Product of its texts),
# and the one the driver types over it.
product_of() {
  "$PYTHON" "$JUDGE" --block INFO "$1" | "$PYTHON" -c '
import re, sys
t = sys.stdin.buffer.read().decode("latin-1")
m = re.search(r"^\[GLOBAL\]\r?\n(.*?)(?=^\[|\Z)", t, re.M | re.S)
v = re.search(r"^Product=(.*?)\r?$", m.group(1) if m else "", re.M)
print(v.group(1) if v else "")'
}
PRODUCT=$(product_of "$P/Sample.zud")
NEW_PRODUCT="Renamed road product"
[[ -n $PRODUCT ]] || fail "the sample names no product"

OUT=$("$WINE" "$DRIVER" "$(winpath "$BUILDER")" "$(winpath "$P/Sample.zud")" \
  "$(winpath "$P/Damaged.zud")" "$(winpath "$SCREENS")" "$(winpath "$P/saved1.zud")" \
  "$PRODUCT" "$NEW_PRODUCT" 2>&1 | tr -d '\r')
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
# ... and the product name typed into its cell.
[[ $(product_of "$P/saved1.zud") == "$NEW_PRODUCT" ]] ||
  fail "the saved product name is '$(product_of "$P/saved1.zud")'"
"$PYTHON" "$JUDGE" "$P/Sample.zud" >/dev/null 2>&1 || fail "the reader refused the last save"
for s in zud_save_question zud_invalid_project; do
  [[ -s $SCREENS/$s.bmp ]] || fail "no screenshot $s.bmp"
done
if [[ $FAILS == 0 ]]; then echo "project road e2e OK"; else echo "project road e2e: $FAILS failure(s)"; fi
[[ $FAILS == 0 ]]
