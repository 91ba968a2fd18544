#!/usr/bin/env python3
"""Outside judge of a project saved with one good and one damaged image.

Reads the container with the project file judge, then checks the IMG block:
both rows are there under their names, the good picture and the damaged
bytes (a bitmap cut after 80 bytes) stored as they were given, and the
installer texts still refer to the good image by its name.
Usage: judge_images.py JUDGE_PROJECT_FILE_PY SAVED_PROJECT
"""
import importlib.util
import struct
import sys


def bmp(w, h):
    """The test's colour ramp bitmap, 24 bits, rows padded to 4 bytes."""
    stride = (w * 3 + 3) & ~3
    pixels = bytearray(stride * h)
    for y in range(h):
        for x in range(w):
            at = y * stride + x * 3
            pixels[at] = (0x40 + x * 3) & 0xFF
            pixels[at + 1] = (0x80 + y * 2) & 0xFF
            pixels[at + 2] = (0xF0 - x * 2) & 0xFF
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return header + info + bytes(pixels)


def main():
    spec = importlib.util.spec_from_file_location("judge", sys.argv[1])
    judge = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(judge)
    data = open(sys.argv[2], "rb").read()
    found = {}
    for name, payload in judge.blocks(data):
        out = judge.inflated(payload)
        found[name] = out if out is not None else payload
    img = found["IMG"]
    for name in (b"Logo", b"Broken"):
        assert name in img, name
    assert bmp(16, 12) in img, "the good picture, byte for byte"
    assert bmp(8, 8)[:80] in img, "the damaged bytes kept as stored"
    assert bmp(8, 8)[:81] not in img, "nothing added to the damaged bytes"
    text = b"".join(v for k, v in found.items() if k.startswith("INFO"))
    assert b"TitleImg" in text and b".EI." in text and b"Logo" in text, "reference to Logo"
    print("images judged")


if __name__ == "__main__":
    main()
