#!/usr/bin/env python3
"""The link, registry and execution panels' edits, judged in the built setup
script by a reader of our own (none of the builder's code).

  link_kinds_check.py <wine> <panels_test.exe> <folder>

Runs the test case that edits a fixture project through the three panels
and builds it into <folder>/setup.exe (named in ZUD_LINK_JUDGE_DIR), finds
the block list behind the program image, takes the "[SETUPINFO]" block and
looks for each typed value in its record: the shortcut's window mode, hot
key, icon index and arguments in [LINKS], the registry value's type and
data in [REGISTRY], the execution's arguments in [EXECUTE_USER] (the
section of the installer's final page, the time chosen). Needs the prefix
of scripts/test.sh (WINEPREFIX).
"""
import os
import re
import struct
import subprocess
import sys

CASE = "LinkPanelsTest.EditedKindsReachTheBuiltSetupScript"


def block_list(data):
    """The blocks of a list running to the file's end, or None."""
    at, out = 0, []
    while at + 4 <= len(data):
        (n,) = struct.unpack_from("<I", data, at)
        if n == 0:
            return out if at + 4 == len(data) else None
        if n > 64 or at + 8 + n > len(data):
            return None
        name = data[at + 4:at + 4 + n]
        (d,) = struct.unpack_from("<I", data, at + 4 + n)
        start = at + 8 + n
        if start + d > len(data):
            return None
        out.append((name.decode("latin-1"), data[start:start + d]))
        at = start + d
    return None


def script_of(b):
    # The tail marker: a pad of 1 to 4 bytes whose last byte is its length,
    # then one magic word twice; the block list follows.
    for p in range(1, len(b) - 8):
        if b[p:p + 4] != b[p + 4:p + 8] or not 1 <= b[p - 1] <= 4:
            continue
        blocks = block_list(b[p + 8:])
        if blocks and blocks[-1][0] == "[SETUPINFO]":
            return blocks[-1][1].decode("latin-1")
    return None


def records(script, section):
    """The records of the section's List: a quoted value over several lines,
    each further line opened by a quote, a record opened by one more."""
    m = re.search(r"^\[" + re.escape(section) + r"\]\r\n(.*?)(?=\r\n\[|\Z)", script, re.S | re.M)
    if not m:
        return []
    body = m.group(1)
    at = body.find("List=") if body.startswith("List=") else body.find("\r\nList=") + 2
    if at < 0 or not body[at:].startswith("List="):
        return []
    lines = body[at:].rstrip("\r\n").split("\r\n")
    values = [lines[0][len("List="):]] + [l[1:] if l.startswith('"') else l for l in lines[1:]]
    out, cur = [], {}
    for v in values:
        if v.startswith('"'):
            out.append(cur)
            cur, v = {}, v[1:]
        f = re.match(r'([^=]+)="(.*)"$', v)
        if f:
            # The bitness tokens of paths and keys do not count here.
            cur[f.group(1)] = re.sub("\x1e(32|64)", "", f.group(2))
    out.append(cur)
    return out


def main():
    wine, exe, folder = sys.argv[1:4]
    env = dict(os.environ, ZUD_LINK_JUDGE_DIR=folder)
    r = subprocess.run([wine, exe, "--gtest_filter=" + CASE], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, env=env)
    if r.returncode != 0:
        sys.stdout.buffer.write(r.stdout)
        print("the editing case failed")
        return 1
    b = open(os.path.join(folder, "setup.exe"), "rb").read()
    script = script_of(b)
    if script is None:
        print("no [SETUPINFO] block at the end of the output")
        return 1
    wanted = [
        ("LINKS", {"ShowMode": "$00000003", "HotKey": "$00000374", "IconIx": "3",
                   "Args": "/judged"}),
        ("REGISTRY", {"Type": "INTEGER", "Data": "$1F", "Name": "Path"}),
        ("EXECUTE_USER", {"Args": "/exec", "Command": "\xab@APPFOLDER\xbb\\a.txt"}),
    ]
    bad = 0
    for section, values in wanted:
        found = [rec for rec in records(script, section)
                 if all(rec.get(k) == v for k, v in values.items())]
        if not found:
            bad += 1
            print("[%s]: no record with %r; records: %r" % (section, values,
                                                           records(script, section)))
        else:
            print("[%s]: %r found" % (section, values))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
