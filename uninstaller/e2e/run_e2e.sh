#!/usr/bin/env bash
# End-to-end scenarios of the uninstaller under Wine 64-bit, in a prefix of
# their own inside the build tree (its user folders real folders), each
# scenario its own product installed by fake_setup.exe and removed by
# zud_un10.exe; judged by file and registry snapshots, canaries, markers
# and the exit codes the runner reads inside Wine.
#   run_e2e.sh <e2e build folder> <zud_un10.exe>
set -uo pipefail
BIN=$(cd "$1" && pwd)
UN=$2
SRC=$(cd "$(dirname "$0")" && pwd)
SCREENS=$(cd "$1/../.." && pwd)/screens
mkdir -p "$SCREENS"
WORK=$BIN/work
E2E_SCREEN=1024x768x24
source "$SRC/../../scripts/e2e_wine.sh"
ok() { echo "ok: $*"; }
# Windows form of a Linux path (drive Z: is the root).
winpath() { local p=$1; echo "Z:${p//\//\\}"; }

rm -rf "$WORK"
mkdir -p "$WORK/harness"
SHARED=$BIN/../../wineprefix
e2e_prepare_prefix
H=$WORK/harness
cp "$BIN"/marker.exe "$BIN"/testsrv.dll "$BIN"/runner.exe "$BIN"/fake_setup.exe "$H"/
cp "$UN" "$H"/zud_un10.exe
HW=$(winpath "$H")
export ZUD_E2E_MARKERS="$HW\\markers.txt"
C=$WINEPREFIX/drive_c
USERDIR=$(ls -d "$C"/users/*/ | grep -v -i public | head -n1)
USERDIR=${USERDIR%/}

run() { # run <expected exit> <label> [runner options] -- args of zud_un10
  local want=$1 label=$2
  shift 2
  local out
  out=$(cd "$H" && "$WINE" "$H/runner.exe" "$@" 2>/dev/null | tr -d '\r')
  local got
  got=$(sed -n 's/^exit=//p' <<<"$out")
  if [[ $got == "$want" ]]; then ok "$label exit $got"; else fail "$label: exit '$got', wanted $want ($out)"; fi
  LAST_OUT=$out
}
setup() { # setup <key> [user count]
  "$WINE" "$H/fake_setup.exe" "$(winpath "$SRC/../testdata/golden.log")" "$HW" "$@" >/dev/null 2>&1 ||
    fail "fake_setup $1"
}
regq() { "$WINE" reg query "$@" 2>/dev/null | tr -d '\r'; }
snap() { # snap <name>
  python3 "$SRC/snapshot.py" files "$C" "$WORK/$1.files.json"
  local root view
  for root in HKLM HKCU; do
    for view in 32 64; do regexport "$root" "$view" "$WORK/$1.$root.$view.reg"; done
  done
}
# On a busy machine reg.exe now and then ends without writing its file:
# a few tries, then the failure with what reg.exe said.
regexport() { # regexport <root> <view> <file>
  local try said
  for try in 1 2 3; do
    rm -f "$3"
    said=$("$WINE" reg export "$1\\Software" "$(winpath "$3")" /reg:$2 /y 2>&1 </dev/null) &&
      [[ -s $3 ]] && return 0
    sleep "$try"
  done
  fail "reg export $1 /reg:$2: $(tr -d '\r' <<<"$said" | paste -sd' ')"
}
compare() { # compare <a> <b> <skip...>
  local a=$1 b=$2
  shift 2
  python3 "$SRC/snapshot.py" diff "$WORK/$a.files.json" "$WORK/$b.files.json" "$@" ||
    fail "files differ between $a and $b"
  local root view
  for root in HKLM HKCU; do
    for view in 32 64; do
      python3 "$SRC/snapshot.py" regdiff "$WORK/$a.$root.$view.reg" "$WORK/$b.$root.$view.reg" ||
        fail "registry $root /reg:$view differs between $a and $b"
    done
  done
}
has() { [[ -e $1 ]] || fail "missing: $1"; }
# Every probe step of the last run went through.
steps_ok() {
  if grep -q '^step=.*FAIL' <<<"$LAST_OUT"; then fail "probe: $(grep '^step=.*FAIL' <<<"$LAST_OUT" | paste -sd' ')"; fi
}
gone() { [[ ! -e $1 ]] || fail "still there: $1"; }

PF="$C/Program Files"
SYS="$C/windows/system32"
LIST="$C/windows/vxunres.rwq"

# ---- Sentinels, made before the first snapshot ----
mkdir -p "$PF/OtherProduct/keep" "$C/zud_outside" "$USERDIR/Documents"
echo beside >"$PF/beside.txt"
echo keep >"$PF/OtherProduct/keep/file.txt"
echo outside >"$C/zud_outside/file.txt"
echo mine >"$USERDIR/Documents/user file.txt"
echo "shared b" | tr -d '\n' >"$SYS/P1_b.dll"
# The 64-bit twin of the 32-bit file the log names with its view mark.
echo "64-bit twin" >"$SYS/P1_32.dll"
printf '[Products]\r\nOther=1\r\n\r\n[Foreign]\r\nX=1\r\n' >"$C/windows/zudshared.ini"
printf '[BACKUP]\r\nC:\\Other\\other.log=C:\\windows\\0000ABCD.rwq\r\n\r\n[FOLDERS]\r\nFiles=C:\\Program Files\\OtherProduct\\keep\r\n' >"$LIST"
echo "other backup" >"$C/windows/0000ABCD.rwq"
cat >"$WORK/sentinels.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\ZudForeign]
"List"="alpha;omega"
"Keep"="1"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherProduct]
"DisplayName"="Other"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs]
"C:\\\\windows\\\\system32\\\\P1_b.dll"=dword:00000001
REG
"$WINE" reg import "$(winpath "$WORK/sentinels.reg")" /reg:64 >/dev/null 2>&1 || fail "reg import"

# ---- 1: a clean removal without window ----
snap before
setup P1
has "$PF/P1/app.exe"
has "$C/windows/syswow64/P1_32.dll"
run 0 "UCH" -- zud_un10.exe /C=UCH /N=P1
snap after
compare before after "windows\\vxunres.rwq"
has "$SYS/P1_32.dll"
gone "$C/windows/syswow64/P1_32.dll"
markers=$(tr -d '\r' <"$H/markers.txt" | paste -sd,)
[[ $markers == "before,item-before,item-after,unregister,after" ]] && ok "marker order" ||
  fail "marker order: $markers"
list=$(tr -d '\r' <"$LIST")
grep -qi 'P1.log' <<<"$list" && fail "list file keeps an entry of the log"
grep -q 'C:\\Other\\other.log=C:\\windows\\0000ABCD.rwq' <<<"$list" || fail "foreign backup entry lost"
grep -q 'OtherProduct\\keep' <<<"$list" || fail "foreign pending folder lost"
regq 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /v 'C:\windows\system32\P1_b.dll' /reg:64 |
  grep -q '0x1' && ok "shared counter back to 1" || fail "shared counter"
regq 'HKCU\Software\ZudForeign' /v List | grep -q 'alpha;omega' && ok "RWOP" || fail "RWOP value"

# ---- 2: the wizard removes one of two groups ----
# Custom removal with the group Extras checked through the probe.
setup P2
log2="$H/P2.log"
run 0 "UL, group Extras checked in the window" --step "click:C&ustom" --step "click:&Next" \
  --step "sel:1" --step "click:&Next" --step "click:&Start" --step "box:&Yes" \
  --step "text:Part of P2 was removed." --step "click:&Exit" -- zud_un10.exe /C=UL "/N=$HW\\P2.log" /T=0
steps_ok
gone "$PF/P2/sub/data.bin"
gone "$PF/P2/sub"
has "$PF/P2/app.exe"
has "$PF/P2/readme.txt"
regq 'HKCU\Software\P2' /v Extra | grep -q Extra && fail "Extras value stays"
regq 'HKLM\Software\P2\Settings' /v Value64 /reg:64 | grep -q Value64 || fail "Main value went"
grep -q $'^Groups=Main\r$' "$log2" && ok "header Groups names the other group" || fail "header Groups"
sed -n '/^\[Versions\]/,/^\[/p' "$log2" | grep -q '^Extras=' && fail "Versions keeps Extras"
grep -q 'sub\\data.bin' "$log2" && fail "log keeps the removed item"
grep -q 'app.exe' "$log2" || fail "log lost a staying item"
tr -d '\r' <"$C/windows/zudshared.ini" | grep -q '^Path=' || fail "INI entry of Main went"
tr -d '\r' <"$C/windows/zudshared.ini" | grep -q '^Extra=' && fail "INI entry of Extras stays"

# ---- 2b: the test mode shows all four pages and changes nothing ----
setup P7
cp "$H/P7.log" "$WORK/P7.log.before"
snap modeT.before
SHOTS=$(winpath "$SCREENS")
run 0 "T, four pages" --step "shot:$SHOTS\\zud_un10_page0.bmp" --step "hidden:&Back" \
  --step "click:C&ustom" --step "click:&Next" --step "sel:0" --step "visible:Select &all" \
  --step "shot:$SHOTS\\zud_un10_page1.bmp" --step "click:&Next" --step "visible:&Back" \
  --step "visible:&Start" --step "shot:$SHOTS\\zud_un10_page2.bmp" --step "click:&Start" \
  --step "box:&Yes" --step "text:Part of P7 was removed." --step "hidden:&Start" \
  --step "shot:$SHOTS\\zud_un10_page3.bmp" --step "click:&Exit" -- zud_un10.exe /C=T "/N=$HW\\P7.log" /T=0
steps_ok
snap modeT.after
compare modeT.before modeT.after
cmp -s "$H/P7.log" "$WORK/P7.log.before" && ok "mode T leaves the log alone" || fail "mode T changed the log"
for n in 0 1 2 3; do [[ -s $SCREENS/zud_un10_page$n.bmp ]] || fail "no screenshot of page $n"; done

# ---- 2c: closing the window while the run removes ----
# Yes: every item not yet removed stays in the log, the window goes once
# the log is written; No: the run goes on to its end. The close comes a
# second after "Files..." shows, when the programs the first file runs have
# ended (the window refuses to close while they run).
setup P8
cp "$H/P8.log" "$WORK/P8.log.before"
run 0 "close during the removal, Yes" --step "click:&Next" --step "click:&Start" --step "box:&Yes" \
  --step "text:Files..." --step "sleep:1000" --step "close" --step "box:&Yes" \
  -- zud_un10.exe /C=UL "/N=$HW\\P8.log" /T=2000
steps_ok
python3 "$SRC/check_log_items.py" "$C" "$WORK/P8.log.before" "$H/P8.log" && ok "the log keeps what stays" ||
  fail "log and disk disagree after the close"
has "$USERDIR/Desktop/P8.lnk"
grep -q 'P8.lnk' "$H/P8.log" || fail "the link after the close left the log"
grep -q 'Name=Extra' "$H/P8.log" || fail "a registry item after the close left the log"
setup P9
run 0 "close during the removal, No" --step "click:&Next" --step "click:&Start" --step "box:&Yes" \
  --step "text:Files..." --step "sleep:1000" --step "close" --step "box:&No" \
  --step 'text:"done"' --step "click:&Exit" -- zud_un10.exe /C=UL "/N=$HW\\P9.log" /T=1500
steps_ok
gone "$PF/P9"
gone "$USERDIR/Desktop/P9.lnk"

# ---- 3: recording discarded items, then removing them ----
setup P3
log3="$H/P3.log"
run 0 "LPDC" -- zud_un10.exe /C=LPDC "/N=$HW\\P3.log" /G=Extras
has "$PF/P3/sub/data.bin"
grep -q '^\[DISCARDED\]' "$log3" || fail "no discarded record"
# A run that copies no log writes no backup entry.
grep -qi 'P3.log' "$LIST" && fail "backup entry written by a run that copies nothing"
run 0 "ULD" -- zud_un10.exe /C=ULD "/N=$HW\\P3.log"
gone "$PF/P3/sub/data.bin"
has "$PF/P3/app.exe"
grep -q '^\[DISCARDED' "$log3" && fail "discarded sections stay"
grep -q 'sub\\data.bin' "$log3" && fail "log keeps the discarded item"

# ---- 4: two users release one after the other ----
setup P4 2
U4='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\P4'
run 0 "ULR first user" -- zud_un10.exe /C=ULR "/N=$HW\\P4.log"
regq "$U4" /v UserCount /reg:64 | grep -q '0x1' || fail "UserCount not 1"
regq "$U4" /v Users /reg:64 | grep -q 'someone else' || fail "other user gone"
regq 'HKCU\Software\P4\PerUser' /v Mine | grep -q Mine || fail "per-user value went early"
run 0 "ULR last user" -- zud_un10.exe /C=ULR "/N=$HW\\P4.log"
regq "$U4" /v UserCount /reg:64 | grep -q UserCount && fail "UserCount stays"
regq "$U4" /v Users /reg:64 | grep -q Users && fail "Users stays"
regq 'HKCU\Software\P4\PerUser' /v Mine | grep -q Mine && fail "per-user value stays"
has "$PF/P4/app.exe"

# ---- 5: a file in use waits for the restart ----
setup P5
RUNONCE='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
run 0 "UCH with a file in use" --hold 'C:\Program Files\P5\busy.dat' --click "&No" -- \
  zud_un10.exe /C=UCH /N=P5
grep -q 'clicked=no' <<<"$LAST_OUT" && ok "restart question answered No" || fail "no restart question"
n=$(regq "$RUNONCE" /reg:64 | grep -c 'RYT_UNRS_#')
[[ $n == 1 ]] && ok "one RunOnce entry" || fail "RunOnce entries: $n"
has "$PF/P5/busy.dat"
gone "$PF/P5/app.exe"
grep -qi 'Program Files\\P5' "$LIST" || fail "product folder not pending"
"$WINE" wineboot -r >/dev/null 2>&1 </dev/null
if [[ -e "$PF/P5/busy.dat" ]]; then
  fail "the restart did not delete the file in use"
else
  # The RunOnce entry runs "/C=RES" at the restart; run it again in case
  # this Wine does not run RunOnce programs.
  [[ -e "$PF/P5" ]] && run 0 "RES" -- zud_un10.exe /C=RES
  gone "$PF/P5"
  grep -qi 'Program Files\\P5' "$LIST" && fail "folder still pending"
fi
regq "$RUNONCE" /reg:64 | grep -q 'RYT_UNRS_#' && "$WINE" reg delete "$RUNONCE" /va /f /reg:64 >/dev/null 2>&1

# ---- 6: a hostile log: every refused target keeps its canary ----
mkdir -p "$C/zud_canary" "$C/users/other/Documents" "$PF/P6" "$WORK/zud_canary"
for f in outside dots drel unc dev share victim counted; do echo "$f" >"$C/zud_canary/$f.txt"; done
echo thesis >"$C/users/other/Documents/thesis.txt"
echo rel >"$WORK/zud_canary/rel.txt"
echo host >"$PF/P6/host.txt"
echo wild >"$PF/P6/wild.txt"
printf '[S]\r\nK=1\r\n' >"$C/zud_canary/canary.ini"
echo backup >"$C/zud_canary/backup.rwq"
ln -s ../../zud_canary "$PF/P6/link"
FAV=$(ls -d "$USERDIR"/Favorites 2>/dev/null || true)
[[ -n $FAV ]] || { mkdir -p "$USERDIR/Favorites"; FAV=$USERDIR/Favorites; }
cat >"$WORK/canaries.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\UserUninstall\\OtherProduct]
"LogFile"="C:\\\\Other\\\\other.log"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs]
"C:\\\\zud_canary\\\\counted.txt"=dword:00000003

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]
"ZudCanary"="canary.exe"

[HKEY_LOCAL_MACHINE\\Software\\ZudCanary]
"V"="1"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\EmptyOther]

[HKEY_CURRENT_USER\\ZudEmptyCanary]
REG
"$WINE" reg import "$(winpath "$WORK/canaries.reg")" /reg:64 >/dev/null 2>&1 || fail "reg import canaries"
FAVW='C:\users\'$(basename "$USERDIR")'\Favorites'
A='C:\Program Files\P6'
{
  printf 'Path=C:\\windows\r\nStart=%s\r\nUninstallKey=P6\r\n\r\n[UNINSTALL]\r\n' "$FAVW"
  first=1
  for n in 'C:\zud_canary\outside.txt' 'C:\users\other\Documents\thesis.txt' \
    "$A"'\..\..\zud_canary\dots.txt' 'zud_canary\rel.txt' 'C:zud_canary\drel.txt' \
    '\\?\C:\zud_canary\unc.txt' '\\.\C:\zud_canary\dev.txt' '\\localhost\C$\zud_canary\share.txt' \
    "$A"'\NUL' "$A"'\con.txt' "$A"'\host.txt:stream' "$A"'\*.txt' 'C:\windows\system32' \
    "$A"'\link\victim.txt' "$FAVW"; do
    [[ $first == 1 ]] && printf 'Files=' || printf '\r\n"'
    printf 'Name=%s' "$n"
    first=0
  done
  printf '\r\nRegistry=Key=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherProduct\x04Name=DisplayName'
  printf '\r\n"Key=HKEY_CURRENT_USER\\UserUninstall\\OtherProduct\x04Name=LogFile'
  printf '\r\n"Key=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs\x04Name=C:\\zud_canary\\counted.txt'
  printf '\r\n"Key=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce\x04Name=ZudCanary'
  printf '\r\n"Key=HKLM\\Software\\ZudCanary\x04Name=V'
  printf '\r\n"Key=HKEY_LOCAL_MACHINE\\Software\\ZudCanary\\..\\ZudCanary\x04Name=V'
  printf '\r\nIniEntries=Name=C:\\zud_canary\\canary.ini\x04Sec=S\x04Key=K'
  printf '\r\n\r\n[FOLDERS]\r\nFiles=Name=C:\\windows\\system32\r\n"Name=C:\\\r\n"Name=%s\r\n"Name=%s\\..\\..\\zud_canary' "$FAVW" "$A"
  printf '\r\nRegistry=Name=HKEY_LOCAL_MACHINE\\Software\r\n"Name=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\EmptyOther\r\n"Name=HKEY_CURRENT_USER\\ZudEmptyCanary'
  printf '\r\n\r\n[REG_SERVER]\r\nFiles=Name=testsrv.dll\r\n'
} >"$H/P6.log"
python3 - "$LIST" "$HW\\P6.log" <<'PY'
import sys
p, log = sys.argv[1], sys.argv[2]
t = open(p, "rb").read()
t = t.replace(b"[BACKUP]\r\n", b"[BACKUP]\r\n" + log.encode() + b"=C:\\zud_canary\\backup.rwq\r\n", 1)
open(p, "wb").write(t)
PY
python3 "$SRC/snapshot.py" files "$C" "$WORK/hostile.before.json"
: >"$H/markers.txt"
run 2 "hostile log" -- zud_un10.exe /C=ULH "/N=$HW\\P6.log"
python3 "$SRC/snapshot.py" files "$C" "$WORK/hostile.after.json"
python3 "$SRC/snapshot.py" diff "$WORK/hostile.before.json" "$WORK/hostile.after.json" \
  "windows\\vxunres.rwq" && ok "every file canary kept" || fail "a file canary changed"
has "$WORK/zud_canary/rel.txt"
has "$FAV"
regq 'HKCU\UserUninstall\OtherProduct' /v LogFile | grep -q LogFile || fail "foreign user key value"
regq 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\OtherProduct' /v DisplayName /reg:64 |
  grep -q DisplayName || fail "foreign uninstall value"
regq 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /v 'C:\zud_canary\counted.txt' /reg:64 |
  grep -q 0x3 || fail "counter value"
regq 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v ZudCanary /reg:64 | grep -q ZudCanary ||
  fail "RunOnce value"
regq 'HKLM\Software\ZudCanary' /v V /reg:64 | grep -q V || fail "value under a bad key path"
regq 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\EmptyOther' /reg:64 >/dev/null ||
  fail "foreign empty key deleted"
regq 'HKCU\ZudEmptyCanary' >/dev/null || fail "first-level key deleted"
grep -q 'outside.txt' "$H/P6.log" && grep -q 'ZudCanary' "$H/P6.log" && ok "refused items kept in the log" ||
  fail "refused items left the log"
grep -q 'P6.log=C:\\zud_canary\\backup.rwq' "$LIST" && fail "hostile backup entry kept as it was"
run 0 "server outside an absolute path" -- zud_un10.exe /C=US /N=testsrv.dll
grep -q unregister "$H/markers.txt" && fail "a relative server file was loaded"
run 1 "missing log" --click "&Ok" --click "OK" -- zud_un10.exe /C=UCH /N=NoSuchProduct

# ---- 7: folders named by the short names the prefix hands out ----
# The empty SendTo and StartUp folders as folder items and StartUp as the
# header's Start, the empty Favorites as the header's Path of a legacy log:
# none of them is removed. The product's own file and folder, also named by
# short names, go. Then the folders as file and link items.
short() { (cd "$H" && "$WINE" "$H/runner.exe" --short "$1" 2>/dev/null) | tr -d '\r' | sed -n 's/^short=//p'; }
UW='C:\users\'$(basename "$USERDIR")
ROAM_L=$USERDIR/AppData/Roaming/Microsoft/Windows
mkdir -p "$ROAM_L/SendTo" "$ROAM_L/Start Menu/Programs/StartUp" "$USERDIR/Favorites"
for d in "$ROAM_L/SendTo" "$ROAM_L/Start Menu/Programs/StartUp" "$USERDIR/Favorites"; do
  [[ -z $(ls -A "$d") ]] || fail "not empty before the test: $d"
done
mkdir -p "$PF/P12 Product Folder"
echo p12 >"$PF/P12 Product Folder/a long file name.txt"
S_SENDTO=$(short "$UW"'\AppData\Roaming\Microsoft\Windows\SendTo')
S_STARTUP=$(short "$UW"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\StartUp')
S_FAV=$(short "$UW"'\Favorites')
S_APP=$(short 'C:\Program Files\P12 Product Folder')
S_FILE=$(short 'C:\Program Files\P12 Product Folder\a long file name.txt')
for s in "$S_SENDTO" "$S_STARTUP" "$S_FAV" "$S_APP" "$S_FILE"; do
  [[ $s == *'~'* ]] || fail "no short name from the prefix: '$s'"
done
{
  printf 'Path=%s\r\nStart=%s\r\nUninstallKey=P12\r\n\r\n[UNINSTALL]\r\n' "$S_FAV" "$S_STARTUP"
  printf 'Files=Name=%s\r\n' "$S_FILE"
  printf '\r\n[FOLDERS]\r\nFiles=Name=%s\r\n"Name=%s\\\r\n"Name=%s\r\n' "$S_SENDTO" "$S_STARTUP" "$S_APP"
  printf 'Links=Name=%s\r\n' "$S_FAV"
} >"$H/P12.log"
run 2 "short names of protected folders" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P12.log"
grep -q 'clicked=' <<<"$LAST_OUT" && fail "a question about a refused item"
has "$ROAM_L/SendTo"
has "$ROAM_L/Start Menu/Programs/StartUp"
has "$USERDIR/Favorites"
gone "$PF/P12 Product Folder"
# The folders as file and link items: refused without a question, kept in
# the log.
printf 'Path=%s\r\nSignature=512\r\n\r\n[UNINSTALL]\r\nFiles=Name=%s\r\n"Name=%s\r\nLinks=Name=%s.\r\n' \
  'C:\Program Files\P12b' "$S_SENDTO" "$S_FAV" "$S_STARTUP" >"$H/P12b.log"
run 2 "short names of protected folders as files" --click "&Cancel" -- \
  zud_un10.exe /C=ULH "/N=$HW\\P12b.log"
grep -q 'clicked=' <<<"$LAST_OUT" && fail "a question about a refused file item"
has "$ROAM_L/SendTo"
has "$ROAM_L/Start Menu/Programs/StartUp"
has "$USERDIR/Favorites"
grep -qF "Name=$S_SENDTO" "$H/P12b.log" && grep -qF "Name=$S_STARTUP." "$H/P12b.log" ||
  fail "the refused items left the log"

# ---- 8: files and folders beyond MAX_PATH ----
# A product file at a path of 328 characters below seven folders goes with
# its folders; a file held open there stays, is reported (Cancel) and stays
# in the log, and the run ends with 2.
deep_log() { # deep_log <product> <file name>: writes <product>.log, prints the file's path
  local p=$1 name=$2 win='C:\Program Files\'$1 lin=$PF/$1 folders=() c
  for c in a b c d e f g; do
    win+='\'$(printf "$c%.0s" {1..38})
    lin+=/$(printf "$c%.0s" {1..38})
    folders=("$win" "${folders[@]}")
  done
  mkdir -p "$lin"
  echo deep >"$lin/$name"
  {
    printf 'Path=C:\\Program Files\\%s\r\nSignature=512\r\nUninstallKey=%s\r\n\r\n[UNINSTALL]\r\n' "$p" "$p"
    printf 'Files=Name=%s\\%s\r\n' "$win" "$name"
    printf '\r\n[FOLDERS]\r\nFiles=Name=%s' "${folders[0]}"
    for c in "${folders[@]:1}" 'C:\Program Files\'"$p"; do printf '\r\n"Name=%s' "$c"; done
    printf '\r\n'
  } >"$H/$p.log"
  printf '%s\\%s' "$win" "$name"
}
F13=$(deep_log P13 "$(printf 'f%.0s' {1..34})")
[[ ${#F13} == 328 ]] || fail "the deep path is ${#F13} characters long"
run 0 "a file beyond MAX_PATH" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P13.log"
gone "$PF/P13"
F14=$(deep_log P14 held.txt)
run 2 "a held file beyond MAX_PATH" --hold "$F14" --click "&Cancel" -- \
  zud_un10.exe /C=ULH "/N=$HW\\P14.log"
grep -q 'clicked=cancel' <<<"$LAST_OUT" || fail "the held deep file was not reported"
has "$PF/P14/$(printf 'a%.0s' {1..38})"
grep -q 'held.txt' "$H/P14.log" || fail "the held deep file left the log"

# ---- 9: the uninstaller's own files are no items ----
# The list file in two spellings and another product's backup copy as file
# items, and this log's BACKUP entry naming that copy: refused, every entry
# of the other products kept, no copy of this log left behind.
mkdir -p "$PF/P15"
echo p15 >"$PF/P15/app.exe"
{
  printf 'Path=C:\\Program Files\\P15\r\nSignature=512\r\nUninstallKey=P15\r\n\r\n[UNINSTALL]\r\n'
  printf 'Files=Name=C:\\windows\\vxunres.rwq\r\n"Name=C:\\WINDOWS\\VXUNRES.RWQ.\r\n'
  printf '"Name=C:\\windows\\0000ABCD.rwq\r\n"Name=C:\\Program Files\\P15\\app.exe\r\n'
} >"$H/P15.log"
python3 - "$LIST" "$HW\\P15.log" <<'PY'
import sys
p, log = sys.argv[1], sys.argv[2]
t = open(p, "rb").read()
t = t.replace(b"[BACKUP]\r\n", b"[BACKUP]\r\n" + log.encode() + b"=C:\\windows\\0000ABCD.rwq\r\n", 1)
open(p, "wb").write(t)
PY
copies() { ls "$C/windows" | grep -ciE '^[0-9a-f]{8}\.rwq$'; }
copies_before=$(copies)
run 2 "the uninstaller's own files as items" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P15.log"
gone "$PF/P15/app.exe"
list=$(tr -d '\r' <"$LIST")
grep -q 'C:\\Other\\other.log=C:\\windows\\0000ABCD.rwq' <<<"$list" || fail "foreign backup entry lost"
grep -q 'OtherProduct\\keep' <<<"$list" || fail "foreign pending folder lost"
grep -qi 'P15.log' <<<"$list" && fail "the list file keeps this log's entry"
[[ $(tr -d '\r\n' <"$C/windows/0000ABCD.rwq") == "other backup" ]] || fail "the other product's backup copy changed"
[[ $(copies) == "$copies_before" ]] || fail "backup copies: $copies_before before, $(copies) after"
grep -q 'vxunres.rwq' "$H/P15.log" || fail "the refused list-file item left the log"

# ---- 10: items that are links ----
# A folder item that is a link to the empty SendTo folder, one that links
# to an empty folder outside the product and a file item that links to a
# file outside it: refused without a question, kept in the log, the run
# ends with 2; every target and every link stays. Then a pending folder of
# the list file that is a link to SendTo: the next run leaves both alone.
mkdir -p "$PF/P16" "$C/zud_linked/empty"
echo linked >"$C/zud_linked/file.txt"
echo p16 >"$PF/P16/app.exe"
ln -s "$ROAM_L/SendTo" "$PF/P16/sendto"
ln -s ../../zud_linked/empty "$PF/P16/folder"
ln -s ../../zud_linked/file.txt "$PF/P16/file.txt"
{
  printf 'Path=C:\\Program Files\\P16\r\nSignature=512\r\nUninstallKey=P16\r\n\r\n[UNINSTALL]\r\n'
  printf 'Files=Name=C:\\Program Files\\P16\\file.txt\r\n"Name=C:\\Program Files\\P16\\app.exe\r\n'
  printf '\r\n[FOLDERS]\r\nFiles=Name=C:\\Program Files\\P16\\sendto\r\n"Name=C:\\Program Files\\P16\\folder\r\n'
} >"$H/P16.log"
run 2 "items that are links" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P16.log"
grep -q 'clicked=' <<<"$LAST_OUT" && fail "a question about a link"
has "$ROAM_L/SendTo"
has "$C/zud_linked/empty"
has "$C/zud_linked/file.txt"
for l in sendto folder file.txt; do [[ -L $PF/P16/$l ]] || fail "the link $l went"; done
gone "$PF/P16/app.exe"
for l in sendto folder file.txt; do grep -qF "P16\\$l" "$H/P16.log" || fail "the link $l left the log"; done
ln -s "$ROAM_L/SendTo" "$C/zud_linked/pending"
python3 - "$LIST" <<'PY'
import sys
p = sys.argv[1]
t = open(p, "rb").read()
lines = t.split(b"\r\n")
at = lines.index(b"[FOLDERS]")
while not lines[at].startswith(b"Files="):
    at += 1
lines.insert(at + 1, b'"C:\\zud_linked\\pending')
open(p, "wb").write(b"\r\n".join(lines))
PY
grep -qF 'zud_linked\pending' "$LIST" || fail "the pending link was not added to the list file"
mkdir -p "$PF/P17"
echo p17 >"$PF/P17/app.exe"
printf 'Path=C:\\Program Files\\P17\r\nSignature=512\r\nUninstallKey=P17\r\n\r\n[UNINSTALL]\r\nFiles=Name=C:\\Program Files\\P17\\app.exe\r\n' >"$H/P17.log"
run 0 "a pending folder that is a link" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P17.log"
gone "$PF/P17/app.exe"
has "$ROAM_L/SendTo"
[[ -L $C/zud_linked/pending ]] || fail "the pending link went"

# ---- 11: file items that are links the prefix cannot show as links ----
# A file linking to the same path on another drive (D: of the prefix, a
# folder of the build tree), and a link with a long name whose target is
# missing (Wine shows neither as a link, and hides the second): refused
# without a question, kept in the log, the run ends with 2; the target, the
# links and the product folder stay.
DDRIVE=$WORK/ddrive
mkdir -p "$DDRIVE/Program Files/P18" "$PF/P18"
ln -sfn "$DDRIVE" "$WINEPREFIX/dosdevices/d:"
echo twin >"$DDRIVE/Program Files/P18/twin.txt"
echo p18 >"$PF/P18/app.exe"
ln -s "$DDRIVE/Program Files/P18/twin.txt" "$PF/P18/twin.txt"
ln -s ../../zud_linked/no-such-file.txt "$PF/P18/a link to nothing.txt"
{
  printf 'Path=C:\\Program Files\\P18\r\nSignature=512\r\nUninstallKey=P18\r\n\r\n[UNINSTALL]\r\n'
  printf 'Files=Name=C:\\Program Files\\P18\\twin.txt\r\n"Name=C:\\Program Files\\P18\\a link to nothing.txt\r\n'
  printf '"Name=C:\\Program Files\\P18\\app.exe\r\n\r\n[FOLDERS]\r\nFiles=Name=C:\\Program Files\\P18\r\n'
} >"$H/P18.log"
run 2 "file links Wine shows as files or hides" --click "&Cancel" -- zud_un10.exe /C=ULH "/N=$HW\\P18.log"
grep -q 'clicked=' <<<"$LAST_OUT" && fail "a question about a link"
has "$DDRIVE/Program Files/P18/twin.txt"
for l in twin.txt "a link to nothing.txt"; do
  [[ -L $PF/P18/$l ]] || fail "the link $l went"
  grep -qF "P18\\$l" "$H/P18.log" || fail "the link $l left the log"
done
gone "$PF/P18/app.exe"

echo "== $FAILS failure(s)"
[[ $FAILS == 0 ]]
