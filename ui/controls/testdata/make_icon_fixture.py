#!/usr/bin/env python3
"""Writes the icon files the icon-library fixture is made of.

three.ico: 16 x 16 and 32 x 32 at 4 bits, 48 x 48 at 8 bits.
one.ico: 32 x 32 at 4 bits.
Usage: make_icon_fixture.py OUTPUT_FOLDER
"""
import struct
import sys


def image(size, bits):
    colours = 1 << bits
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)
    palette = b''.join(struct.pack('<BBBB', (i * 37) % 256, (i * 91) % 256, (i * 53) % 256, 0)
                       for i in range(colours))
    row = ((size * bits + 31) // 32) * 4
    pixels = bytearray()
    for y in range(size):
        line = bytearray(row)
        for x in range(size):
            v = (x + y) % colours
            if bits == 8:
                line[x] = v
            else:
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
        pixels += line
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)
    return header + palette + bytes(pixels) + mask


def ico(path, images):
    datas = [image(s, b) for s, b in images]
    out = struct.pack('<HHH', 0, 1, len(datas))
    offset = 6 + 16 * len(datas)
    for (s, b), d in zip(images, datas):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 16 if b == 4 else 0, 0, 1, b, len(d), offset)
        offset += len(d)
    with open(path, 'wb') as f:
        f.write(out + b''.join(datas))


folder = sys.argv[1]
ico(folder + '/three.ico', [(16, 4), (32, 4), (48, 8)])
ico(folder + '/one.ico', [(32, 4)])
