#!/usr/bin/env python3
"""Writes a small raster font file (.fon) for the font tests.

The file is a 16-bit NE library holding a FONTDIR resource and two FONT
resources (version 2.0 raster fonts of two pixel heights) with a module
description in the non-resident name table, the layout that font installers
and font readers expect of a .fon file.

usage: make_fon.py OUTPUT
"""
import struct
import sys

FACE = b"ZudRaster"
DESCRIPTION = b"FONTRES 100,96,96 : Zud Raster 8, 10"
COPYRIGHT = b"Test fixture font, no rights reserved"
FIRST, LAST = 0x20, 0x7E


def glyph_width(code):
    # Variable pitch: a few narrow and wide characters among medium ones.
    if code in b" il.,;:!|'":
        return 3
    if code in b"MWmw@":
        return 8
    return 6


def fnt(points, height):
    """A version 2.0 FNT resource of the printable ASCII characters."""
    count = LAST - FIRST + 1
    widths = [glyph_width(c) for c in range(FIRST, LAST + 1)]
    header_size = 118
    table_size = (count + 1) * 4  # one more entry: the sentinel
    bits_offset = header_size + table_size
    bitmaps = bytearray()
    offsets = []
    for code, w in zip(range(FIRST, LAST + 1), widths):
        offsets.append(bits_offset + len(bitmaps))
        columns = (w + 7) // 8
        for col in range(columns):
            for row in range(height):
                if code == 0x20:
                    bitmaps.append(0)
                    continue
                # A box one pixel inside the cell: top and bottom rows and
                # the outer columns.
                byte = 0
                for bit in range(8):
                    x = col * 8 + bit
                    if x >= w - 1:
                        continue
                    on = row in (1, height - 2) or x in (0, w - 2)
                    if on and 0 < row < height - 1:
                        byte |= 0x80 >> bit
                bitmaps.append(byte)
    # Sentinel: a zero-width glyph behind the last one.
    offsets.append(bits_offset + len(bitmaps))
    face_offset = bits_offset + len(bitmaps)
    total = face_offset + len(FACE) + 1
    width_bytes = sum((w + 7) // 8 for w in widths)
    width_bytes += width_bytes & 1
    header = struct.pack(
        "<HI60sHHHHHHHBBBHBHHBHHBBBBHIIIIB",
        0x0200, total, COPYRIGHT, 0, points, 96, 96,
        height - 2, 0, 0,             # ascent, internal and external leading
        0, 0, 0, 400, 0,              # italic, underline, strike-out, weight, charset
        0, height, 0x21,              # variable pitch, height, swiss family
        6, max(widths), FIRST, LAST,
        ord("?") - FIRST, 0,          # default and break character
        width_bytes, 0, face_offset, 0, bits_offset, 0)
    assert len(header) == header_size, len(header)
    table = b"".join(struct.pack("<HH", w, o) for w, o in zip(widths + [0], offsets))
    return header + table + bytes(bitmaps) + FACE + b"\0", header


def build(path):
    fonts = [fnt(8, 10), fnt(10, 13)]
    # FONTDIR: a count, then per font its ordinal, the first 113 header bytes,
    # the device name and the face name.
    fontdir = struct.pack("<H", len(fonts))
    for ordinal, (_, header) in enumerate(fonts, 1):
        fontdir += struct.pack("<H", ordinal) + header[:113] + b"\0" + FACE + b"\0"

    shift = 4  # resource data aligned to 16 bytes
    ne_offset = 0x40
    ne_size = 0x40
    resource_table = ne_offset + ne_size
    # Resource table: shift, FONTDIR type block (1 entry), FONT type block
    # (2 entries), end of types, names.
    res_names = b"\x07FONTDIR" + b"\0"
    res_table_size = 2 + (8 + 12) + (8 + 12 * len(fonts)) + 2 + len(res_names)
    resident = resource_table + res_table_size
    module = b"ZUDRAST"
    resident_table = bytes([len(module)]) + module + b"\0\0" + b"\0"
    modref = resident + len(resident_table)
    imported = modref  # no module references
    imported_table = b"\0"
    entry = imported + len(imported_table)
    entry_table = b"\0\0"
    nonresident = entry + len(entry_table)
    nonresident_table = bytes([len(DESCRIPTION)]) + DESCRIPTION + b"\0\0" + b"\0"
    data_start = nonresident + len(nonresident_table)
    data_start = (data_start + 15) & ~15

    blobs = [fontdir] + [f for f, _ in fonts]
    positions = []
    pos = data_start
    for blob in blobs:
        positions.append(pos)
        pos += (len(blob) + 15) & ~15
    end = pos

    def entry_for(index, res_id):
        length = (len(blobs[index]) + 15) >> shift
        return struct.pack("<HHHHI", positions[index] >> shift, length, 0x1C30, res_id, 0)

    fontdir_name_offset = 2 + (8 + 12) + (8 + 12 * len(fonts)) + 2
    res = struct.pack("<H", shift)
    res += struct.pack("<HHI", 0x8007, 1, 0) + entry_for(0, fontdir_name_offset)
    res += struct.pack("<HHI", 0x8008, len(fonts), 0)
    for i in range(len(fonts)):
        res += entry_for(i + 1, 0x8001 + i)
    res += b"\0\0" + res_names
    assert len(res) == res_table_size

    ne = struct.pack(
        "<2sBBHHIHHHHIIHHHHHHHHIHHHBBHHHH",
        b"NE", 5, 10,
        entry - ne_offset, len(entry_table), 0,
        0x8300,                      # library, no data segment
        0, 0, 0, 0, 0,               # auto data segment, heap, stack, CS:IP
        0, 0,                        # segments, module references
        len(nonresident_table),
        ne_size,                     # segment table (empty)
        resource_table - ne_offset,
        resident - ne_offset,
        modref - ne_offset,
        imported - ne_offset,
        nonresident,                 # from the start of the file
        0, shift, 0,
        2, 0, 0, 0, 0, 0x030A)       # Windows 3.10
    assert len(ne) == ne_size, len(ne)

    mz = bytearray(0x40)
    mz[0:2] = b"MZ"
    struct.pack_into("<I", mz, 0x3C, ne_offset)
    out = bytearray(end)
    out[0:0x40] = mz
    out[ne_offset:ne_offset + ne_size] = ne
    out[resource_table:resource_table + len(res)] = res
    out[resident:resident + len(resident_table)] = resident_table
    out[imported:imported + 1] = imported_table
    out[entry:entry + 2] = entry_table
    out[nonresident:nonresident + len(nonresident_table)] = nonresident_table
    for blob, at in zip(blobs, positions):
        out[at:at + len(blob)] = blob
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    build(sys.argv[1])
