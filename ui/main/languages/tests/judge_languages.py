#!/usr/bin/env python3
"""Outside judge of a project saved after a change of the default language.

Reads the container with the project file judge, then checks the LANGS
block (catalogue and project languages) and the installer texts: German is
the default, English and French remain, Italian was removed with its texts,
and the titles swapped between the plain and the "^EN" key.
Usage: judge_languages.py JUDGE_PROJECT_FILE_PY SAVED_PROJECT
"""
import importlib.util
import sys


def main():
    spec = importlib.util.spec_from_file_location("judge", sys.argv[1])
    judge = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(judge)
    data = open(sys.argv[2], "rb").read()
    found = {}
    for name, payload in judge.blocks(data):
        out = judge.inflated(payload)
        found[name] = out if out is not None else payload
    langs = found["LANGS"]
    assert b"Default (German)" in langs, "default row"
    for needed in (b"English", b"French", b"EN", b"FR"):
        assert needed in langs, needed
    text = b"".join(v for k, v in found.items() if k.startswith("INFO"))
    assert b"Title=Entfernen" in text, "German title under the plain key"
    assert b"Title^EN=Removal" in text, "English title under its code"
    assert b"Title^IT" not in text, "removed language's texts gone"
    print("languages judged")


if __name__ == "__main__":
    main()
