#!/usr/bin/env bash
# Removal of many files of one folder under Wine, timed: a product of N
# files, all in its one folder (N = 1,000 and 20,000), its log listing
# every file, removed by zud_un10.exe /C=ULH. Wine answers a question about
# a name that is not there by reading the whole folder: a check per file
# after its delete makes the run quadratic in the files of one folder.
# Prints the time per file at both sizes, less the time of the removal of
# a product of one file (start-up and end of the program), and their ratio
# (goal: within 1.2x; the exit status says whether it was met). The short
# runs take the best of three, a busy machine stretching them most. With
# OLD_UN10=<an earlier zud_un10.exe> that program removes the same
# products too, beside it. Run once by hand after the win64 build:
#   bench/uninstall_folder_wine_timing.sh [win64 build folder]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
UN=$BUILD/bin/zud_un10.exe
[[ -f $UN ]] || { echo "no $UN: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/uninstall_folder_timing
# The program's window object needs a display even when nothing is shown.
KEEP_DISPLAY=1
source "$(dirname "$0")/wine_bench_env.sh"
C=$WINEPREFIX/drive_c
cp "$UN" "$C/zud_un10.exe"
[[ -n ${OLD_UN10:-} ]] && cp "$OLD_UN10" "$C/zud_un10_old.exe"

# make_product <name> <count>: the files in one folder and the log C:\<name>.log.
make_product() {
  python3 - "$C" "$1" "$2" <<'PY'
import os, sys
c, name, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
root = "C:\\Program Files\\" + name
os.makedirs(f"{c}/Program Files/{name}", exist_ok=True)
files = []
for i in range(n):
    open(f"{c}/Program Files/{name}/file{i:05d}.dat", "wb").close()
    files.append(f"Name={root}\\file{i:05d}.dat\x04InstMode=3\x04Groups=Main")
log = (f"Path={root}\r\nSignature=512\r\nGroups=Main\r\nUninstallKey={name}\r\n\r\n[UNINSTALL]\r\n"
       "Files=" + "\r\n\"".join(files) + f"\r\n\r\n[FOLDERS]\r\nFiles=Name={root}\r\n")
open(f"{c}/{name}.log", "wb").write(log.encode("latin-1"))
PY
}

# run <program> <name>: milliseconds of one removal; the product must be
# gone.
run_once() {
  local start end code
  start=$(date +%s%N)
  (cd "$C" && timeout 7200 "$WINE" "C:\\$1" /C=ULH "/N=C:\\$2.log" </dev/null >/dev/null 2>&1)
  code=$?
  end=$(date +%s%N)
  [[ $code == 0 ]] || echo "!! $1 $2: exit $code" >&2
  [[ -e "$C/Program Files/$2" ]] && echo "!! $1 $2: the product is still there" >&2
  echo $(((end - start) / 1000000))
}

# best <program> <count> <tries>: the shortest of the removals of products
# of that many files.
best() {
  local i ms min=
  for ((i = 0; i < $3; i++)); do
    make_product "Folder$2" "$2"
    ms=$(run_once "$1" "Folder$2")
    [[ -z $min || $ms -lt $min ]] && min=$ms
  done
  echo "$min"
}

measure() { # measure <program> <label>
  local n base ms
  declare -A per
  base=$(best "$1" 1 3)
  echo "$2, 1 file: $base ms"
  for n in 1000 20000; do
    ms=$(best "$1" $n $((n == 1000 ? 3 : 1)))
    per[$n]=$(python3 -c "print(f'{($ms - $base) / $n:.3f}')")
    echo "$2, $n files in one folder: $ms ms, ${per[$n]} ms per file"
  done
  python3 -c "r = ${per[20000]} / ${per[1000]}
print(f'$2: ratio per file 20,000 / 1,000: {r:.2f}x (goal: within 1.2x)')
exit(r > 1.2)"
}

[[ -n ${OLD_UN10:-} ]] && measure zud_un10_old.exe "earlier zud_un10"
# The exit status is this program's.
measure zud_un10.exe zud_un10
