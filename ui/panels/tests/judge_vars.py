#!/usr/bin/env python3
"""Outside judge of the variable panels (none of the builder's code): the
panels' test edits a new variable of every kind through its panel and
builds the project headless under Wine; this script reads the output on
its own: the block list behind the image, the script block "[SETUPINFO]"
(last) and the deflated variables block "#VCM#", where each variable must
be defined with the values typed into its panel. The URL password is in
the package (the installer needs it) but in no message of the build. Then
the runtime stand-in must accept the package.

usage: judge_vars.py <panels_test.exe> <work folder>"""
import os
import shutil
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "runtime", "tests"))
from check_data_file import Image, blocks, fail  # noqa: E402

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
TEST, WORK = sys.argv[1], os.path.abspath(sys.argv[2])

# Name -> pieces its definition must hold ("\x05" between fields).
EXPECTED = {
    "JV_GEN": [".:=JV_GEN_DST."],
    "JV_COND": ["=?@", ".:=JV_COND_DST.", "\x0eJC1\x0fJV1\x0eJC2\x0fJV2\x0e"],
    "JV_EXPR": [".:=JV_EXPR_DST."],
    "JV_INI": [".IE.", "Name:C:\\jini.ini", "Sec:JSEC", "Key:JKEY", "KeyIx:3"],
    "JV_FILE": [".SF.", "Name:C:\\jfile.txt"],
    "JV_REG": [".RE.", "Key:HKLM\\Software\\JREG", "Name:JREGVAL", "Type:INTEGER"],
    "JV_RES": [".RSRC.", "FileName:C:\\jres.dll", "Name:JRESNAME", "NameId:$0000004D",
               "TypeId:$00000002", "Lng:$0000000F", "SubLng:$00000002"],
    "JV_URL": [".URL.", "Name:http://j.example/value.txt", "User:juser", "Password:jpass"],
    "JV_CAB": [".CAB.", "Name:jincab.txt", "Source:JCABSOURCE"],
}


def win(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(args, env):
    """Wine's loader sometimes trips glibc's exit-time check (exit 127)
    after the program finished: such a run is made once more."""
    for _ in range(2):
        r = subprocess.run([WINE] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        out = r.stdout.decode("latin-1", "replace")
        if r.returncode != 127 or "Inconsistency detected by ld.so" not in out:
            return r.returncode, out
    return r.returncode, out


def own_list(b):
    img = Image("setup.exe", b)
    end = max(ptr + raw for va, size, ptr, raw in img.sections)
    for n in range(1, 5):
        if end + n <= len(b) and b[end + n - 1] == n and b[end + n:end + n + 4] == b[end + n + 4:end + n + 8]:
            return blocks(b[end + n + 8:])
    fail("no tail marker at the image's end")


def variables(text):
    out, section = {}, None
    for line in text.split("\r\n"):
        if line.startswith("["):
            section = line
        elif section == "[VARIABLES]" and "=" in line:
            name, value = line.split("=", 1)
            out[name] = value
    return out


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    env = dict(os.environ, WINEDEBUG="-all", ZUD_VARS_JUDGE_DIR=win(WORK))
    rc, out = run_wine([TEST, "--gtest_filter=VarsPanelBuild.*"], env)
    if rc != 0:
        fail("the panels' build test gave %d\n%s" % (rc, out[-4000:]))
    data = open(os.path.join(WORK, "setup.exe"), "rb").read()
    lst = own_list(data)
    names = [n for n, d in lst]
    if names[-1] != "[SETUPINFO]":
        fail("the script is not the last block: %r" % names[-3:])
    script = dict(lst)["[SETUPINFO]"].decode("latin-1")
    vcm = zlib.decompress(dict(lst)["#VCM#"]).decode("latin-1")
    defs = variables(vcm)
    for name, pieces in EXPECTED.items():
        if name not in defs:
            fail("variable %s is not defined" % name)
        for p in pieces:
            if p not in defs[name]:
                fail("%s=%r lacks %r" % (name, defs[name], p))
    # The per-language values live in the script's text sections.
    for text in ("JGENVALUE", "JEXPRTEXT"):
        if text not in script:
            fail("the script lacks the typed value %r" % text)
    # The password only where the installer reads it.
    for own in ("messages.txt", "build.log"):
        if b"jpass" in open(os.path.join(WORK, own), "rb").read():
            fail("the password shows in " + own)
    report = os.path.join(WORK, "report.txt")
    rc, out = run_wine([os.path.join(WORK, "setup.exe"), "/REPORT=" + win(report)],
                       dict(os.environ, WINEDEBUG="-all"))
    text = open(report, "rb").read().decode("latin-1") if os.path.exists(report) else ""
    if rc != 0 or "MISMATCH" in text:
        fail("the runtime stand-in refused the package (exit %d)\n%s" % (rc, text))
    print("variables judge: %d definitions as typed, stand-in accepted" % len(EXPECTED))


if __name__ == "__main__":
    main()
