#!/usr/bin/env python3
"""Outside judge of the uninstaller layout test's log.

The log is the builder's template with the project's uninstaller texts in
the test language (German) written into UNINSTALLCMD: every key the
uninstaller reads is there, each a one-line value (line breaks as "|n",
"|" and control bytes as "|#" and the code), and the template's own keys
that the builder does not copy keep their values. A copied key the project
has no text for is written empty (and so may be absent).
Usage: judge_uninstaller_log.py LOG
"""
import re
import sys

COPIED = ["Title", "PAGE1", "PAGE2", "PAGE3", "DLGCANCEL", "DLGSTART", "DLGDLLREMOVE",
          "DLGERRREMOVE", "DLGERRREMOVEREG", "DLGENDOK", "DLGENDOKNC", "DLGENDERRORNC",
          "UNBTNYES", "UNBTNNO", "UNBTNOK", "UNBTNDLGCANC", "UNBTNSKIP", "UNBTNNEXT",
          "UNBTNPREV", "UNBTNSTART", "UNBTNCANC", "UNBTNSELALL", "UNBTNAUTO", "UNBTNCUSTOM",
          "CustomUninstall", "UNPRGFILES", "UNPRGLINKS", "UNPRGREGISTRY", "UNPRGINIENTRIES",
          "VPS_FormFont"]
KEPT = ["UNPRGINIT", "SUBEXTS", "DLGREBOOT", "CustomGroups"]


def main():
    data = open(sys.argv[1], "rb").read().decode("latin-1")
    m = re.search(r"^\[UNINSTALLCMD\]\r\n(.*?)(?=^\[|\Z)", data, re.M | re.S)
    assert m, "no UNINSTALLCMD section"
    keys = {}
    for line in m.group(1).split("\r\n"):
        assert not line.lstrip().startswith('"'), "continuation line: " + line
        if "=" in line:
            k, v = line.split("=", 1)
            assert k not in keys, "key twice: " + k
            keys[k] = v
    # A copied key the project leaves empty may be gone; the others are there.
    for k in KEPT + [k for k in COPIED if k not in ("CustomUninstall", "VPS_FormFont")]:
        assert k in keys, "missing " + k
    assert keys["Title"] == "Entfernen", keys["Title"]
    assert keys["UNBTNYES"] == "&Ja", keys["UNBTNYES"]
    for k in KEPT:
        assert keys[k], "template value lost: " + k
    for k, v in keys.items():
        assert not any(ord(c) < 0x20 for c in v), "control byte in " + k
    print("uninstaller log judged")


if __name__ == "__main__":
    main()
