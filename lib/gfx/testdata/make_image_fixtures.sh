#!/usr/bin/env bash
# Regenerates the picture fixtures that the Windows image tests read
# (img_*): bitmap files, icons, a cursor, a JPEG and animated GIFs made by
# ImageMagick and icoutils from patterns that the tests compute themselves
# (see the pattern helpers in DcBmpUt_testutil.h). Formats those tools do
# not write with a 40-byte header (16-bit and RLE4 bitmap files) are built
# here by hand.
#
#   bash lib/gfx/testdata/make_image_fixtures.sh
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=/usr/bin/convert
ICOTOOL=/usr/bin/icotool
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

python3 - "$WORK" <<'EOF'
import struct, sys
work = sys.argv[1]
# The 16 colours of the patterns (red, green, blue).
PAL = [(0,0,0),(255,255,255),(255,0,0),(0,128,0),(0,0,255),(255,255,0),(0,255,255),(255,0,255),
       (128,128,128),(128,0,0),(0,64,128),(64,128,0),(128,0,128),(255,128,0),(0,128,255),(192,192,192)]

def pat16(x, y): return PAL[(x * 3 + y * 5) % 16]
def pat2(x, y): return PAL[1] if (x + 2 * y) % 3 else PAL[0]
def pat64(x, y): return (x * 19 % 256, y * 37 % 256, (x * y * 11 + 40) % 256)
def icon(n, x, y): return PAL[(x * 3 + y * 5 + n) % 16], 0 if (x + y) % 5 == 0 else 255
def anim(k, x, y): return PAL[(k * 4 + (x // 4) + (y // 4)) % 16]

def ppm(name, w, h, f):
    with open(f'{work}/{name}', 'wb') as o:
        o.write(b'P6\n%d %d\n255\n' % (w, h))
        for y in range(h):
            for x in range(w): o.write(bytes(f(x, y)))

def pam(name, w, h, f):
    with open(f'{work}/{name}', 'wb') as o:
        o.write(b'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' % (w, h))
        for y in range(h):
            for x in range(w):
                c, a = f(x, y)
                o.write(bytes(c + (a,)))

ppm('p16.ppm', 13, 7, pat16)
ppm('p2.ppm', 13, 7, pat2)
ppm('p64.ppm', 13, 7, pat64)
# JPEG: 8 x 8 blocks of one colour each, so that the picture survives intact.
ppm('blocks.ppm', 32, 24, lambda x, y: PAL[(x // 8 + 4 * (y // 8)) % 16])
for n in (16, 32, 48, 256):
    pam(f'i{n}.pam', n, n, lambda x, y, n=n: icon(n, x, y))
# Animation: 20 x 12 frames; the second is 8 x 6 at (4, 2) and half transparent.
pam('g0.pam', 20, 12, lambda x, y: (anim(0, x, y), 255))
pam('g1.pam', 8, 6, lambda x, y: (anim(1, x, y), 0 if (x + y) % 2 else 255))
pam('g2.pam', 20, 12, lambda x, y: (anim(2, x, y), 255))

def bmp(name, bits, comp, w, h, table, data, masks=b''):
    head = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, comp, len(data), 2835, 2835,
                       len(table) // 4, 0)
    off = 14 + 40 + len(masks) + len(table)
    with open(name, 'wb') as o:
        o.write(struct.pack('<2sIHHI', b'BM', off + len(data), 0, 0, off))
        o.write(head + masks + table + data)

def rows(w, h, bpp, pix):
    out = b''
    for y in range(h - 1, -1, -1):
        r = b''.join(pix(x, y) for x in range(w))
        out += r + b'\0' * ((-len(r)) % 4)
    return out

# 16 bits, 5-5-5 and (bit fields) 5-6-5.
bmp('img_b16.bmp', 16, 0, 13, 7, b'', rows(13, 7, 16, lambda x, y: struct.pack(
    '<H', (pat16(x, y)[0] >> 3) << 10 | (pat16(x, y)[1] >> 3) << 5 | pat16(x, y)[2] >> 3)))
bmp('img_b16bf.bmp', 16, 3, 13, 7, b'', rows(13, 7, 16, lambda x, y: struct.pack(
    '<H', (pat16(x, y)[0] >> 3) << 11 | (pat16(x, y)[1] >> 2) << 5 | pat16(x, y)[2] >> 3)),
    struct.pack('<III', 0xF800, 0x07E0, 0x001F))
# RLE4: each row as runs of two pixels (the pattern's index pairs), then end of line.
table = b''.join(bytes((b, g, r, 0)) for r, g, b in PAL)
def idx(x, y): return (x * 3 + y * 5) % 16
data = b''
for y in range(6, -1, -1):
    x = 0
    while x < 13:
        n = min(2, 13 - x)
        hi = idx(x, y); lo = idx(x + 1, y) if n == 2 else 0
        data += bytes((n, hi << 4 | lo)); x += n
    data += b'\0\0'
data += b'\0\1'
bmp('img_r4.bmp', 4, 2, 13, 7, table, data)
EOF

C="$CONVERT"
$C "$WORK/p2.ppm" -type bilevel BMP3:img_b1.bmp
$C "$WORK/p16.ppm" -type palette BMP3:img_b4.bmp
$C "$WORK/p64.ppm" -type palette -compress none BMP3:img_b8.bmp
$C "$WORK/p16.ppm" -type truecolor BMP3:img_b24.bmp
$C "$WORK/p16.ppm" -alpha on -define bmp3:alpha=true BMP3:img_b32.bmp
$C "$WORK/p64.ppm" -type palette -compress RLE BMP3:img_r8.bmp
# A newer (124-byte) info header, which the loader does not take.
$C "$WORK/p16.ppm" -define bmp:subtype=RGB555 BMP:img_b16v5.bmp
$C "$WORK/blocks.ppm" -quality 100 -sampling-factor 1x1 img_blocks.jpg

for n in 16 32 48 256; do $C "$WORK/i$n.pam" "PNG32:$WORK/i$n.png"; done
$ICOTOOL -c -o img_multi.ico -b 4 "$WORK/i16.png" -b 8 "$WORK/i32.png" -b 32 "$WORK/i48.png" \
  -r "$WORK/i256.png"
$ICOTOOL -c --cursor -X 3 -Y 4 -o img_arrow.cur "$WORK/i32.png"

# Three frames: 30 ms, 40 ms at (4, 2) with transparency restoring the
# previous picture, 50 ms cleared to the background; ImageMagick stores
# "-loop 2" as a NETSCAPE2.0 count of 1.
$C -dispose none -delay 3 "$WORK/g0.pam" \
  -dispose previous -delay 4 -page +4+2 "$WORK/g1.pam" \
  -dispose background -delay 5 -page +0+0 "$WORK/g2.pam" \
  -loop 2 img_anim.gif
# Played forever, 20 ms per frame.
$C -delay 2 "$WORK/g0.pam" "$WORK/g2.pam" -loop 0 img_forever.gif
ls -l img_*
