#!/usr/bin/env python3
"""Outside judge of a build's output (none of the builder's code): the
program image, the tail marker that starts where the image ends, the block
list behind it (every compressed block inflates with zlib, no name twice,
the script last), the image checksum, the icon and the manifest.

usage: check_output.py <output> <icon file or -> <per-user 0|1>"""
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "runtime", "tests"))
from check_data_file import Image, blocks, fail  # noqa: E402

PLAIN = {"[SETUPINFO]", "#FILESZS#", "#FILETMPSZS#", "\x01CSIDL", "\x01CNSTT"}


def main():
    path, icon_path, per_user = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
    b = open(path, "rb").read()
    img = Image(os.path.basename(path), b)
    end = max(ptr + raw for va, size, ptr, raw in img.sections)
    pad = b[end + 3] if end + 4 <= len(b) else 0
    # The pad (1 to 4 bytes, its last byte its length) then the magic twice.
    found = None
    for n in range(1, 5):
        if end + n <= len(b) and b[end + n - 1] == n and b[end + n:end + n + 4] == b[end + n + 4:end + n + 8]:
            found = end + n + 8
            break
    if found is None:
        fail("no tail marker at the image's end (%d)" % end)
    del pad
    names = []
    for name, data in blocks(b[found:]):
        if name in names:
            fail("block %r twice" % name)
        names.append(name)
        if name not in PLAIN:
            try:
                zlib.decompress(data)
            except zlib.error as e:
                fail("block %r does not inflate: %s" % (name, e))
    if not names or names[-1] != "[SETUPINFO]":
        fail("the script is not the last block: %r" % names[-3:])
    # Checksum: CRC-32 of the file with the optional header counted as zeros.
    pe = struct.unpack_from("<I", b, 60)[0]
    opt = pe + 24
    stored = struct.unpack_from("<I", b, opt + 64)[0]
    zeroed = b[:opt] + bytes(img.optsize) + b[opt + img.optsize:]
    if zlib.crc32(zeroed) & 0xFFFFFFFF != stored:
        fail("image checksum %08x, file gives %08x" % (stored, zlib.crc32(zeroed) & 0xFFFFFFFF))
    res = img.resources()
    icon = res.get((3, 1))
    if not icon:
        fail("no icon 1")
    if icon_path != "-" and icon[0][1] != open(icon_path, "rb").read():
        fail("icon 1 is not the project's icon")
    man = res.get((24, 1))[0][1]
    ET.fromstring(man.rstrip(b" \0"))
    level = b'"highestAvailable"' if per_user else b'"requireAdministrator"'
    if level not in man:
        fail("manifest level is not %s" % level.decode())
    print("OK %d blocks: %s" % (len(names), ", ".join(n.encode("unicode_escape").decode() for n in names)))


if __name__ == "__main__":
    main()
