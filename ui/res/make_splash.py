#!/usr/bin/env python3
"""Draws the builder's splash picture at build time and encodes it as JPEG.

  make_splash.py <out.jpg> [cjpeg]

The picture is 308 x 238, the splash form's designed client size: the
product name and its version on a blue ground beside a drawn package. The
lower right corner stays quiet, as the About box places its Ok button
there (90 pixels from the right, 103 from the bottom). The pixels go to
cjpeg as a PPM file; nothing but this script is kept in the sources.
"""
import os
import subprocess
import sys

W, H = 308, 238
PRODUCT = "PAKRANA"
SUBTITLE = "INSTALLER BUILDER"
VERSION = "VERSION 1.4"

# 5 x 7 capitals, digits and the few signs the texts use.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ground():
    top, bottom = (14, 28, 70), (22, 104, 156)
    px = []
    for y in range(H):
        row = []
        for x in range(W):
            c = mix(top, bottom, y / (H - 1))
            # Two soft diagonal beams of light from the upper left.
            d = (x + 2 * y) % 260
            if d < 36:
                c = mix(c, (255, 255, 255), 0.06 * (1 - abs(d - 18) / 18))
            row.append(c)
        px.append(row)
    return px


def inside(poly, x, y):
    n, hit = len(poly), False
    for i in range(n):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def fill(px, poly, colour, shade_to=None):
    ys = [p[1] for p in poly]
    xs = [p[0] for p in poly]
    y0, y1 = int(min(ys)), int(max(ys))
    for y in range(max(0, y0), min(H, y1 + 1)):
        for x in range(max(0, int(min(xs))), min(W, int(max(xs)) + 1)):
            if inside(poly, x + 0.5, y + 0.5):
                c = colour
                if shade_to is not None and y1 > y0:
                    c = mix(colour, shade_to, (y - y0) / (y1 - y0))
                px[y][x] = c


def line(px, a, b, colour):
    (x0, y0), (x1, y1) = a, b
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        x = int(round(x0 + (x1 - x0) * i / n))
        y = int(round(y0 + (y1 - y0) * i / n))
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = colour


def package(px, cx, cy, s):
    """An open box seen from above the corner, an arrow dropping into it."""
    top = [(cx, cy - s // 2), (cx + s, cy), (cx, cy + s // 2), (cx - s, cy)]
    left = [(cx - s, cy), (cx, cy + s // 2), (cx, cy + s // 2 + s), (cx - s, cy + s)]
    right = [(cx, cy + s // 2), (cx + s, cy), (cx + s, cy + s), (cx, cy + s // 2 + s)]
    fill(px, left, (232, 170, 64), (196, 122, 36))
    fill(px, right, (178, 108, 30), (138, 80, 20))
    fill(px, top, (70, 40, 14))  # the open top shows the box's dark inside
    # Flaps folded outwards.
    fill(px, [(cx - s, cy), (cx, cy - s // 2), (cx - s // 3, cy - s), (cx - s - s // 3, cy - s // 2)],
         (250, 200, 104))
    fill(px, [(cx + s, cy), (cx, cy - s // 2), (cx + s // 3, cy - s), (cx + s + s // 3, cy - s // 2)],
         (214, 150, 56))
    for a, b in ((left[0], left[1]), (left[1], left[2]), (right[0], right[1]),
                 (left[2], left[3]), (right[2], right[3]), (left[0], left[3]), (right[1], right[2])):
        line(px, a, b, (96, 56, 18))
    # The arrow: a shaft and a head pointing into the box.
    ax, ay = cx, cy - s - 14
    fill(px, [(ax - 6, ay - 22), (ax + 6, ay - 22), (ax + 6, ay), (ax - 6, ay)], (120, 220, 130),
         (60, 180, 90))
    fill(px, [(ax - 16, ay), (ax + 16, ay), (ax, ay + 20)], (60, 180, 90), (30, 140, 60))


def progress(px, x, y, w, h):
    """A progress bar two thirds along, in segments."""
    fill(px, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], (10, 24, 56))
    line(px, (x, y), (x + w, y), (120, 170, 220))
    line(px, (x, y + h), (x + w, y + h), (120, 170, 220))
    line(px, (x, y), (x, y + h), (120, 170, 220))
    line(px, (x + w, y), (x + w, y + h), (120, 170, 220))
    seg = 10
    for i in range((w - 4) * 2 // 3 // seg):
        sx = x + 3 + i * seg
        fill(px, [(sx, y + 3), (sx + seg - 3, y + 3), (sx + seg - 3, y + h - 3), (sx, y + h - 3)],
             (140, 236, 150), (50, 170, 80))


def text(px, s, x, y, scale, colour, shadow=(8, 16, 40)):
    for dx, dy, c in ((max(1, scale // 2), max(1, scale // 2), shadow), (0, 0, colour)):
        cx = x + dx
        for ch in s:
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit != "1":
                        continue
                    for yy in range(scale):
                        for xx in range(scale):
                            px_, py_ = cx + gx * scale + xx, y + dy + gy * scale + yy
                            if 0 <= px_ < W and 0 <= py_ < H:
                                px[py_][px_] = c
            cx += 6 * scale


def text_width(s, scale):
    return len(s) * 6 * scale - scale


def picture():
    px = ground()
    text(px, PRODUCT, (W - text_width(PRODUCT, 5)) // 2, 18, 5, (255, 255, 255))
    text(px, SUBTITLE, (W - text_width(SUBTITLE, 2)) // 2, 64, 2, (170, 214, 255))
    package(px, 76, 150, 34)
    progress(px, 144, 112, 148, 14)
    # A gold rule and the version along the bottom.
    for x in range(16, W - 16):
        px[H - 36][x] = (226, 184, 72)
        px[H - 35][x] = (150, 118, 40)
    text(px, VERSION, 16, H - 26, 2, (255, 236, 170))
    return px


def ppm(px):
    body = bytearray()
    for row in px:
        for c in row:
            body += bytes(c)
    return b"P6\n%d %d\n255\n" % (W, H) + body


def main():
    out = sys.argv[1]
    cjpeg = sys.argv[2] if len(sys.argv) > 2 else "/usr/bin/cjpeg"
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    jpeg = subprocess.run([cjpeg, "-quality", "92", "-optimize"], input=ppm(picture()),
                          stdout=subprocess.PIPE, check=True).stdout
    if not jpeg.startswith(b"\xff\xd8"):
        sys.exit("make_splash.py: cjpeg gave no JPEG picture")
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(jpeg)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
