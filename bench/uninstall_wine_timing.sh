#!/usr/bin/env bash
# A real removal under Wine, timed: a product of N files in folders of 100
# (N = 10,000 and 100,000), its log listing every file and folder, removed
# by zud_un10.exe /C=ULH. Prints the seconds per run and their ratio (goal:
# linear, ten times the items within twelve times the time). With
# OLD_UN10=<an earlier zud_un10.exe> that program removes the 10,000-item
# product too, beside it. Run once by hand after the win64 build:
#   bench/uninstall_wine_timing.sh [win64 build folder]
# Its Wine prefix lives in the build folder and is removed at the end.
set -uo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../out/win64}" && pwd)
UN=$BUILD/bin/zud_un10.exe
[[ -f $UN ]] || { echo "no $UN: build the win64 preset first" >&2; exit 1; }
WORK=$BUILD/uninstall_timing
# The program's window object needs a display even when nothing is shown.
KEEP_DISPLAY=1
source "$(dirname "$0")/wine_bench_env.sh"
C=$WINEPREFIX/drive_c
cp "$UN" "$C/zud_un10.exe"
[[ -n ${OLD_UN10:-} ]] && cp "$OLD_UN10" "$C/zud_un10_old.exe"

# make <name> <count>: the product's files and its log C:\<name>.log.
make_product() {
  python3 - "$C" "$1" "$2" <<'PY'
import os, sys
c, name, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
root = "C:\\Program Files\\" + name
files, folders = [], []
for d in range((n + 99) // 100):
    os.makedirs(f"{c}/Program Files/{name}/d{d}", exist_ok=True)
    folders.append(f"Name={root}\\d{d}")
for i in range(n):
    open(f"{c}/Program Files/{name}/d{i // 100}/file{i}.dat", "wb").close()
    files.append(f"Name={root}\\d{i // 100}\\file{i}.dat\x04InstMode=3\x04Groups=Main")
folders.append(f"Name={root}")
log = (f"Path={root}\r\nSignature=512\r\nGroups=Main\r\nUninstallKey={name}\r\n\r\n[UNINSTALL]\r\n"
       "Files=" + "\r\n\"".join(files) + "\r\n\r\n[FOLDERS]\r\nFiles=" + "\r\n\"".join(folders) + "\r\n")
open(f"{c}/{name}.log", "wb").write(log.encode("latin-1"))
PY
}

# run <program> <name>: seconds of one removal; the product must be gone.
run() {
  local start end code
  start=$(date +%s%N)
  (cd "$C" && timeout 7200 "$WINE" "C:\\$1" /C=ULH "/N=C:\\$2.log" </dev/null >/dev/null 2>&1)
  code=$?
  end=$(date +%s%N)
  [[ $code == 0 ]] || echo "!! $1 $2: exit $code" >&2
  [[ -e "$C/Program Files/$2" ]] && echo "!! $1 $2: the product is still there" >&2
  python3 -c "print(f'{($end - $start) / 1e9:.2f}')"
}

declare -A secs
for n in 10000 100000; do
  make_product "Timing$n" $n
  secs[$n]=$(run zud_un10.exe "Timing$n")
  echo "zud_un10 /C=ULH, $n file items in $((n / 100)) folders: ${secs[$n]} s"
done
python3 -c "print(f'ratio 100,000 / 10,000 items: {${secs[100000]} / ${secs[10000]}:.1f}x (goal: within 12x)')"
if [[ -n ${OLD_UN10:-} ]]; then
  make_product "TimingOld10000" 10000
  echo "earlier zud_un10, 10000 file items: $(run zud_un10_old.exe TimingOld10000) s"
fi
