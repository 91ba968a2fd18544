#!/usr/bin/env bash
# The two-language project the start-up test saved with the builder, built
# from outside by the headless entry's project mode (the builder's own
# start-up and Build menu): its installer offers both languages, and the
# runtime stand-in finds the package whole.
#   judge_language_dialog.sh <ZudBuildHeadless.exe> <project.zud> <work folder>
set -euo pipefail
HEADLESS=$1 PROJECT=$2 WORK=$3
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
fail() { echo "FAIL: $*"; exit 1; }
[[ -f $PROJECT ]] || fail "no project: $PROJECT (main_test saves it)"
rm -rf "$WORK"
mkdir -p "$WORK"
"$WINE" "$HEADLESS" "$(win "$PROJECT")" single "$(win "$WORK")" ||
  fail "not built: $(cat "$WORK/messages.txt" 2>/dev/null)"
python3 - "$WORK/script.txt" <<'PY' || fail "language dialog"
import sys
text = open(sys.argv[1], 'rb').read().decode('latin-1')
sec = text.split('[DLG_TXTLNG]', 1)
assert len(sec) == 2, 'no [DLG_TXTLNG]'
body = sec[1].split('\r\n[', 1)[0]
keys = {}
for line in body.split('\r\n'):
    if '=' in line:
        k, v = line.split('=', 1)
        keys.setdefault(k, v)
assert 'WNDMODE=0' in keys.get('VPS_Form', ''), 'the dialog is off: %r' % keys.get('VPS_Form')
lst = body.split('List=', 1)[1]
assert 'Name="EN"' in lst and 'Name="DE"' in lst, 'languages: %r' % lst[:80]
assert keys.get('CPTN\x14DE') == 'German', 'captions: %r' % keys
print('language dialog: EN and DE offered')
PY
rc=0
"$WINE" "$WORK/setup.exe" "/REPORT=$(win "$WORK/report.txt")" || rc=$?
[[ $rc == 0 ]] || { cat "$WORK/report.txt" 2>/dev/null; fail "stand-in exit $rc"; }
grep -q "^STUB checksum OK" "$WORK/report.txt" || fail "checksum not OK"
grep -q "^SUMMARY .* mismatch=0 " "$WORK/report.txt" || fail "a file does not match its script"
echo "PASS"
