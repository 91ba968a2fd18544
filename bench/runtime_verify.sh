#!/usr/bin/env bash
# Verifying a 100 MB single-file package with the runtime stand-ins (stub to
# report, under Wine) against `cabextract -t` on the package's "DATA"
# cabinet, side by side in one run. The package is assembled from the
# win64 data file by runtime_make_package (LZX, window 21, as the build
# writes it). Not part of the test run: it needs a minute and 300 MB.
#   bench/runtime_verify.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ROUNDS=${1:-5}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target runtime_make_package zud_data_file >/dev/null

WORK=$ROOT/out/bench-runtime
mkdir -p "$WORK"
cd "$WORK"
export WINEPREFIX=$ROOT/out/win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
[[ -f $WINEPREFIX/system.reg ]] || { mkdir -p "$WINEPREFIX"; "$WINE" wineboot -i >/dev/null 2>&1; }
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINESERVER" -p
# User folders as real folders inside the prefix, never links to $HOME.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
done

# 100 MB of text, zeros, noise and patterns (fixed seed).
if [[ ! -f payload.bin ]]; then
  python3 - <<'PY'
import random
r = random.Random(1)
words = [b"setup ", b"cabinet ", b"the ", b"file\n", b"data ", b"0x1F ", b"install "]
with open("payload.bin", "wb") as out:
    n = 0
    while n < 100 * 1024 * 1024:
        k = r.randrange(4)
        if k == 0: b = b"".join(r.choice(words) for _ in range(4000))
        elif k == 1: b = bytes(20000)
        elif k == 2: b = r.randbytes(20000)
        else: b = bytes((i * 7 ^ i >> 5) & 255 for i in range(20000))
        out.write(b)
        n += len(b)
PY
fi
"$WINE" "$ROOT/out/win64/runtime/runtime_make_package.exe" "$ROOT/out/win64/bin/ZUD_Data.ifd" \
  setup.exe data.cab payload.bin
"$WINE" ./setup.exe /REPORT=report.txt || { cat report.txt; exit 1; }   # warm-up, and it must pass
grep -q "SUMMARY records=1 ok=1 mismatch=0" report.txt

WINE=$WINE ROUNDS=$ROUNDS python3 - <<'PY'
import os, statistics, subprocess, time
wine, rounds = os.environ["WINE"], int(os.environ["ROUNDS"])
ours, theirs = [], []
for _ in range(rounds):
    t0 = time.perf_counter()
    subprocess.run([wine, "./setup.exe"], check=True)
    t1 = time.perf_counter()
    subprocess.run(["cabextract", "-t", "data.cab"], check=True, stdout=subprocess.DEVNULL)
    t2 = time.perf_counter()
    ours.append(t1 - t0)
    theirs.append(t2 - t1)
mo, mt = statistics.median(ours), statistics.median(theirs)
print("package %d bytes, payload %d bytes, %d rounds (median)"
      % (os.path.getsize("setup.exe"), os.path.getsize("payload.bin"), rounds))
print("  stand-ins, stub to report : %.3f s" % mo)
print("  cabextract -t DATA        : %.3f s" % mt)
print("  ratio                     : %.2f (limit 2)" % (mo / mt))
raise SystemExit(0 if mo <= 2 * mt else "slower than twice cabextract")
PY
