#!/usr/bin/env bash
# "Build single" from the builder's menu beside the build engine's own
# single-file build without a window, under Wine, timed in one run by
# zud_build_timing (goal: the menu within 1.1 times). The project has ROWS
# file rows (default 100,000), each with a source file of its own written
# first, and the installer texts of 20 languages.
# Needs the win64 build:
#   bench/build_menu_wine.sh [win64 build folder] [rows]
# Its Wine prefix and the project's sources live in the build folder and
# are removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
ROWS=${2:-100000}
for f in bin/Zud_181.exe bin/ZUD_Data.ifd bench/wine/zud_build_timing.exe; do
  [[ -f $BUILD/$f ]] || { echo "no $BUILD/$f: build the win64 preset first" >&2; exit 1; }
done
WORK=$BUILD/build_timing
source "$(dirname "$0")/wine_bench_env.sh"
win() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
"$WINE" "$BUILD/bench/wine/zud_build_timing.exe" "$(win "$BUILD/bin")" "$(win "$WORK/project")" \
  "$ROWS" </dev/null 2>&1 | tr -d '\r' | grep -v "FS volume label"
exit "${PIPESTATUS[0]}"
