#!/usr/bin/env bash
# The run script's sample project: written under Wine, judged by the outside
# reader of project files, read back by the project model.
#   sample_project.sh <ZudSampleProject.exe> <python> <judge_project_file.py> <work folder>
set -euo pipefail
WRITER=$1 PYTHON=$2 JUDGE=$3 WORK=$4
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
"$WINE" "$WRITER" "$(win "$WORK/Sample.zud")" | tr -d '\r' >"$WORK/written.txt" || fail "writer failed"
[[ -s $WORK/Sample.zud ]] || fail "no project file"
"$PYTHON" "$JUDGE" "$WORK/Sample.zud" >"$WORK/blocks.txt" || fail "the reader refused the file"
grep -q "^NOTES " "$WORK/blocks.txt" || fail "no NOTES block"
"$WINE" "$WRITER" --check "$(win "$WORK/Sample.zud")" | tr -d '\r' >"$WORK/read.txt" || fail "not read back"
cat "$WORK/read.txt"
# What was written is what is read, and the missing source is gone.
diff "$WORK/written.txt" "$WORK/read.txt" || fail "read back differs"
grep -q "^ini entries 1$" "$WORK/read.txt" || fail "the INI entry lost"
grep -q "^files 4$" "$WORK/read.txt" || fail "expected the four files with sources"
# Sizes and times stored as on adding: the builder finds nothing to refresh.
grep -q "^current files 4$" "$WORK/read.txt" || fail "file rows without their sources' size and time"
grep -qi "^output .*setup.exe$" "$WORK/read.txt" || fail "no single-file output"
echo "sample project OK"
