#!/usr/bin/env python3
"""Judges the help cabinets of the Init folder from outside: cabextract
tests each cabinet and gives its one entry, the project-file judge's block
reader walks the store (terminator exactly at the end), and the chapters
the builder asks for are there with their names.
Usage: help_files_check.py <Init folder> <judge_project_file.py>
"""
import importlib.util
import subprocess
import sys

init, judge_path = sys.argv[1], sys.argv[2]
spec = importlib.util.spec_from_file_location("judge", judge_path)
judge = importlib.util.module_from_spec(spec)
spec.loader.exec_module(judge)

PAGES = ("TYPESGROUPS FOLDERSFILES FOLDERSFILESTEMP FOLDERSLINKS FOLDERSREGS VARGENERAL "
         "VAREXPRESSION VARCONDITIONAL VARFILES VARREGISTRY VARINIS VARURL VARRESOURCES VARCAB "
         "SPECIALSYSCHNGS ITEMS_FILES ITEMS_TEMPFILES ITEMS_LINKS ITEMS_REGS ITEMS_INIS "
         "ITEMS_EXECS").split()
SECT = "\xa7"


def entry(name, want):
    path = "%s/%s" % (init, name)
    subprocess.run(["cabextract", "-t", "-q", path], check=True, capture_output=True)
    listing = subprocess.run(["cabextract", "-l", path], check=True, capture_output=True,
                             text=True).stdout
    names = [l.split("|")[-1].strip() for l in listing.splitlines() if l.count("|") == 2]
    names = [n for n in names if n and n not in ("Name", "File name")]
    assert names == [want], (name, names)
    data = subprocess.run(["cabextract", "-p", "-F", want, path], check=True,
                          capture_output=True).stdout
    return dict((k.upper(), v) for k, v in judge.blocks(data))


text = entry("HLPHTM.ifn", "TEXT")
for key in ["C_INTRODUCTION"] + PAGES:
    assert text.get(key), "chapter %s has no text" % key
    assert text.get(key + SECT), "chapter %s has no name" % key
    assert (SECT + key) in text, "chapter %s has no search text" % key
    assert text[key].startswith(b"{\\rtf"), key
assert b"#.HLPIMG_BTNEXT.#" in text["C_INTRODUCTION"]
assert text["#HELPTABS"], "no tabs"
for tab in text["#HELPTABS"].decode("latin-1").split(";"):
    tree = text.get("#HELPTREE_" + tab.split("*")[0].upper())
    assert tree, "tab %s has no tree" % tab
    for line in tree.decode("latin-1").split("\r\n"):
        assert len(line.split(";")) == 5, line
names = entry("IMPNMS.ifn", "TEXT")
assert names.get("UNKNOWNMODULE" + SECT), "no UNKNOWNMODULE"
entry("HLPHIM.ifn", "IMAGES")
print("help files: %d blocks, %d imported names" % (len(text), len(names)))
