#!/usr/bin/env python3
"""Outside reader of project, theme and groups files and of exported texts.

Lists the named blocks of a container in file order: for each, its name,
its length, its decimal value when it holds only digits, and the length of
its inflated form when it is one whole zlib stream (Python's zlib judges
it). With --block NAME it writes that block's text instead (inflated when
it is a whole zlib stream). For an exported text (--text) it inflates
INFOS TEXTTHUMBNAIL.
Standard library only.
"""
import re
import struct
import sys
import zlib


def blocks(data):
    pos = 0
    while True:
        if pos + 4 > len(data):
            raise ValueError("no terminator")
        (n,) = struct.unpack_from("<I", data, pos)
        pos += 4
        if n == 0:
            if pos != len(data):
                raise ValueError("bytes behind the terminator")
            return
        name = data[pos:pos + n].decode("latin-1")
        pos += n
        (d,) = struct.unpack_from("<I", data, pos)
        pos += 4
        if pos + d > len(data):
            raise ValueError("block %s runs past the end" % name)
        yield name, data[pos:pos + d]
        pos += d


def inflated(value):
    try:
        z = zlib.decompressobj()
        out = z.decompress(value)
        if z.eof and not z.unused_data:
            return out
    except zlib.error:
        pass
    return None


def judge_container(path):
    data = open(path, "rb").read()
    for name, value in blocks(data):
        line = "%s %d" % (name, len(value))
        if re.fullmatch(rb"[0-9]+", value):
            line += " =%d" % int(value)
        out = inflated(value)
        if out is not None:
            line += " z%d" % len(out)
        print(line)


def dump_block(path, want):
    data = open(path, "rb").read()
    for name, value in blocks(data):
        if name == want:
            out = inflated(value)
            sys.stdout.buffer.write(out if out is not None else value)
            return
    raise SystemExit("no block %s" % want)


def judge_text(path):
    text = open(path, "rb").read().decode("latin-1")
    m = re.search(r"^\[INFOS\]\r\n(.*?)(?=^\[|\Z)", text, re.M | re.S)
    section = m.group(1) if m else ""
    t = re.search(r"^TEXTTHUMBNAIL=(.*?)(?=^[^\"\r\n][^=\r\n]*=|\Z)", section, re.M | re.S)
    if not t:
        print("no thumbnail")
        return
    lines = t.group(1).split("\r\n")
    widths = [len(l.lstrip('"')) for l in lines if l]
    digits = "".join(l.lstrip('"') for l in lines)
    print("lines " + " ".join(str(w) for w in widths))
    print("thumbnail %d" % len(zlib.decompress(bytes.fromhex(digits))))


if __name__ == "__main__":
    if sys.argv[1] == "--text":
        judge_text(sys.argv[2])
    elif sys.argv[1] == "--block":
        dump_block(sys.argv[3], sys.argv[2])
    else:
        judge_container(sys.argv[1])
