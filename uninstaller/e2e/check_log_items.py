#!/usr/bin/env python3
"""Checks a log rewritten after a cancelled run against the disk.

  check_log_items.py <drive_c> <log before the run> <log after the run>

For every file and link item of the log before the run (shared files left
out: their counters decide): an item still listed afterwards must still
exist, and an item no longer listed must be gone. Exit 1 on a mismatch.
"""
import os
import sys


def lists(path):
    """Items of the UNINSTALL Files and Links lists and the shared files."""
    section, key, out = "", "", {}
    for raw in open(path, "rb").read().decode("latin-1").split("\r\n"):
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            section, key = line[1:-1].upper(), ""
            continue
        if line.startswith('"') and key:
            out[(section, key)].append(line[1:])
            continue
        if "=" in line:
            key = line.split("=", 1)[0]
            out[(section, key)] = [line.split("=", 1)[1]]
    return out


def name(record):
    """The item's path on disk: marks dropped, a 32-bit file of the System
    folder in SysWOW64 (the test's processes are 64-bit)."""
    for field in record.split("\x04"):
        if field.lower().startswith("name="):
            n = field[5:]
            plain = n.replace("\x1e64", "").replace("\x1e32", "")
            sys32 = "c:\\windows\\system32\\"
            if "\x1e32" in n and plain.lower().startswith(sys32):
                plain = "C:\\windows\\syswow64\\" + plain[len(sys32):]
            return plain
    return ""


def main():
    drive, before, after = sys.argv[1:4]
    b, a = lists(before), lists(after)
    shared = {name(r).lower() for r in b.get(("REG_SHAREDDLL", "Files"), [])}
    bad = 0
    for kind in ("Files", "Links"):
        now = {name(r).lower() for r in a.get(("UNINSTALL", kind), [])}
        for record in b.get(("UNINSTALL", kind), []):
            n = name(record)
            if not n or n.lower() in shared:
                continue
            local = os.path.join(drive, *n[3:].split("\\"))
            exists, listed = os.path.exists(local), n.lower() in now
            if exists != listed:
                print("%s: %s, %s" % (n, "on disk" if exists else "gone",
                                      "listed" if listed else "not listed"))
                bad += 1
    return 1 if bad else 0


sys.exit(main())
