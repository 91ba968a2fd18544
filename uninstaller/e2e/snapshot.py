#!/usr/bin/env python3
"""Snapshots of a Wine prefix for the uninstaller's end-to-end scenarios.

  snapshot.py files <drive_c> <out.json>        path, size and hash of every entry
  snapshot.py diff <a.json> <b.json> [skip...]  lists differences, exit 1 when any
  snapshot.py regdiff <a.reg> <b.reg>           compares two reg exports
"""
import hashlib, json, os, sys


def files(root, out):
    snap = {}
    for dirpath, dirnames, filenames in os.walk(root, followlinks=False):
        rel = os.path.relpath(dirpath, root).replace(os.sep, "\\").lower()
        snap[rel + "\\"] = "dir"
        for n in filenames:
            p = os.path.join(dirpath, n)
            key = (rel + "\\" + n).lower()
            if os.path.islink(p):
                snap[key] = "link:" + os.readlink(p)
                continue
            with open(p, "rb") as f:
                data = f.read()
            snap[key] = "%d:%s" % (len(data), hashlib.sha1(data).hexdigest())
    with open(out, "w") as f:
        json.dump(snap, f, indent=0, sort_keys=True)


def diff(a, b, skip):
    with open(a) as f:
        sa = json.load(f)
    with open(b) as f:
        sb = json.load(f)
    bad = []
    for k in sorted(set(sa) | set(sb)):
        if any(k.startswith(s.lower()) for s in skip):
            continue
        if sa.get(k) != sb.get(k):
            bad.append("%s: %s -> %s" % (k, sa.get(k), sb.get(k)))
    for line in bad:
        print("  " + line)
    return 1 if bad else 0


def regdiff(a, b):
    def load(p):
        with open(p, "rb") as f:
            data = f.read()
        text = data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("latin-1")
        return [l for l in text.replace("\r\n", "\n").split("\n") if l.strip()]
    la, lb = load(a), load(b)
    if la == lb:
        return 0
    import difflib
    for l in difflib.unified_diff(la, lb, lineterm="", n=1):
        print("  " + l)
    return 1


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "files":
        files(sys.argv[2], sys.argv[3])
    elif cmd == "diff":
        sys.exit(diff(sys.argv[2], sys.argv[3], sys.argv[4:]))
    elif cmd == "regdiff":
        sys.exit(regdiff(sys.argv[2], sys.argv[3]))
