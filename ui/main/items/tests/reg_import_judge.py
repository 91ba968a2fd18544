#!/usr/bin/env python3
"""Registry values imported by the builder, judged against reg.exe.

  reg_import_judge.py <wine> <main_test.exe> <folder>

Runs the test case that makes values of every type with Wine's reg.exe,
exports them with reg.exe (UTF-16), imports the file and then the live key
through the builder's import routines, and builds each list into a setup
(<folder>/fromfile.exe, <folder>/live.exe); reg.exe's own query of the key
is <folder>/query.txt. Reads the [SETUPINFO] block of each setup with a
reader of our own and checks that each value the import takes has one
[REGISTRY] record of the same name, type and data (DWORDs compared as
numbers), and that no other value of the key has one.
"""
import os
import re
import struct
import subprocess
import sys

CASE = "ItemImportsTest.RegExeValuesReachTheBuiltScript"
KEY_TAIL = "\\ZudTest\\Judge"
# What each import takes, by registry type, and the record type it writes.
TAKEN = {
    "fromfile": {"REG_SZ": "TEXT", "REG_DWORD": "INTEGER", "REG_BINARY": "BINARY"},
    "live": {"REG_SZ": "TEXT", "REG_EXPAND_SZ": "TEXT", "REG_DWORD": "INTEGER",
             "REG_BINARY": "BINARY"},
}


def block_list(data):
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
    """The tail marker: a pad of 1 to 4 bytes ending in its length, one
    magic word twice, then the block list whose last block is the script."""
    for p in range(1, len(b) - 8):
        if b[p:p + 4] != b[p + 4:p + 8] or not 1 <= b[p - 1] <= 4:
            continue
        blocks = block_list(b[p + 8:])
        if blocks and blocks[-1][0] == "[SETUPINFO]":
            return blocks[-1][1].decode("latin-1")
    return None


def records(script, section):
    m = re.search(r"^\[" + re.escape(section) + r"\]\r\n(.*?)(?=\r\n\[|\Z)", script, re.S | re.M)
    if not m:
        return []
    body = m.group(1)
    at = 0 if body.startswith("List=") else body.find("\r\nList=") + 2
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
            cur[f.group(1)] = re.sub("\x1e(32|64)", "", f.group(2))
    out.append(cur)
    return [r for r in out if r]


def query_values(text):
    """name -> (type, data) from reg.exe query's output of one key."""
    out = {}
    for line in text.splitlines():
        m = re.match(r"^    (.*?)    (REG_[A-Z_]+)    ?(.*)$", line)
        if m:
            name = "" if m.group(1) == "(Default)" else m.group(1)
            out[name] = (m.group(2), m.group(3))
    return out


def as_dword(text):
    text = text.strip()
    v = int(text[1:], 16) if text.startswith("$") else int(text, 0)
    return v & 0xFFFFFFFF


def judge(kind, script, values):
    bad = 0
    recs = [r for r in records(script, "REGISTRY") if r.get("Key", "").endswith(KEY_TAIL)]
    taken = TAKEN[kind]
    for name, (rtype, data) in sorted(values.items()):
        mine = [r for r in recs if r.get("Name", "") == name]
        if rtype not in taken:
            if mine:
                bad += 1
                print("%s: %r (%s) must not be imported: %r" % (kind, name, rtype, mine))
            continue
        if len(mine) != 1:
            bad += 1
            print("%s: %r (%s): %d records" % (kind, name, rtype, len(mine)))
            continue
        r = mine[0]
        want = taken[rtype]
        got = r.get("Data", "")
        if r.get("Type") != want:
            ok = False
        elif want == "INTEGER":
            ok = as_dword(got) == int(data, 16)
        elif want == "BINARY":
            ok = got.upper() == data.upper()
        else:
            ok = got == data
        if not ok:
            bad += 1
            print("%s: %r (%s %r) recorded as %r" % (kind, name, rtype, data, r))
        else:
            print("%s: %r (%s) ok" % (kind, name, rtype))
    names = set(values)
    for r in recs:
        if r.get("Name", "") not in names:
            bad += 1
            print("%s: record of no value: %r" % (kind, r))
    return bad


def main():
    wine, exe, folder = sys.argv[1:4]
    env = dict(os.environ, ZUD_REG_JUDGE_DIR=folder)
    cmd = ([wine] if wine else []) + [exe, "--gtest_filter=" + CASE]
    # The output goes to a file: Wine's helper processes may keep a pipe
    # open long after the test program ended.
    os.makedirs(folder, exist_ok=True)
    log_path = os.path.join(os.path.dirname(os.path.abspath(folder)), "reg_judge_case.log")
    with open(log_path, "wb") as log:
        r = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT, env=env,
                           cwd=os.path.dirname(exe))
    if r.returncode != 0:
        sys.stdout.buffer.write(open(log_path, "rb").read()[-4000:])
        print("the import case failed")
        return 1
    raw = open(os.path.join(folder, "query.txt"), "rb").read()
    text = raw.decode("utf-16") if raw[:2] == b"\xff\xfe" else raw.decode("latin-1")
    values = query_values(text)
    if len(values) < 9:
        print("reg.exe query gave %d values: %r" % (len(values), text))
        return 1
    bad = 0
    for kind in ("fromfile", "live"):
        script = script_of(open(os.path.join(folder, kind + ".exe"), "rb").read())
        if script is None:
            print("%s: no [SETUPINFO] block at the end of the output" % kind)
            bad += 1
            continue
        bad += judge(kind, script, values)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
