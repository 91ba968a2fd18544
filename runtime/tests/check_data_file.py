#!/usr/bin/env python3
"""Judges a data file with none of our code: walks its block list, inflates
every block with Python's zlib, compares it with the image it was packed
from and checks each image's headers and the resources the build patches.

  check_data_file.py <ZUD_Data.ifd> <i386|amd64> MZs=<image> MZm=<image> MZu=<image>
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def blocks(data):
    at, out = 0, []
    while True:
        if at + 4 > len(data):
            fail("block list not closed by a zero word")
        (n,) = struct.unpack_from("<I", data, at)
        if n == 0:
            if at + 4 != len(data):
                fail("bytes behind the list's end")
            return out
        name = data[at + 4:at + 4 + n]
        (d,) = struct.unpack_from("<I", data, at + 4 + n)
        start = at + 8 + n
        if start + d > len(data):
            fail("block %r runs past the file" % name)
        out.append((name.decode("latin-1"), data[start:start + d]))
        at = start + d


class Image:
    def __init__(self, name, b):
        self.name, self.b = name, b
        if b[:2] != b"MZ":
            fail(name + ": no MZ header")
        pe = struct.unpack_from("<I", b, 60)[0]
        if b[pe:pe + 4] != b"PE\0\0":
            fail(name + ": no PE header")
        self.machine, nsec = struct.unpack_from("<HH", b, pe + 4)
        self.optsize, self.chars = struct.unpack_from("<HH", b, pe + 20)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", b, opt)[0]
        self.subsystem = struct.unpack_from("<H", b, opt + 68)[0]
        dd = opt + (112 if self.magic == 0x20B else 96)
        self.rsrc_rva = struct.unpack_from("<I", b, dd + 2 * 8)[0]
        self.pdata_rva, self.pdata_size = struct.unpack_from("<II", b, dd + 3 * 8)
        self.sections = []
        self.code = []
        for i in range(nsec):
            s = opt + self.optsize + 40 * i
            vsize, va, raw, ptr = struct.unpack_from("<IIII", b, s + 8)
            self.sections.append((va, max(vsize, raw), ptr, raw))
            if struct.unpack_from("<I", b, s + 36)[0] & 0x20000000:  # executable
                self.code.append((va, va + vsize))

    def off(self, rva):
        for va, size, ptr, raw in self.sections:
            if va <= rva < va + size:
                return ptr + rva - va
        fail("%s: RVA %x outside every section" % (self.name, rva))

    def resources(self):
        """{(type, id): [(lang, bytes)]} for numeric types and ids."""
        base = self.off(self.rsrc_rva)
        found = {}

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.b, base + at + 12)
            for k in range(named + ids):
                yield struct.unpack_from("<II", self.b, base + at + 16 + 8 * k)

        for tid, tptr in entries(0):
            for nid, nptr in entries(tptr & 0x7FFFFFFF):
                for lid, lptr in entries(nptr & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", self.b, base + lptr)
                    o = self.off(rva)
                    found.setdefault((tid, nid), []).append((lid, self.b[o:o + size]))
        return found


def check_function_table(name, img):
    """The x86-64 unwind table that every exception walks: sorted, no two
    ranges overlapping, each range inside code, its unwind data inside the
    image. Entries of functions the linker dropped are empty ranges at 0."""
    if img.pdata_size % 12:
        fail("%s: function table of %d bytes" % (name, img.pdata_size))
    at = img.off(img.pdata_rva)
    end = max(va + size for va, size, ptr, raw in img.sections)
    last = 0
    for k in range(img.pdata_size // 12):
        begin, stop, unwind = struct.unpack_from("<III", img.b, at + 12 * k)
        if begin == stop == 0:
            if last:
                fail("%s: empty function entry behind a real one" % name)
            continue
        if begin < last or stop <= begin:
            fail("%s: function table out of order at entry %d" % (name, k))
        if not any(lo <= begin and stop <= hi for lo, hi in img.code):
            fail("%s: function %x-%x outside the code" % (name, begin, stop))
        if not 0 < unwind < end:
            fail("%s: unwind data of %x outside the image" % (name, begin))
        last = stop


def check_image(name, img, machine):
    x64 = machine == "amd64"
    if img.machine != (0x8664 if x64 else 0x14C):
        fail("%s: machine %x" % (name, img.machine))
    if img.optsize != (240 if x64 else 224) or img.magic != (0x20B if x64 else 0x10B):
        fail("%s: optional header %d bytes, magic %x" % (name, img.optsize, img.magic))
    if img.subsystem != 2:
        fail("%s: not a GUI program (subsystem %d)" % (name, img.subsystem))
    if x64:
        check_function_table(name, img)
    if name not in ("MZs", "MZm"):
        return
    res = img.resources()
    icon = res.get((RT_ICON, 1))
    if not icon or len(icon[0][1]) != 744:
        fail("%s: RT_ICON 1 is not 744 bytes" % name)
    hdr = struct.unpack_from("<IiiHH", icon[0][1], 0)
    if hdr[:5] != (40, 32, 64, 1, 4):
        fail("%s: RT_ICON 1 is not 32 x 32 in 16 colours" % name)
    if (RT_GROUP_ICON, 1) not in res:
        fail("%s: no group icon 1" % name)
    man = res.get((RT_MANIFEST, 1))
    if not man:
        fail("%s: no RT_MANIFEST 1" % name)
    text = man[0][1]
    word, new = b'"requireAdministrator"', b'"highestAvailable"'
    if text.count(word) != 1:
        fail("%s: manifest does not ask for requireAdministrator once" % name)
    ET.fromstring(text)
    # The per-user patch: same length, still XML, level highestAvailable.
    patched = (text.replace(word, new) + b"    ")[:len(text)]
    if len(patched) != len(text) or patched.count(new) != 1:
        fail("%s: per-user patch changes the length" % name)
    root = ET.fromstring(patched)
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
    if levels != ["highestAvailable"]:
        fail("%s: patched level %r" % (name, levels))


def main():
    path, machine = sys.argv[1], sys.argv[2]
    want = dict(a.split("=", 1) for a in sys.argv[3:])
    got = blocks(open(path, "rb").read())
    names = [n for n, _ in got]
    if names != list(want):
        fail("blocks %r, expected %r" % (names, list(want)))
    for name, packed in got:
        image = zlib.decompress(packed)
        if zlib.decompressobj().decompress(packed) != image:
            fail(name + ": not one zlib stream")
        if image != open(want[name], "rb").read():
            fail(name + ": block differs from " + want[name])
        check_image(name, Image(name, image), machine)
    print("OK %s: %s" % (path, ", ".join("%s %d bytes" % (n, len(zlib.decompress(p))) for n, p in got)))


if __name__ == "__main__":
    main()
