#!/usr/bin/env bash
# A project with setup groups (one renamed after its members were ticked)
# and a shortcut bound to a file, end to end under Wine 64-bit in a prefix
# of its own inside the build tree: the main form in-process makes and saves
# it (main_test); the headless build entry builds a single-file setup; the
# runtime stand-in checks every file and lists the size rows, whose group
# words must be the ones ticked: columns BASE, Manuals (renamed from Docs),
# Tools.
#   run_groups_e2e.sh <build folder> <main_test.exe> <ZudBuildHeadless.exe> <program folder>
set -uo pipefail
# The report names files with the script's variable delimiters (bytes, not UTF-8).
export LC_ALL=C
BIN=$(cd "$1" && pwd)
MAIN_TEST=$2 HEADLESS=$3 PROGRAM=$4
WORK=$BIN/groups_e2e
source "$(dirname "$0")/../../../../scripts/e2e_wine.sh"
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

rm -rf "$WORK"
mkdir -p "$WORK"
SHARED=$BIN/../../wineprefix
e2e_prepare_prefix

# 1. Inside Wine: the project made and saved (the test writes beside itself).
(cd "$(dirname "$MAIN_TEST")" &&
  "$WINE" "$MAIN_TEST" --gtest_filter='ItemImportTest.ProjectWithGroupsAndABoundShortcutIsSaved' \
    >"$WORK/main_test.txt" 2>&1) || { cat "$WORK/main_test.txt"; fail "the project test failed"; exit 1; }
PROJECT=$BIN/drop_test_groups_e2e/groups.zud
[[ -s $PROJECT ]] || { fail "no saved project"; exit 1; }

# 2. Built headless, 3. checked by the runtime stand-in.
"$WINE" "$HEADLESS" project single "$(winpath "$WORK/single")" "$(winpath "$PROGRAM")" \
  "project=$(winpath "$PROJECT")" >/dev/null 2>&1 ||
  { fail "not built: $(cat "$WORK/single/messages.txt" 2>/dev/null)"; exit 1; }
REPORT=$WORK/report.txt
"$WINE" "$WORK/single/setup.exe" "/REPORT=$(winpath "$REPORT")" || fail "stand-in exit $?"
tr -d '\r' <"$REPORT" >"$WORK/report_unix.txt" 2>/dev/null
grep -q "^MAIN checksum OK" "$WORK/report_unix.txt" || fail "package checksum not OK"
! grep -q "MISMATCH" "$WORK/report_unix.txt" || fail "a file mismatches"
for n in guide.txt tool.bin extra.txt; do
  grep -q "^FILE OK .*name=.*$n" "$WORK/report_unix.txt" || fail "$n not checked OK"
done
# Each file's size row: its size and its group word (bit 0 BASE, bit 1
# Manuals, bit 2 Tools; no second word).
for want in "1111 00000003" "2222 00000004" "3333 00000007"; do
  set -- $want
  grep -Eq "^SIZES #FILESZS# [0-9]+ groups=$2,00000000 size=$1\$" "$WORK/report_unix.txt" ||
    fail "no size row of $1 bytes with group word $2"
done
[[ $(grep -c "^SIZES #FILESZS# " "$WORK/report_unix.txt") == 3 ]] || fail "not three size rows"
if [[ $FAILS == 0 ]]; then echo "groups e2e OK"; else
  cat "$WORK/report_unix.txt"
  echo "groups e2e: $FAILS failure(s)"
fi
[[ $FAILS == 0 ]]
