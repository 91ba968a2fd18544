#!/usr/bin/env bash
# Builds the fixture project under Wine with the headless test entry and has
# the outputs judged: the runtime stand-in runs each one and checks every
# file against its script, and a Python reader checks the image, the block
# list, the checksum, the icon and the manifest.
#   judge_wine.sh <ZudBuildHeadless.exe> <program folder> <work folder>
set -euo pipefail
HEADLESS=$1 PROGRAM=$2 WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
rm -rf "$WORK"
mkdir -p "$WORK"
fail() { echo "FAIL: $*"; exit 1; }

build() { # name kind [options]
  local name=$1 kind=$2
  shift 2
  "$WINE" "$HEADLESS" rich "$kind" "$(win "$WORK/$name")" "$(win "$PROGRAM")" "$@"
}
verify() { # exe report [switches]
  local exe=$1 report=$2
  shift 2
  local rc=0
  "$WINE" "$exe" "$@" "/REPORT=$(win "$report")" || rc=$?
  [[ $rc == 0 ]] || { cat "$report" 2>/dev/null; fail "$exe: stand-in exit $rc"; }
  grep -q "^MAIN checksum OK" "$report" || fail "$exe: checksum not OK"
  ! grep -q "MISMATCH" "$report" || fail "$exe: mismatch"
}

# The uncompressed single file: every stored file OK, the null item
# reported, judged by Python.
build single single || fail "single file not built: $(cat "$WORK/single/messages.txt")"
verify "$WORK/single/setup.exe" "$WORK/single/report.txt"
[[ $(grep -c "^FILE OK .*where=stream" "$WORK/single/report.txt") -ge 6 ]] ||
  { cat "$WORK/single/report.txt"; fail "single: too few files in the stream"; }
grep -q "^FILE NULL" "$WORK/single/report.txt" || fail "single: no null item"
python3 "$HERE/check_output.py" "$WORK/single/setup.exe" "$WORK/single/icon.bin" 1

# The installation test: files read from their sources (kind 3), the
# uninstaller from the stream.
build insttest insttest || fail "installation test not built"
verify "$WORK/insttest/Test/INSTTEST.EXE" "$WORK/insttest/report.txt" /STATE=0 /LNG=ENGLISH
grep -q "^FILE OK .*where=file" "$WORK/insttest/report.txt" || fail "insttest: no source file"
grep -q "^STATE 0" "$WORK/insttest/report.txt" || fail "insttest: state"
python3 "$HERE/check_output.py" "$WORK/insttest/Test/INSTTEST.EXE" "$WORK/insttest/icon.bin" 1

# The layout test: no file, temporary-file or font records (the support
# library still travels with the pages).
build layout layout || fail "layout test not built"
verify "$WORK/layout/Test/INSTTEST.EXE" "$WORK/layout/report.txt" /STATE=1
! grep "^FILE " "$WORK/layout/report.txt" | grep -qv "pack=#SETUPDLL" || fail "layout: file records"

# Cancel at the second item: nothing written, the log says so.
rc=0
build cancel single cancel=1 || rc=$?
[[ $rc == 1 ]] || fail "cancelled build gave $rc"
[[ ! -e $WORK/cancel/setup.exe ]] || fail "cancelled build wrote its output"
tail -c 40 "$WORK/cancel/build.log" | grep -q "Building cancelled!" || fail "cancel: log"
echo "judged: single, insttest, layout, cancel"
