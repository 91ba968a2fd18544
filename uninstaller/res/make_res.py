#!/usr/bin/env python3
"""Draws the uninstaller's two pictures at build time.

  make_res.py <out folder>

writes zud_un10.ico (the program icon "ICONSETUP": a carton with a red
arrow leaving it, 32 x 32 and 16 x 16, 32 bits with mask) and radiocheck.bmp
(the check strip "RADIOCHECKBMP": seven 12 x 12 cells, 24 bits; the colour of
pixel 0, 0 is transparent). The cells, left to right: radio button clear,
radio button set, both greyed, check box greyed, check box clear (x 60),
check box checked (x 72).
"""
import os
import struct
import sys

KEY = (255, 0, 255)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
GREY = (160, 160, 160)
LIGHT = (224, 224, 224)
BLUE = (0, 0, 128)


def bmp24(pixels, w, h):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixels[y][x]
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data


def check_strip():
    w, h = 84, 12
    px = [[KEY] * w for _ in range(h)]

    def put(x, y, c):
        px[y][x] = c

    for cell in range(7):
        ox = cell * 12
        if cell < 4:  # radio buttons: a ring, a dot when set
            fill = LIGHT if cell >= 2 else WHITE
            ring = GREY if cell >= 2 else DARK
            for y in range(12):
                for x in range(12):
                    d = (x - 5.5) ** 2 + (y - 5.5) ** 2
                    if d <= 5.2 ** 2:
                        put(ox + x, y, ring if d >= 4.2 ** 2 else fill)
                    if cell in (1, 3) and d <= 2.2 ** 2:
                        put(ox + x, y, GREY if cell == 3 else BLUE)
        else:  # check boxes inside a transparent edge
            fill = LIGHT if cell == 4 else WHITE
            ring = GREY if cell == 4 else DARK
            for y in range(1, 11):
                for x in range(1, 11):
                    edge = x in (1, 10) or y in (1, 10)
                    put(ox + x, y, ring if edge else fill)
            if cell == 6:
                for x, y in ((3, 5), (3, 6), (4, 6), (4, 7), (5, 7), (5, 8), (6, 7), (6, 6),
                             (7, 5), (7, 6), (8, 4), (8, 5), (4, 5), (6, 8), (8, 3)):
                    put(ox + x, y, BLUE)
    return bmp24(px, w, h)


def icon_image(n):
    """RGBA rows, top row first: a carton with a red arrow going up and out."""
    s = n / 32.0
    px = [[None] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s
            c = None
            if 4 <= fx < 28 and 14 <= fy < 29:  # the carton
                edge = fx < 5.5 or fx >= 26.5 or fy < 15.5 or fy >= 27.5
                c = (96, 64, 32) if edge else (200, 150, 90)
                if 13 <= fx < 19 and fy < 22:  # the tape
                    c = (230, 210, 160)
            # the arrow: a shaft and a head pointing up
            if 14 <= fx < 18 and 8 <= fy < 22:
                c = (200, 0, 0)
            if 3 <= fy < 10 and abs(fx - 16) <= (fy - 3) * 0.9:
                c = (200, 0, 0)
            px[y][x] = c
    return px


def ico(sizes):
    images = []
    for n in sizes:
        px = icon_image(n)
        xor = bytearray()
        mask = bytearray()
        mrow = ((n + 31) // 32) * 4
        for y in range(n - 1, -1, -1):
            bits = 0
            line = bytearray(mrow)
            for x in range(n):
                c = px[y][x]
                if c is None:
                    xor += b"\0\0\0\0"
                    line[x // 8] |= 0x80 >> (x % 8)
                else:
                    xor += bytes((c[2], c[1], c[0], 255))
            mask += line
        header = struct.pack("<IiiHHIIiiII", 40, n, n * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((n, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "zud_un10.ico"), "wb") as f:
        f.write(ico((32, 16)))
    with open(os.path.join(folder, "radiocheck.bmp"), "wb") as f:
        f.write(check_strip())


main()
