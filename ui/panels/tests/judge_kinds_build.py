#!/usr/bin/env python3
"""Outside judge of the kind panels (none of the builder's code): runs the
panels' build test under Wine, which edits a project through the INI-entry,
special-change, folder and group panels and builds it; then reads the
"[SETUPINFO]" block of the output and finds each edited record with the
typed values, and lets the runtime stand-in (the output itself) check the
package.

usage: judge_kinds_build.py <panels_test.exe> <work folder>"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "runtime", "tests"))
from check_data_file import Image, blocks, fail  # noqa: E402

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
ENV = dict(os.environ, WINEDEBUG="-all")


def win(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(args, cwd=None):
    # Wine's loader may trip glibc's exit-time check after the program
    # ended (exit 127): that run is made once more.
    for _ in range(2):
        r = subprocess.run([WINE] + args, env=ENV, cwd=cwd, stderr=subprocess.PIPE,
                           stdout=subprocess.PIPE)
        err = r.stderr.decode("latin-1", "replace")
        if r.returncode != 127 or "Inconsistency detected by ld.so" not in err:
            break
    return r.returncode, r.stdout.decode("latin-1", "replace") + err


def own_list(b):
    """The block list behind the marker that starts where the image ends."""
    img = Image("output", b)
    end = max(ptr + raw for va, size, ptr, raw in img.sections)
    for n in range(1, 5):
        if end + n <= len(b) and b[end + n - 1] == n and \
                b[end + n:end + n + 4] == b[end + n + 4:end + n + 8]:
            return blocks(b[end + n + 8:])
    fail("no tail marker at the image's end")


def sections(text):
    """Section name -> list of (key, value) lines, continuation lines kept."""
    out, cur = {}, None
    for line in text.split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            cur = out.setdefault(line[1:-1], [])
        elif cur is not None and line:
            cur.append(line)
    return out


def records(lines):
    """The records of a section's "List" key: a record is the run of
    'field="value"' lines up to the next line starting with a quote
    (the list's record separator)."""
    recs, cur = [], {}
    for i, line in enumerate(lines):
        if i == 0:
            if not line.startswith("List="):
                return []
            line = line[5:]
        elif line.startswith('""'):
            recs.append(cur)
            cur = {}
            line = line[1:]
        if line.startswith('"'):
            line = line[1:]
        if "=" in line:
            k, v = line.split("=", 1)
            cur[k] = v[1:-1] if v.startswith('"') and v.endswith('"') else v
    if cur:
        recs.append(cur)
    return recs


def find(recs, what, **want):
    for r in recs:
        if all(r.get(k) == v for k, v in want.items()):
            return r
    fail("no %s record with %r among %d" % (what, want, len(recs)))


def main():
    test_exe, work = sys.argv[1], sys.argv[2]
    folder = os.path.join(os.path.dirname(os.path.abspath(test_exe)), "kinds_build")
    rc, out = run_wine([test_exe, "--gtest_filter=KindPanelTest.ProjectEditedThroughThePanelsBuilds"],
                       cwd=os.path.dirname(os.path.abspath(test_exe)))
    if rc != 0:
        fail("the panels' build test failed (%d)\n%s" % (rc, out[-4000:]))
    b = open(os.path.join(folder, "exeadd.exe"), "rb").read()
    lst = own_list(b)
    names = [n for n, d in lst]
    if "[SETUPINFO]" not in names:
        fail("no [SETUPINFO] block: %r" % names)
    script = dict(lst)["[SETUPINFO]"].decode("latin-1")
    sec = sections(script)

    ini = records(sec.get("INIFILE_ENTRIES", []))
    r = find(ini, "INI entry", Sec="JudgedSec", Key="JudgedKey")
    if r.get("WriteMode") != "$00000050":
        fail("INI write mode %r, typed case-sensitive and replace-last ($00000050)" %
             r.get("WriteMode"))

    reg = records(sec.get("REGISTRY", []))
    find(reg, "environment variable", Name="JUDGEVAR")
    keys = [x.get("Key", "") for x in reg]
    if not any(k.startswith("HKEY_CLASSES_ROOT\\.jdg") for k in keys):
        fail("no file-type key of the typed extension .jdg: %r" % keys)
    if not any("\\Shell\\judgeverb" in k for k in keys):
        fail("no key of the typed verb judgeverb")
    if any(k.startswith("HKEY_CLASSES_ROOT\\.fix") for k in keys):
        fail("the old extension .fix is still registered")

    files = records(sec.get("FILES", []))
    judged = [x for x in files if x.get("Name", "").endswith("\\Judged")]
    if not judged:
        fail("the folder set to 'Install always' has no record")
    for r in judged:
        if r.get("InstMode") != "$00000103":
            fail("folder record InstMode %r" % r.get("InstMode"))

    groups = dict(line.split("=", 1) for line in sec.get("FILES_GROUPS", []) if "=" in line)
    cap = [v for k, v in groups.items() if k.startswith("CPTN\x14Extras")]
    lst_ = [v for k, v in groups.items() if k.startswith("LIST\x14Extras")]
    if "Judged extras" not in cap or "Judged notes" not in lst_:
        fail("group texts: caption %r, list notes %r" % (cap, lst_))

    # The runtime stand-in: the output checks its own package.
    report = os.path.join(folder, "report.txt")
    if os.path.exists(report):
        os.remove(report)
    rc, out = run_wine([os.path.join(folder, "exeadd.exe"), "/REPORT=" + win(report)])
    text = open(report, "rb").read().decode("latin-1") if os.path.exists(report) else ""
    if rc != 0 or "MISMATCH" in text:
        fail("stand-in exit %d\n%s\n%s" % (rc, text, out[-2000:]))
    if "FILE OK" not in text or " mismatch=0 " not in text:
        fail("the stand-in found no file or a mismatch\n%s" % text)
    print("OK: the kind panels' edits reached the setup script; the package checks")


if __name__ == "__main__":
    main()
