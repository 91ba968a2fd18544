#!/usr/bin/env bash
# A project filled by a shell drop, end to end under Wine 64-bit in a prefix
# of its own inside the build tree: the main form in-process drops a folder
# on the files grid and saves the project from the File menu (main_test);
# the outside reader of project files reads the saved file; the headless
# build entry builds it into a single-file setup; the runtime stand-in
# checks every file, each with the CRC Python's zlib gives its source.
#   run_drop_e2e.sh <build folder> <main_test.exe> <ZudBuildHeadless.exe> <program folder> <python> <judge>
set -uo pipefail
BIN=$(cd "$1" && pwd)
MAIN_TEST=$2 HEADLESS=$3 PROGRAM=$4 PYTHON=$5 JUDGE=$6
WORK=$BIN/drop_e2e
source "$(dirname "$0")/../../../../scripts/e2e_wine.sh"
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

rm -rf "$WORK"
mkdir -p "$WORK"
SHARED=$BIN/../../wineprefix
e2e_prepare_prefix

# 1. Inside Wine: the drop and the save (the test writes beside itself).
DIR=$BIN/drop_test_e2e
(cd "$(dirname "$MAIN_TEST")" &&
  "$WINE" "$MAIN_TEST" --gtest_filter='ItemImportTest.ProjectFilledByADropIsSavedFromTheMenu' \
    >"$WORK/main_test.txt" 2>&1) || { cat "$WORK/main_test.txt"; fail "the drop-and-save test failed"; }
PROJECT=$DIR/dropped.zud
[[ -s $PROJECT ]] || { fail "no saved project"; exit 1; }

# 2. The outside reader: a whole container, the files list holding the three.
"$PYTHON" "$JUDGE" "$PROJECT" >"$WORK/blocks.txt" 2>&1 || fail "the reader refused the saved project"
"$PYTHON" "$JUDGE" --block GRIDS "$PROJECT" >"$WORK/grids.txt" 2>&1 || fail "no GRIDS block"
for n in readme.txt tool.bin manual.txt; do
  grep -aq "$n" "$WORK/grids.txt" || fail "the saved files list lacks $n"
done

# 3. Built headless, 4. checked by the runtime stand-in.
"$WINE" "$HEADLESS" project single "$(winpath "$WORK/single")" "$(winpath "$PROGRAM")" \
  "project=$(winpath "$PROJECT")" >/dev/null 2>&1 ||
  fail "not built: $(cat "$WORK/single/messages.txt" 2>/dev/null)"
REPORT=$WORK/report.txt
"$WINE" "$WORK/single/setup.exe" "/REPORT=$(winpath "$REPORT")" || fail "stand-in exit $?"
tr -d '\r' <"$REPORT" >"$WORK/report_unix.txt" 2>/dev/null
grep -q "^MAIN checksum OK" "$WORK/report_unix.txt" || fail "package checksum not OK"
! grep -q "MISMATCH" "$WORK/report_unix.txt" || fail "a file mismatches"
"$PYTHON" - "$DIR/src" "$WORK/report_unix.txt" <<'PY' || fail "the stand-in's files differ from the sources"
import os, re, sys, zlib
src, report = sys.argv[1], sys.argv[2]
want = {}
for root, _, names in os.walk(src):
    for n in names:
        p = os.path.join(root, n)
        want[os.path.relpath(p, src).replace("/", "\\")] = "%08X" % (zlib.crc32(open(p, "rb").read()) & 0xFFFFFFFF)
lines = [l for l in open(report, encoding="latin-1").read().splitlines() if l.startswith("FILE ")]
files = [l for l in lines if "pack=#SETUPDLL" not in l and "pack=#UNINSTALLER#" not in l]
bad = 0
for rel, crc in sorted(want.items()):
    hit = [l for l in files if l.endswith("\\" + rel) and l.startswith("FILE OK ") and (" crc=%s " % crc) in l]
    print(("OK   " if hit else "MISS ") + rel + " crc=" + crc)
    bad += not hit
if len(files) != len(want):
    print("the package holds %d files, the drop %d" % (len(files), len(want)))
    bad += 1
sys.exit(1 if bad else 0)
PY
if [[ $FAILS == 0 ]]; then echo "drop e2e OK"; else echo "drop e2e: $FAILS failure(s)"; fi
[[ $FAILS == 0 ]]
