#!/usr/bin/env python3
"""The edit of a gallery file's notes and thumbnail, judged outside.

  gallery_edit_check.py <wine> <controls_test.exe> <judge_project_file.py> <file>

Runs the edit test case, which names the visual-properties file it edited
<file> (the file before the edit <file>.before, the new thumbnail
<file>.thumb, the edited exported text <file>.rtq), then has the project-file
judge list both containers: the notes block reads the new notes, the
thumbnail block inflates to the new picture's size, and every other block
keeps its place and length. The text's INFOS thumbnail inflates as well.
Needs the prefix of scripts/test.sh (WINEPREFIX).
"""
import os
import subprocess
import sys


def judge(judge_py, *args):
    return subprocess.run([sys.executable, judge_py] + list(args), stdout=subprocess.PIPE,
                          check=True).stdout.decode("latin-1")


def main():
    wine, exe, judge_py, path = sys.argv[1:5]
    for suffix in ("", ".before", ".thumb", ".rtq"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    env = dict(os.environ, ZUD_GALLERY_EDIT_FILE=path)
    r = subprocess.run([wine, exe, "--gtest_filter=GalleryTest.EditFileInfo*"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    if r.returncode != 0:
        sys.stdout.buffer.write(r.stdout)
        print("the edit case failed")
        return 1
    failures = []
    before = judge(judge_py, path + ".before").splitlines()
    after = judge(judge_py, path).splitlines()
    edited = ("THEMENOTES", "THEMETHUMBNAIL")
    keep = lambda lines: [l for l in lines if l.split(" ")[0] not in edited]
    if keep(before) != keep(after):
        failures.append("other blocks changed:\n%s\n---\n%s" % (before, after))
    notes = judge(judge_py, "--block", "THEMENOTES", path)
    if notes != "edited before":
        failures.append("THEMENOTES reads %r" % notes)
    thumb_size = os.path.getsize(path + ".thumb")
    lines = [l for l in after if l.startswith("THEMETHUMBNAIL ")]
    if len(lines) != 1 or not lines[0].endswith(" z%d" % thumb_size):
        failures.append("THEMETHUMBNAIL: %r, want z%d" % (lines, thumb_size))
    text = judge(judge_py, "--text", path + ".rtq")
    if ("thumbnail %d" % thumb_size) not in text:
        failures.append("text thumbnail: %r" % text)
    for f in failures:
        print(f)
    if not failures:
        print("notes, thumbnail and the other blocks judged as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
