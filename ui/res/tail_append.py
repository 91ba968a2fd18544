#!/usr/bin/env python3
"""Appends named blocks to a program file behind a tail marker.

  tail_append.py <program> <name>=<file> ...
  tail_append.py --check <program> <name>   exit 1 unless the block is there
                                            and inflates

Each file is stored zlib-compressed as one block of the program's tail
container, the list the program reads back through its tail marker: the
marker (a pad of 1 to 4 bytes whose last byte is its length, so that the
list starts at a multiple of 4, then the magic word twice), then blocks of
{u32 name length, name, u32 data length, data} closed by a zero word, all
little-endian. A container the program already carries is replaced, so the
step may run twice on the same file.
"""
import struct
import sys
import zlib

MAGIC = b"KERO"


def marker_list_start(data):
    """Offset of the list behind the first complete marker, or -1."""
    i = data.find(MAGIC + MAGIC)
    while i >= 0:
        if i % 4 == 0 and i >= 4 and 1 <= data[i - 1] <= 4:
            return i + 8
        i = data.find(MAGIC + MAGIC, i + 1)
    return -1


def find_block(data, wanted):
    """The inflated data of block wanted behind the marker, or None."""
    pos = marker_list_start(data)
    if pos < 0:
        return None
    while pos + 4 <= len(data):
        (n,) = struct.unpack_from("<I", data, pos)
        if n == 0 or pos + 8 + n > len(data):
            return None
        name = data[pos + 4 : pos + 4 + n]
        (d,) = struct.unpack_from("<I", data, pos + 4 + n)
        body = data[pos + 8 + n : pos + 8 + n + d]
        if len(body) != d:
            return None
        if name == wanted:
            try:
                return zlib.decompress(body)
            except zlib.error:
                return None
        pos += 8 + n + d
    return None


def main():
    if sys.argv[1] == "--check":
        with open(sys.argv[2], "rb") as f:
            found = find_block(f.read(), sys.argv[3].encode("latin-1"))
        if not found:
            sys.exit("%s: no block %s" % (sys.argv[2], sys.argv[3]))
        print("%s: block %s, %d bytes" % (sys.argv[2], sys.argv[3], len(found)))
        return
    program = sys.argv[1]
    blocks = []
    for arg in sys.argv[2:]:
        name, _, path = arg.partition("=")
        if not name or not path:
            sys.exit("tail_append.py: expected <name>=<file>, got %r" % arg)
        with open(path, "rb") as f:
            blocks.append((name.encode("latin-1"), zlib.compress(f.read(), 9)))
    with open(program, "rb") as f:
        data = f.read()
    start = marker_list_start(data)
    if start >= 0:
        data = data[: start - 8 - data[start - 9]]
    pad = 4 - len(data) % 4
    out = bytearray(data)
    out += b"\0" * (pad - 1) + bytes([pad]) + MAGIC + MAGIC
    for name, packed in blocks:
        out += struct.pack("<I", len(name)) + name + struct.pack("<I", len(packed)) + packed
    out += struct.pack("<I", 0)
    with open(program, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
