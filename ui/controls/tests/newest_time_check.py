#!/usr/bin/env python3
"""FindNewestSystemFileTime against a scan of the Wine prefix by Python.

  newest_time_check.py <wine> <controls_test.exe>

Puts files with times in the future into the prefix's Windows and System
folders: an ".ini" (counts) and, later still, an ".exe" (does not count)
and a ".dll" in System (does not count); runs the test case that writes the
routine's answer; scans both folders the way the routine is specified
(entries directly in the folder, no extension or log, dat, ini, txt; the
later of last write and last access) and compares, as local FILETIME ticks.
The files are removed again. Needs the prefix of scripts/test.sh
(WINEPREFIX).
"""
import os
import subprocess
import sys
import tempfile
import time

EPOCH_AS_FILETIME = 116444736000000000
COUNTED = {"log", "dat", "ini", "txt"}


def counts(name):
    dot = name.rfind(".")
    return dot < 0 or name[dot + 1:].lower() in COUNTED


def local_ticks(ns):
    seconds = ns // 1_000_000_000
    offset = time.localtime(seconds).tm_gmtoff
    return (ns + offset * 1_000_000_000) // 100 + EPOCH_AS_FILETIME


def scan(folders):
    newest = 0
    for folder in folders:
        with os.scandir(folder) as entries:
            for e in entries:
                try:
                    if not e.is_file() or not counts(e.name):
                        continue
                    st = e.stat()
                except OSError:
                    continue
                newest = max(newest, st.st_mtime_ns, st.st_atime_ns)
    return newest


def touch(path, seconds_ahead):
    with open(path, "wb") as f:
        f.write(b"[zud]\r\n")
    ns = (int(time.time()) + seconds_ahead) * 1_000_000_000
    os.utime(path, ns=(ns, ns))
    return ns


def main():
    wine, exe = sys.argv[1], sys.argv[2]
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        print("WINEPREFIX is not set: run through scripts/test.sh")
        return 1
    windows = os.path.join(prefix, "drive_c", "windows")
    system = os.path.join(windows, "system32")
    day = 86400
    made = []
    try:
        ini_ns = touch(os.path.join(windows, "zud_newest_check.ini"), 30 * day)
        made.append(os.path.join(windows, "zud_newest_check.ini"))
        exe_ns = touch(os.path.join(windows, "zud_newest_check.exe"), 60 * day)
        made.append(os.path.join(windows, "zud_newest_check.exe"))
        touch(os.path.join(system, "zud_newest_check.dll"), 90 * day)
        made.append(os.path.join(system, "zud_newest_check.dll"))

        with tempfile.TemporaryDirectory(dir=os.getcwd()) as tmp:
            out = os.path.join(tmp, "newest.txt")
            env = dict(os.environ, ZUD_NEWEST_RESULT="Z:" + out.replace("/", "\\"))
            run = subprocess.run([wine, exe, "--gtest_filter=NewestSystemFileTime.ForTheOutsideScan"],
                                 env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=300)
            if run.returncode != 0 or not os.path.exists(out):
                print(run.stdout, run.stderr)
                print("the test case did not write its answer")
                return 1
            with open(out) as f:
                answer = int(f.read().split()[0])

        expected = local_ticks(scan((windows, system)))
        ok = True
        if answer != expected:
            print(f"FindNewestSystemFileTime gave {answer}, the scan {expected}")
            ok = False
        if expected != local_ticks(ini_ns):
            print("the touched .ini file is not the newest counted file: the check proves nothing")
            ok = False
        if answer == local_ticks(exe_ns):
            print("the .exe file was counted")
            ok = False
        print("newest time:", answer, "ok" if ok else "MISMATCH")
        return 0 if ok else 1
    finally:
        for path in made:
            try:
                os.remove(path)
            except OSError:
                pass


sys.exit(main())
