#!/usr/bin/env bash
# The one test command: bootstrap, build the three presets, run the host
# tests natively and the win64 tests under Wine (with its own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

bash scripts/bootstrap.sh

JOBS=${JOBS:-$(nproc)}
for preset in host win64 win32; do
  echo "== configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
done

echo "== host tests"
ctest --preset host -j "$JOBS"

echo "== win64 tests under Wine"
source scripts/wine_prefix_copy.sh
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINE ]] || { echo "Wine 64-bit is missing: $WINE" >&2; exit 1; }
[[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINESERVER

# The tests that drive windows (labelled desktop) take turns on desktop A:
# they press keys and click, so no other program may take the foreground
# from them; every other test runs on desktop B beside them. Desktops of
# their own, each an Xvfb display with a Wine prefix and server of its own,
# let the longest of them (main_test, split in shards that gtest deals out)
# run beside all the others instead of after them. Its tests spend much of
# their time waiting on Wine and X, so two shards gain even on two cores.
MAIN_SHARDS=${MAIN_SHARDS:-$((JOBS > 2 ? 3 : 2))}
PREFIX_A=$ROOT/out/win64/wineprefix
PREFIX_B=$ROOT/out/win64/wineprefix-b
XVFB_PIDS=()
cleanup() {
  WINEPREFIX=$PREFIX_A "$WINESERVER" -k >/dev/null 2>&1 || true
  WINEPREFIX=$PREFIX_B "$WINESERVER" -k >/dev/null 2>&1 || true
  for ((i = 0; i < MAIN_SHARDS; i++)); do
    WINEPREFIX=$ROOT/out/win64/wineprefix-main$i "$WINESERVER" -k >/dev/null 2>&1 || true
  done
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Starts an Xvfb, which picks a free display itself and tells us which;
# sets XVFB_DISPLAY.
start_xvfb() {
  local file
  file=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$file" >/dev/null 2>&1 &
  XVFB_PIDS+=($!)
  for _ in $(seq 100); do [[ -s $file ]] && break; sleep 0.1; done
  [[ -s $file ]] || { echo "Xvfb did not start" >&2; exit 1; }
  XVFB_DISPLAY=:$(head -n1 "$file")
  rm -f "$file"
}

# Makes the prefix ready for the tests (its server is not kept running).
# A prefix made from scratch, or from a copy of <from> when that is a made
# prefix (its server ended first).
prepare_prefix() {
  export WINEPREFIX=$1
  local from=${2:-}
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    if [[ -n $from && -f $from/system.reg ]]; then
      WINEPREFIX=$from "$WINESERVER" -w
      zud_copy_prefix "$from" "$WINEPREFIX"
    else
      mkdir -p "$WINEPREFIX"
      "$WINE" wineboot -i >/dev/null 2>&1
      "$WINESERVER" -w
    fi
  fi
  # Wine draws the caption buttons of every window with its Marlett font,
  # which Debian's Wine does not load from its own data folder: without a
  # copy in the prefix the buttons show as the letters "0 1 r". The same
  # holds for its Tahoma, the builder's dialog font: without it the dialogs
  # get a wider stand-in and their texts wrap where they should not.
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    cp -n "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  done
  # Without a window manager on the Xvfb display, Wine waits up to two
  # seconds for every managed window that is hidden or destroyed; unmanaged
  # windows need no such wait.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  # A test program that crashes must fail its test, not wait in Wine's crash
  # dialog until the test times out.
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  # User folders as real folders inside the prefix, never links to $HOME:
  # nothing a test or a run writes to Desktop or Documents leaves the tree.
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [[ -L $link ]]; then rm -f "$link"; mkdir -p "$link"; fi
  done
  "$WINESERVER" -w
}

# Keeps one server up for the whole run so the parallel tests share it,
# and starts Wine's background services now with their output going
# nowhere: started by the first test they would inherit its output pipe and
# CTest would wait for them forever.
start_prefix() {
  export WINEPREFIX=$1 DISPLAY=$2
  "$WINESERVER" -p
  "$WINE" wineboot >/dev/null 2>&1 </dev/null
}

# The build made a prefix for its tools; the tests' prefixes start as
# copies of it that share its programs and libraries.
prepare_prefix "$PREFIX_A" "$ROOT/out/win64/tools-wineprefix"
MAIN_DISPLAYS=()
for ((i = 0; i < MAIN_SHARDS; i++)); do
  prepare_prefix "$ROOT/out/win64/wineprefix-main$i" "$PREFIX_A"
  start_xvfb
  MAIN_DISPLAYS+=("$XVFB_DISPLAY")
  start_prefix "$ROOT/out/win64/wineprefix-main$i" "$XVFB_DISPLAY"
done
prepare_prefix "$PREFIX_B" "$PREFIX_A"
start_xvfb
DISPLAY_B=$XVFB_DISPLAY
start_prefix "$PREFIX_B" "$DISPLAY_B"
start_xvfb
DISPLAY_A=$XVFB_DISPLAY
start_prefix "$PREFIX_A" "$DISPLAY_A"

# main_test's shards, each on its own desktop, their output kept for the end.
# A shard takes whole suites (a suite's tests share their folders in the
# build tree), dealt out by their number of tests.
mapfile -t MAIN_FILTERS < <(
  cd "$ROOT/out/win64/ui/main" &&
    WINEPREFIX=$PREFIX_A DISPLAY=$DISPLAY_A "$WINE" ./main_test.exe --gtest_list_tests 2>/dev/null |
    tr -d '\r' | awk -v n="$MAIN_SHARDS" '
      /^[^ ]/ { if ($1 !~ /\.$/) next; suite = $1; order[++suites] = suite; next }
      /^  / { count[suite]++ }
      END {
        for (k = 1; k <= suites; k++) {
          s = order[k]
          best = 0
          for (i = 1; i < n; i++) if (load[i] < load[best]) best = i
          load[best] += count[s]
          filter[best] = filter[best] (filter[best] == "" ? "" : ":") s "*"
        }
        for (i = 0; i < n; i++) print filter[i]
      }')
[[ ${#MAIN_FILTERS[@]} -eq $MAIN_SHARDS ]] || { echo "main_test lists no tests" >&2; exit 1; }
# A shard that hangs is stopped (each test has its own watchdog as well).
# The bound leaves room for a slow machine: on two cores shared with a
# build, a shard of some 260 tests took 27 minutes.
MAIN_SHARD_TIMEOUT=${MAIN_SHARD_TIMEOUT:-3600}
MAIN_PIDS=()
for ((i = 0; i < MAIN_SHARDS; i++)); do
  (
    export WINEPREFIX=$ROOT/out/win64/wineprefix-main$i DISPLAY=${MAIN_DISPLAYS[$i]}
    cd "$ROOT/out/win64/ui/main"
    timeout "$MAIN_SHARD_TIMEOUT" "$WINE" ./main_test.exe --gtest_filter="${MAIN_FILTERS[$i]}" \
      >"$ROOT/out/win64/main_test.$i.log" 2>&1
  ) &
  MAIN_PIDS+=($!)
done

# Desktop A: the other tests that drive windows, one at a time, their
# output kept for the end; desktop B: every other test, one core left to
# main_test's shards.
(
  export WINEPREFIX=$PREFIX_A DISPLAY=$DISPLAY_A
  ctest --preset win64 -L desktop -LE after_main_test -E '^main_test$' \
    >"$ROOT/out/win64/desktop_tests.log" 2>&1
) &
DESKTOP_PID=$!
export WINEPREFIX=$PREFIX_B DISPLAY=$DISPLAY_B
OTHER_JOBS=$((JOBS > 2 ? JOBS - 1 : 1))
status=0
ctest --preset win64 -j "$OTHER_JOBS" -LE 'desktop|after_main_test' || status=$?
desktop_status=0
wait "$DESKTOP_PID" || desktop_status=$?
echo "== the tests that drive windows (desktop A)"
cat "$ROOT/out/win64/desktop_tests.log"
[[ $desktop_status -eq 0 ]] || status=$desktop_status

main_status=0
for ((i = 0; i < MAIN_SHARDS; i++)); do
  shard_status=0
  wait "${MAIN_PIDS[$i]}" || shard_status=$?
  log=$ROOT/out/win64/main_test.$i.log
  # A test program that crashes may still end with status 0 under Wine: a
  # shard passed only when gtest says it ran to its end.
  if [[ $shard_status -eq 0 ]] && ! tr -d '\r' <"$log" | grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.'; then
    echo "main_test shard $((i + 1)) ended before its last test"
    shard_status=1
  fi
  echo "== main_test shard $((i + 1)) of $MAIN_SHARDS (on its own desktop)"
  if [[ $shard_status -ne 0 ]]; then
    tr -d '\r' <"$log" | grep -v 'FS volume label and serial are not available'
    echo "main_test shard $((i + 1)) FAILED (exit $shard_status)"
    main_status=$shard_status
  else
    tr -d '\r' <"$log" | grep -E '^\[(==========|  PASSED  |  FAILED  )\]' || true
    echo "main_test shard $((i + 1)) passed"
  fi
done
# The judges of what main_test leaves behind run once it is done.
echo "== judges of main_test's output"
export WINEPREFIX=$PREFIX_A DISPLAY=$DISPLAY_A
ctest --preset win64 -L after_main_test || status=$?
[[ $status -eq 0 && $main_status -eq 0 ]]
