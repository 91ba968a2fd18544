#!/usr/bin/env python3
"""RTF written by the rich-text field, judged by unrtf.

  rich_rtf_check.py <wine> <controls_test.exe> <unrtf> <folder>

Runs the test case that stores a text through the field and writes it, and
a structure page of language names holding braces and backslashes, into
<folder> (named to it in ZUD_RICH_RTF_OUT); then reads both with unrtf and
looks for the texts. Needs the prefix of scripts/test.sh (WINEPREFIX).
"""
import os
import subprocess
import sys

CASE = "RichEditFieldTest.StoredRtfReadsBackInARawRichEditAndUnrtf"
EXPECTED = {
    "rich_field_out.rtf": ["Read: Licence terms"],
    "rich_structure_page.rtf": ["Included languages :", "Odd {Lang} (odd)", "Back\\slash (bs)",
                                "}{\\par"],
}


def main():
    wine, exe, unrtf, folder = sys.argv[1:5]
    for name in EXPECTED:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, ZUD_RICH_RTF_OUT=folder)
    r = subprocess.run([wine, exe, "--gtest_filter=" + CASE], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, env=env)
    if r.returncode != 0:
        sys.stdout.buffer.write(r.stdout)
        print("the writing case failed")
        return 1
    status = 0
    for name, wanted in EXPECTED.items():
        text = subprocess.run([unrtf, "--text", os.path.join(folder, name)], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=True).stdout.decode("latin-1")
        lines = [l.rstrip("\r") for l in text.splitlines()]
        for w in wanted:
            if w not in lines:
                print("%s: %r not among unrtf's lines %r" % (name, w, lines))
                status = 1
    if status == 0:
        print("unrtf reads the field's text and the escaped names")
    return status


if __name__ == "__main__":
    sys.exit(main())
