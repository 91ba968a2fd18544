#!/usr/bin/env python3
"""Draws the builder's pictures at build time.

  make_res.py <out folder>

writes one 24-bit bitmap file per picture into the folder; zud_builder.rc
names them as bitmap resources. Where a picture has a transparent colour,
it is magenta (255, 0, 255) at the pixel the loader reads it from.

  bands.bmp        "TABS_ALL_60_NEW": the list band strip, 75 levels of 15 x 60
                   pixels side by side; a level's first 7 columns are its left
                   end, column 7 its middle (repeated), its last 7 the right
                   end. Rounded top corners, transparent at (0, 0).
  check.bmp        "CHECKBMP": 12 x 12 check glyphs side by side, glyph number
                   n at x = n (cells at multiples of 12): 0 radio, 12 radio
                   set, 24 box, 36 box ticked, 48/60 flat box clear/ticked,
                   72/84 round mark clear/set, 96/108 grey box clear/ticked,
                   120/132 grey radio clear/set, then the option lists' cells
                   168/180 radio, 192/204 box, 216/228 round mark, 240/252
                   flat box (each clear/set). Transparent at (0, 0).
  checkay.bmp      "CHECKAYBMP": the same cells in the look of a choice that
                   is always on (yellow boxes).
  linked.bmp       "LINKEDBMP": the same cells in the look of a linked value
                   (light blue boxes, blue marks), so that a glyph number
                   means the same cell in all three strips.
  filekinds.bmp    "BMP_FILEKINDS": 32 x 32 glyphs of the kinds of an image
                   source at x = 0 (spare), 32 none, 64 default, 96 project
                   image, 128 file, 160 address, 192 resource, 224 variable.
  transparent.bmp  "BMP_TRANSPARENT": the pattern behind transparent pictures,
                   16 x 16 grey and white squares of 8.
  imgback.bmp      "IMGBACK": the background tile, 64 x 64, seamless.
  outlooktab.bmp   "TABOUTLOOK_RED": the outlook tab strip, four slices of 29 x
                   23 (normal, selected, pressed, selected pressed at x = 0,
                   29, 58, 87), each 14 + 1 + 14 columns; transparent at (57, 0).
  outlookup.bmp    "OUTLOOKBTN_UP", outlookdown.bmp "OUTLOOKBTN_DOWN": 30 x 15,
                   the arrow normal at x = 0 and pressed at x = 15.
  tabicon.bmp      "TAB_WHITE16": the 16 x 16 icon of a property tab's first
                   tab; transparent at (0, 0).
  updown.bmp       "UPDOWN": the outlook bar's scroll arrows, 16 x 4: the down
                   arrow at x = 0, the up arrow at x = 8, on magenta.
  ol_*.bmp         "OL_MAIN" ... "OL_GALLERY": the 16 pictures of the main
                   window's outlook bar, 32 x 32 on magenta, a tile of its own
                   colour with a mark of its own per item.
  btn_*.bmp        the property grid's image buttons, two frames side by side
                   (enabled, disabled), transparent at (0, 0): "BTNSET2",
                   "BTNSET", "BTNSETGO", "BTNCLEAR" 2 x 10 x 10;
                   "BMPBTNPREFERENCES", "BTNCLEAR_S", "BMPMORE", "BTNWSIZE"
                   2 x 8 x 8.
  grid_*.bmp       the grid's own pictures: "BMPSPLITTERH" 2 x 13 x 9 (frame 0
                   the grip), "BMPSPLITTERRICHEDIT" 2 x 13 x 9, "BMPNAVRICHEDIT"
                   4 x 16 x 16, "ARROWLINE_TB" 9 x 12 (transparent at (0, 5)),
                   "ARROWLINE_LR" 12 x 9 (at (1, 0)), "BMP_RULERS" 4 x 16 x 16,
                   "BMPSPLITTER" 7 x 32 (at (3, 0)), "BTNSWITCHEXTRACT" and
                   "BTNSWITCHEXPAND" 4 x 13 x 13 (up, then three states).
  tb_enabled.bmp   "MENUIMAGES": the main window's menu and tool bar glyphs,
                   16 x 16 on magenta side by side: 0 new, 1 open, 2 save,
                   3 save as, 4 previous, 5 next, 6 test, 7 preferences,
                   8 help, 9 exit, 10 build, 11 home, 12 add, 13 edit,
                   14 remove, 15 move up, 16 move down, 17 export text,
                   18 import text, 19 groups structure, 20 layout test with
                   files, 21 installation test, 22 uninstaller test, 23 add
                   font file, 24 remove font file, 25 new link, 26 link's
                   file, 27 related links, 28 new registry value, 29 new
                   execution, 30 execution's file, 31 other linked
                   executions, 32 new INI entry, 33 add image, 34 edit
                   image, 35 remove image, 36-38 add,
                   edit, remove cabinet, 39-54 the folder pages' add, edit,
                   remove and back (files, temporary files, shortcuts,
                   registry keys), 55-57 the shortcuts' folder modes (one
                   user, everybody, both), 58 show/hide the help panels,
                   59 the procedures panel, 60 and 61 the main tool bar's
                   previous and next page, 62 the info window switch.
  tb_disabled.bmp  "MENUIMAGES_DISABLED": the same glyphs greyed.
  ib_enabled.bmp   "ITEMBARIMAGES": the item bars' glyphs (the tool bars of the
                   editor trees, lists and panels), 52 cells of 16 x 16 on
                   magenta: 0 add, 1 edit, 2 remove, 3 move up, 4 move down,
                   13 import from a project, 33 append AND, 34 AND with a new
                   one, 35 append OR, 36 OR with a new one, 37 edit the whole
                   condition, 38 apply NOT, 39 remove NOT, 40 ON, 41 OFF,
                   42 ON version, 43 OFF version, 48 add a sub-item, 49 map
                   to, 50 map from, 51 remove a language; the other cells are
                   empty.
  ib_disabled.bmp  "ITEMBARIMAGES_DISABLED": the same glyphs greyed.
  eb_enabled.bmp   "EDITORBARIMAGES": the grid fields' tool bar glyphs, 19 cells
                   of 16 x 16 on magenta: 0 load from file (browse), 1 save to
                   file, 2 font, 3-5 align left, centre, right, 6 and 7 word
                   wrap on and off, 8 bold, 9 italic, 10 underline, 11 reset
                   text format, 12 remove image, 13 pick and 14 remove the
                   transparent colour, 15 make project relative, 16 make
                   absolute, 17 build, 18 import image.
  eb_disabled.bmp  "EDITORBARIMAGES_DISABLED": the same glyphs greyed.
  galleryicons.bmp "GALLERYICONS": the galleries' default icons, 5 x 16 x 16 on
                   magenta, transparent at (0, 0): x 0 other file, 16 theme,
                   32 groups structure, 48 text, 64 project.
  btn_color.bmp    "BTNCOLOR": the colour field's button, 2 x 8 x 8 (enabled,
                   disabled), three colour bars; transparent at (0, 0).
  clrhor.bmp       "CLRHOR": a theme image, a horizontal colour bar 64 x 8 from
                   the header band's blue to white; transparent at (0, 0).
  btnprop.bmp      "BTNPROP": a theme image, the properties button, 2 x 10 x
                   10 (enabled, disabled), a sheet with three lines;
                   transparent at (0, 0).
  cbl_*.bmp        "CBLIST_*": the plain combo boxes' image strips, one cell per
                   item side by side, each cell its own colour with a mark of
                   its own, transparent at (0, 0): PCKGSCOPE and PCKGTYPE 3 x
                   32 x 32, EDGES 6, EDGESMODE 5, TEXTALIGN9 9, IMAGEPOS16 16,
                   TXTPOS25 25, IMGREL12 12, BTNSV 3 cells of 14 x 14.
  The main window's shared pictures, loaded by its start-up:
  helpicon.bmp     "HELPICON" 16 x 16; tocabinet.bmp "TOCABINETBMP" 8 x 8;
                   pe64.bmp "BMP_PE64" 7 x 7 (transparent at (6, 6));
                   pkg3264.bmp "BMP_3264" (marks at x 0, 10, 20, 10 high;
                   transparent at (15, 15)); gridstates.bmp "BMP_GRID" (12 x 12
                   state icons at x 0, 12, 24, 84, 96); tabgreen.bmp
                   "TAB_GREEN"; txtdefault.bmp "TXT_DEFAULT"; imglistall.bmp
                   "BMP_IMGLIST_ALL" (16 x 16 cells, the build icons 0-4 of the
                   output pages); helpicons.bmp "BMP_HELPICONS" (0 search, 1
                   close); treearrows.bmp "TREEARROWS" (four 12 x 12 cells);
                   switchexpand_g.bmp "BTNSWITCHEXPAND_G"; btn7521_*.bmp
                   "BTN_7521_YELLOW", "_RED", "_BLU", "_GREEN" (three 75 x 21
                   states: normal, pressed, disabled); rulerglyphs.bmp
                   "RULERGLYPHS" (the rich-text ruler's markers, 6 x 7 cells
                   at x 0 left indent, 6 first-line indent, 12 tab stop, 18
                   right indent, 24 default tab; transparent at (0, 0)).
  gridrowmove.cur  "CUR_GRIDROWMOVE": the cursor over the first column of an
                   item list's data rows.
"""
import colorsys
import os
import struct
import sys

KEY = (255, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK = (64, 64, 64)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
LIGHT = (224, 224, 224)
NAVY = (0, 0, 128)


def bmp24(px):
    h = len(px)
    w = len(px[0])
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = px[y][x]
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data


def canvas(w, h, c=KEY):
    return [[c] * w for _ in range(h)]


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def level_colour(n):
    """A distinct, darkish colour per band level (white text reads on it)."""
    h = (n * 0.137) % 1.0
    r, g, b = colorsys.hsv_to_rgb(h, 0.65, 0.62)
    return (int(r * 255), int(g * 255), int(b * 255))


def band_strip(levels=75, w=15, h=60):
    px = canvas(levels * w, h)
    for n in range(levels):
        base = level_colour(n)
        ox = n * w
        for y in range(h):
            c = mix(shade(base, 1.25), shade(base, 0.8), y / (h - 1))
            for x in range(w):
                # rounded top corners of radius 4 at both ends
                if y < 4:
                    cx = 4 if x < 4 else (w - 5 if x > w - 5 else x)
                    if (x - cx) ** 2 + (y - 4) ** 2 > 16.5:
                        continue
                edge = x == 0 or x == w - 1 or y == 0
                px[y][ox + x] = shade(c, 0.7) if edge else c
    px[0][0] = KEY
    return px


def box(px, ox, ring, fill, tick=None, round_=False, dot=None):
    for y in range(12):
        for x in range(12):
            if round_:
                d = (x - 5.5) ** 2 + (y - 5.5) ** 2
                if d <= 5.3 ** 2:
                    px[y][ox + x] = ring if d >= 4.2 ** 2 else fill
                if dot and d <= 2.3 ** 2:
                    px[y][ox + x] = dot
            elif 1 <= x <= 10 and 1 <= y <= 10:
                px[y][ox + x] = ring if x in (1, 10) or y in (1, 10) else fill
    if tick:
        for x, y in ((3, 5), (3, 6), (4, 6), (4, 7), (5, 7), (5, 8), (6, 7), (6, 6), (7, 5),
                     (7, 6), (8, 4), (8, 5), (4, 5), (6, 8), (8, 3)):
            px[y][ox + x] = tick


def check_strip(fill_on, fill_off, tick):
    px = canvas(264, 12)  # 22 cells
    cells = [
        dict(ring=DARK, fill=WHITE, round_=True),
        dict(ring=DARK, fill=WHITE, round_=True, dot=NAVY),
        dict(ring=DARK, fill=fill_off),
        dict(ring=DARK, fill=fill_on, tick=tick),
        dict(ring=GREY, fill=WHITE),
        dict(ring=GREY, fill=WHITE, tick=tick),
        dict(ring=DARK, fill=LIGHT, round_=True),
        dict(ring=DARK, fill=LIGHT, round_=True, dot=(0, 128, 0)),
        dict(ring=GREY, fill=LIGHT),
        dict(ring=GREY, fill=LIGHT, tick=GREY),
        dict(ring=GREY, fill=LIGHT, round_=True),
        dict(ring=GREY, fill=LIGHT, round_=True, dot=GREY),
        # 144/156 spare; the option lists' glyphs: 168/180 radio, 192/204
        # box, 216/228 round mark of a single choice, 240/252 flat box of a
        # multiple choice.
        dict(ring=GREY, fill=LIGHT),
        dict(ring=GREY, fill=LIGHT, tick=GREY),
        dict(ring=DARK, fill=fill_off, round_=True),
        dict(ring=DARK, fill=fill_on, round_=True, dot=tick),
        dict(ring=DARK, fill=fill_off),
        dict(ring=DARK, fill=fill_on, tick=tick),
        dict(ring=GREY, fill=fill_off, round_=True),
        dict(ring=GREY, fill=fill_on, round_=True, dot=tick),
        dict(ring=GREY, fill=fill_off),
        dict(ring=GREY, fill=fill_on, tick=tick),
    ]
    for i, c in enumerate(cells):
        box(px, i * 12, **c)
    px[0][0] = KEY
    return px


def file_kinds():
    px = canvas(256, 32, WHITE)

    def frame(ox, c):
        for i in range(4, 28):
            px[4][ox + i] = px[27][ox + i] = c
            px[i][ox + 4] = px[i][ox + 27] = c

    def fillr(ox, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][ox + x] = c

    # 0 spare: an empty frame; 32 none: a red cross
    frame(0, SILVER)
    for i in range(6, 26):
        px[i][32 + i] = px[i][32 + 31 - i] = (200, 0, 0)
        px[i][33 + i if i < 25 else 32 + i] = (200, 0, 0)
    # 64 default: a grey star-like diamond
    for y in range(32):
        for x in range(32):
            if abs(x - 15.5) + abs(y - 15.5) <= 11:
                px[y][64 + x] = (96, 96, 96) if abs(x - 15.5) + abs(y - 15.5) > 9 else (200, 200, 200)
    # 96 project image: a small landscape
    fillr(96, 4, 6, 28, 26, (120, 180, 240))
    for y in range(16, 26):
        for x in range(4, 28):
            if y > 26 - abs(x - 14) * 0.9:
                px[y][96 + x] = (40, 140, 40)
    frame(96, DARK)
    # 128 file: a page with a folded corner
    fillr(128, 8, 3, 24, 29, WHITE)
    for i in range(3, 29):
        px[i][128 + 8] = px[i][128 + 23] = DARK
    for i in range(8, 24):
        px[3][128 + i] = px[28][128 + i] = DARK
    for i in range(6):
        px[3 + i][128 + 18 + i] = DARK
    for y in range(10, 26, 3):
        for x in range(11, 21):
            px[y][128 + x] = GREY
    # 160 address: a globe
    for y in range(32):
        for x in range(32):
            d = (x - 15.5) ** 2 + (y - 15.5) ** 2
            if d <= 12 ** 2:
                px[y][160 + x] = (30, 90, 200) if d >= 11 ** 2 or abs(x - 15.5) < 1 or abs(y - 15.5) < 1 else (150, 200, 255)
    # 192 resource: a stack of blocks
    for k, c in enumerate(((200, 120, 40), (220, 160, 60), (240, 200, 90))):
        fillr(192, 6 + k * 2, 22 - k * 7, 26 - k * 2, 28 - k * 7, c)
    # 224 variable: a bracket pair with a dot
    for y in range(6, 26):
        px[y][224 + 8] = px[y][224 + 23] = NAVY
    for x in range(8, 12):
        px[6][224 + x] = px[25][224 + x] = NAVY
    for x in range(20, 24):
        px[6][224 + x] = px[25][224 + x] = NAVY
    fillr(224, 14, 14, 18, 18, (200, 0, 0))
    return px


def transparent_pattern():
    return [[WHITE if ((x // 8) + (y // 8)) % 2 == 0 else LIGHT for x in range(16)] for y in range(16)]


def background_tile():
    px = canvas(64, 64, WHITE)
    for y in range(64):
        for x in range(64):
            # diagonal weave, periodic in 64 both ways
            v = ((x + y) % 16 < 2) or ((x - y) % 16 < 2)
            px[y][x] = (236, 240, 248) if v else (248, 250, 255)
    return px


def outlook_tabs():
    w, h = 29, 23
    fills = [(176, 0, 0), (255, 230, 160), (120, 0, 0), (230, 190, 110)]
    px = canvas(4 * w, h)
    for s, base in enumerate(fills):
        ox = s * w
        for y in range(h):
            c = mix(shade(base, 1.15), shade(base, 0.85), y / (h - 1))
            for x in range(w):
                if y < 5:
                    cx = 5 if x < 5 else (w - 6 if x > w - 6 else x)
                    if (x - cx) ** 2 + (y - 5) ** 2 > 25.5:
                        continue
                edge = x == 0 or x == w - 1 or y == 0
                px[y][ox + x] = shade(c, 0.6) if edge else c
    return px


def arrow(up):
    px = canvas(30, 15, (212, 208, 200))
    for cell in range(2):
        ox = cell * 15
        dark = cell == 1
        for i in range(15):
            px[0][ox + i] = GREY if dark else WHITE
            px[i][ox] = GREY if dark else WHITE
            px[14][ox + i] = WHITE if dark else GREY
            px[i][ox + 14] = WHITE if dark else GREY
        d = 1 if dark else 0
        for row in range(4):
            y = (5 + row if up else 9 - row) + d
            for x in range(7 - row, 8 + row):
                px[y][ox + x + d] = BLACK
    return px


def tab_icon():
    px = canvas(16, 16)
    for y in range(2, 14):
        for x in range(2, 14):
            px[y][x] = NAVY if x in (2, 13) or y in (2, 13) else (255, 255, 224)
    for y in (5, 8, 11):
        for x in range(5, 11):
            px[y][x] = GREY
    return px


def updown():
    px = canvas(16, 4)
    for row in range(4):
        for x in range(row, 8 - row):
            px[row][x] = BLACK  # down: wide at the top
        for x in range(3 - row, 5 + row):
            px[row][8 + x] = BLACK  # up: wide at the bottom
    return px


OUTLOOK_PICTURES = ["MAIN", "OUTPUT", "VARIABLES", "IMAGES", "COMPONENTS", "FOLDERS", "FILES",
                    "SYSCHANGES", "EXECUTIONS", "INSTFORM", "BACKCLOTH", "INSTDIALOGS",
                    "UNINSTFORM", "UNINSTDIALOGS", "PROJECT", "GALLERY"]


def outlook_picture(n):
    px = canvas(32, 32)
    r, g, b = colorsys.hsv_to_rgb(n / 16.0, 0.55, 0.85)
    base = (int(r * 255), int(g * 255), int(b * 255))
    for y in range(3, 29):
        for x in range(3, 29):
            edge = x in (3, 28) or y in (3, 28)
            px[y][x] = shade(base, 0.55) if edge else mix(shade(base, 1.2), shade(base, 0.85), (y - 3) / 25)
    # a mark per item: n + 1 white bars in rows of four
    for k in range(n + 1):
        bx, by = 7 + (k % 4) * 5, 8 + (k // 4) * 5
        for y in range(by, by + 3):
            for x in range(bx, bx + 3):
                px[y][x] = WHITE
    return px


# ---- The property grid's pictures ----

def button_image(size, mark):
    """Two frames (enabled, disabled) of a button glyph; mark(x, y, s) says
    which pixels of a size s frame are ink."""
    px = canvas(size * 2, size)
    for f, ink in enumerate(((0, 0, 128), GREY)):
        for y in range(size):
            for x in range(size):
                if mark(x, y, size):
                    px[y][f * size + x] = ink
    px[0][0] = KEY
    return px


def mark_set(x, y, s):       # a tick
    return (y == s - 3 - abs(x - 3) and x <= 3) or (y == s - 3 - (x - 3) and x > 3 and y >= 1)


def mark_set_v(x, y, s):     # a down arrow
    h = s // 2
    return (y < h and abs(x - h) <= 1 and x < s - 1) or (y >= h and abs(x - h) <= s - 1 - y - 1)


def mark_go(x, y, s):        # a right arrow
    h = s // 2
    return (x < h and abs(y - h) <= 1) or (x >= h and abs(y - h) <= s - 1 - x - 1)


def mark_prefs(x, y, s):     # a cog: a ring with a hole
    d = (x - (s - 1) / 2) ** 2 + (y - (s - 1) / 2) ** 2
    return 1.5 ** 2 <= d <= (s / 2 - 0.5) ** 2


def mark_clear(x, y, s):     # a cross
    return 1 <= x < s - 1 and (x == y or x == s - 1 - y)


def mark_more(x, y, s):      # three dots
    return y >= s - 3 and y < s - 1 and x % 3 == 1


def mark_wsize(x, y, s):     # a window with its title bar
    return x in (0, s - 1) or y in (0, 1, s - 1)


def frames(n, w, h, colour_of, mark=None, key_at=(0, 0)):
    px = canvas(n * w, h, WHITE)
    for i in range(n):
        base = colour_of(i)
        for y in range(h):
            for x in range(w):
                edge = x in (0, w - 1) or y in (0, h - 1)
                ink = mark(i, x, y) if mark else False
                px[y][i * w + x] = shade(base, 0.55) if edge or ink else base
    kx, ky = key_at
    px[ky][kx] = KEY
    return px


def hue(i, n, s=0.5, v=0.9):
    r, g, b = colorsys.hsv_to_rgb((i / max(1, n)) % 1.0, s, v)
    return (int(r * 255), int(g * 255), int(b * 255))


def combo_strip(n, size):
    # Each cell its own colour, and i + 1 dots so that neighbours differ
    # also in grey.
    def mark(i, x, y):
        k = (y - 3) * (size - 6) + (x - 3)
        return 3 <= x < size - 3 and 3 <= y < size - 3 and k <= i and (x + y) % 2 == 0
    return frames(n, size, size, lambda i: hue(i, n), mark)


def arrow_line(horizontal):
    w, h = (12, 9) if horizontal else (9, 12)
    px = canvas(w, h, WHITE)
    for y in range(h):
        for x in range(w):
            if horizontal:
                on = y == 4 or (x >= w - 4 and abs(y - 4) <= x - (w - 4))
            else:
                on = x == 4 or (y >= h - 4 and abs(x - 4) <= y - (h - 4))
            px[y][x] = BLACK if on else KEY
    return px


CBLISTS = [("PCKGSCOPE", 3, 32), ("PCKGTYPE", 3, 32), ("EDGES", 6, 14), ("EDGESMODE", 5, 14),
           ("TEXTALIGN9", 9, 14), ("IMAGEPOS16", 16, 14), ("TXTPOS25", 25, 14),
           ("IMGREL12", 12, 14), ("BTNSV", 3, 14)]


def grid_pictures():
    grip = frames(2, 13, 9, lambda i: SILVER if i == 0 else LIGHT,
                  lambda i, x, y: y in (3, 5) and 2 <= x <= 10)
    p = {
        "btn_set2.bmp": button_image(10, mark_set),
        "btn_set.bmp": button_image(10, mark_set_v),
        "btn_setgo.bmp": button_image(10, mark_go),
        "btn_prefs.bmp": button_image(8, mark_prefs),
        "btn_clear.bmp": button_image(8, mark_clear),
        "btn_clear_l.bmp": button_image(10, mark_clear),
        "btn_more.bmp": button_image(8, mark_more),
        "btn_wsize.bmp": button_image(8, mark_wsize),
        "grid_splitterh.bmp": grip,
        "grid_splitterrich.bmp": frames(2, 13, 9, lambda i: (200, 210, 230),
                                        lambda i, x, y: y == 4 and 2 <= x <= 10),
        "grid_navrich.bmp": frames(4, 16, 16, lambda i: hue(i, 4, 0.3)),
        "grid_arrowtb.bmp": arrow_line(False),
        "grid_arrowlr.bmp": arrow_line(True),
        "grid_rulers.bmp": frames(4, 16, 16, lambda i: hue(i, 4, 0.2),
                                  lambda i, x, y: x == 8 and y > 3),
        "grid_splitter.bmp": frames(1, 7, 32, lambda i: SILVER, key_at=(3, 0)),
        # Linked table: an arrow to it, back from it while it is shown.
        "grid_switchextract.bmp": frames(4, 13, 13, lambda i: (0, 160, 0) if i == 0 else SILVER,
                                         lambda i, x, y: 3 <= x <= 9 and (
                                             y == 6 or abs(y - 6) == (9 - x if i != 3 else x - 3)
                                             and abs(y - 6) <= 3)),
        # Row group: a plus to open it, a minus while it is open.
        "grid_switchexpand.bmp": frames(4, 13, 13, lambda i: (0, 160, 0) if i == 0 else SILVER,
                                        lambda i, x, y: (y == 6 or (x == 6 and i != 3))
                                        and 3 <= x <= 9 and 3 <= y <= 9),
    }
    p["grid_arrowtb.bmp"][5][0] = KEY
    p["grid_arrowlr.bmp"][0][1] = KEY
    for name, n, size in CBLISTS:
        p["cbl_%s.bmp" % name.lower()] = combo_strip(n, size)
    return p


# ---- The main window's tool bar glyphs ----

def fill(px, ox, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][ox + x] = c


def frame_rect(px, ox, x0, y0, x1, y1, ring, inside=None):
    if inside:
        fill(px, ox, x0, y0, x1, y1, inside)
    for x in range(x0, x1 + 1):
        px[y0][ox + x] = px[y1][ox + x] = ring
    for y in range(y0, y1 + 1):
        px[y][ox + x0] = px[y][ox + x1] = ring


def plot(px, ox, pts, c):
    for x, y in pts:
        px[y][ox + x] = c


def disk(px, ox, body):
    frame_rect(px, ox, 1, 1, 14, 14, shade(body, 0.5), body)
    frame_rect(px, ox, 4, 1, 11, 6, GREY, WHITE)        # the label
    fill(px, ox, 5, 10, 10, 14, SILVER)                 # the shutter
    fill(px, ox, 8, 11, 9, 13, DARK)


def arrow_glyph(px, ox, left):
    green, ring = (40, 170, 60), (0, 90, 20)
    for y in range(16):
        for x in range(16):
            d = abs(y - 7.5)
            u = 15 - x if left else x
            head = u >= 8 and d <= 14 - u
            shaft = 2 <= u < 8 and d <= 2
            if head or shaft:
                px[y][ox + x] = green
    for y in range(16):
        for x in range(16):
            if px[y][ox + x] != green:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < 16 and 0 <= ny < 16) or px[ny][ox + nx] == KEY:
                    px[y][ox + x] = ring
                    break


def vertical_arrow(px, ox, up):
    blue, ring = (40, 90, 200), (10, 40, 120)
    for y in range(16):
        for x in range(16):
            u = 15 - y if not up else y
            d = abs(x - 7.5)
            if (u <= 7 and d <= u + 0.5) or (7 < u <= 14 and d <= 2):
                px[y][ox + x] = ring if (u == 7 or d > u - 0.5 or (u > 7 and d > 1.5)) else blue


def text_page(px, ox, x0):
    """A page with lines of text, its left edge at x0."""
    frame_rect(px, ox, x0, 1, x0 + 8, 14, DARK, WHITE)
    for y in (4, 6, 8, 10, 12):
        fill(px, ox, x0 + 2, y, x0 + 6, y, (40, 80, 200))


def side_arrow(px, ox, x0, right, c):
    """A small arrow over rows 5..10, from x0 to the right or the left."""
    for k in range(6):
        x = x0 + k if right else x0 + 5 - k
        fill(px, ox, x, 7, x, 8, c)
    tip = x0 + 5 if right else x0
    for d in range(1, 3):
        back = tip - d if right else tip + d
        plot(px, ox, [(back, 7 - d), (back, 8 + d)], c)


def play_mark(px, ox, x0, y0, size, c):
    """A play triangle pointing right, size rows high."""
    for y in range(size):
        w = min(y, size - 1 - y) + 1
        fill(px, ox, x0, y0 + y, x0 + w - 1, y0 + y, c)


def letter_a(px, ox, c):
    """A capital A for the font files."""
    for y in range(2, 14):
        half = (y - 2) // 2
        plot(px, ox, [(6 - half, y), (7 - half, y), (7 + half, y), (8 + half, y)], c)
    fill(px, ox, 4, 9, 10, 10, c)


def corner_plus(px, ox):
    """A small green plus in the upper right corner: a new item."""
    fill(px, ox, 12, 0, 13, 5, (0, 110, 30))
    fill(px, ox, 10, 2, 15, 3, (0, 110, 30))


def shortcut_box(px, ox, x0, y0, c):
    """A shortcut: a small box with the bent arrow of a link."""
    frame_rect(px, ox, x0, y0, x0 + 7, y0 + 7, DARK, WHITE)
    fill(px, ox, x0 + 2, y0 + 3, x0 + 2, y0 + 5, c)
    fill(px, ox, x0 + 2, y0 + 3, x0 + 5, y0 + 3, c)
    plot(px, ox, [(x0 + 4, y0 + 2), (x0 + 4, y0 + 4)], c)


def item_page_glyphs(px):
    """25..32: the tool buttons of the links, registry, executions and INI
    entries pages."""
    blue, purple = (40, 90, 200), (120, 40, 160)
    # 25 new link: a shortcut and a plus
    shortcut_box(px, 400, 1, 6, blue)
    corner_plus(px, 400)
    # 26 go to the linked file of a link: a shortcut, an arrow, a page
    shortcut_box(px, 416, 0, 4, blue)
    side_arrow(px, 416, 8, True, (0, 130, 40))
    fill(px, 416, 14, 2, 15, 13, DARK)
    # 27 related links: two shortcuts
    shortcut_box(px, 432, 0, 0, blue)
    shortcut_box(px, 432, 7, 8, blue)
    # 28 new registry value: three stacked blocks and a plus
    for y0 in (3, 7, 11):
        frame_rect(px, 448, 1, y0, 9, y0 + 3, NAVY, (110, 160, 230))
    corner_plus(px, 448)
    # 29 new execution: the play mark in a window and a plus
    frame_rect(px, 464, 0, 4, 10, 15, DARK, WHITE)
    fill(px, 464, 1, 5, 9, 6, NAVY)
    play_mark(px, 464, 3, 8, 7, (0, 150, 40))
    corner_plus(px, 464)
    # 30 go to the linked file of an execution: the play mark, an arrow, a page
    play_mark(px, 480, 0, 3, 10, (0, 150, 40))
    side_arrow(px, 480, 7, True, purple)
    fill(px, 480, 14, 2, 15, 13, DARK)
    # 31 other linked executions: two play marks
    play_mark(px, 496, 1, 0, 9, (0, 150, 40))
    play_mark(px, 496, 8, 7, 9, purple)
    # 32 new INI entry: a page with a [section] line and a plus
    frame_rect(px, 512, 1, 3, 10, 15, DARK, WHITE)
    fill(px, 512, 3, 5, 3, 8, NAVY)
    fill(px, 512, 8, 5, 8, 8, NAVY)
    plot(px, 512, [(4, 5), (4, 8), (7, 5), (7, 8)], NAVY)
    for y in (10, 12):
        fill(px, 512, 3, y, 8, y, blue)
    corner_plus(px, 512)


def small_picture(px, o):
    """A framed landscape in the glyph's lower left: the project images."""
    frame_rect(px, o, 0, 5, 11, 15, DARK, (170, 210, 250))
    for y in range(10, 15):
        for x in range(1, 11):
            if y >= 13 - (x % 6) // 2:
                px[y][o + x] = (60, 150, 60)
    fill(px, o, 7, 7, 8, 8, (240, 200, 0))


def toolbar_glyphs():
    n = 63
    px = canvas(16 * n, 16)
    yellow, brown = (250, 210, 80), (150, 110, 20)
    # 0 new: a page with a folded corner
    o = 0
    frame_rect(px, o, 3, 1, 12, 14, DARK, WHITE)
    fill(px, o, 10, 1, 12, 3, KEY)
    plot(px, o, [(9, 1), (9, 2), (9, 3), (10, 4), (11, 4), (12, 4), (10, 3), (11, 3)], DARK)
    plot(px, o, [(10, 2)], DARK)
    # a new page: a yellow spark at its lower corner
    spark = (240, 190, 0)
    fill(px, o, 0, 10, 6, 10, spark)
    fill(px, o, 3, 7, 3, 13, spark)
    plot(px, o, [(1, 8), (5, 8), (1, 12), (5, 12), (2, 9), (4, 9), (2, 11), (4, 11)], spark)
    # 1 open: a folder, its lid open
    o = 16
    frame_rect(px, o, 1, 3, 6, 5, brown, yellow)
    frame_rect(px, o, 1, 5, 13, 13, brown, shade(yellow, 0.85))
    for y in range(8, 14):
        x0 = 4 + (13 - y) // 2 - 2
        for x in range(x0, x0 + 11):
            if x < 16:
                px[y][o + x] = brown if y in (8, 13) or x in (x0, x0 + 10) else yellow
    # 2 save: a disk
    disk(px, 32, (40, 80, 200))
    # 3 save as: a disk and a pencil
    disk(px, 48, (40, 80, 200))
    plot(px, 48, [(15 - k, 8 + k) for k in range(7)] + [(14 - k, 8 + k) for k in range(6)],
         (220, 60, 40))
    # 4 previous, 5 next
    arrow_glyph(px, 64, True)
    arrow_glyph(px, 80, False)
    # 6 test: a play mark
    o = 96
    for y in range(2, 14):
        for x in range(4, 13):
            if x - 4 <= 2 * min(y - 2, 13 - y) // 1 and x - 4 <= (6 - abs(y - 7.5)) * 1.5:
                px[y][o + x] = (0, 150, 40)
    # 7 preferences: a cog
    o = 112
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            d = (dx * dx + dy * dy) ** 0.5
            tooth = (abs(dx) < 1.6 or abs(dy) < 1.6 or abs(abs(dx) - abs(dy)) < 1.2) and d <= 7.6
            if 2.2 <= d <= 5.5 or (tooth and d > 2.2):
                px[y][o + x] = (100, 110, 130) if d > 4.5 else (150, 160, 180)
    # 8 help: a blue ball with a question mark
    o = 128
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56:
                px[y][o + x] = (30, 90, 210)
    plot(px, o, [(6, 3), (7, 3), (8, 3), (9, 3), (5, 4), (10, 4), (10, 5), (9, 6), (8, 7),
                 (7, 7), (7, 8), (7, 9), (7, 11), (7, 12), (8, 11), (8, 12), (6, 4), (9, 4),
                 (9, 5), (8, 6), (8, 8), (8, 9)], WHITE)
    # 9 exit: a red cross
    o = 144
    for y in range(16):
        for x in range(16):
            if 2 <= x <= 13 and 2 <= y <= 13 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1):
                px[y][o + x] = (200, 30, 30)
    # 10 build: a parcel being tied up
    o = 160
    tan = (210, 160, 90)
    for y in range(2, 6):          # the lid, seen from above
        for x in range(1 + (5 - y), 15 - (y - 2)):
            px[y][o + x] = shade(tan, 1.15)
    frame_rect(px, o, 1, 5, 12, 14, shade(tan, 0.5), tan)
    for y in range(5, 15):          # the side
        for x in range(13, 15):
            if y <= 14 - (x - 12):
                px[y][o + x] = shade(tan, 0.7)
    plot(px, o, [(x, 2) for x in range(4, 15)] + [(4 - k, 2 + k) for k in range(4)], shade(tan, 0.5))
    fill(px, o, 6, 5, 7, 14, (200, 30, 30))   # the ribbon
    fill(px, o, 1, 9, 12, 10, (200, 30, 30))
    plot(px, o, [(8, 2), (9, 3), (8, 4), (7, 3), (6, 2), (5, 3), (6, 4)], (200, 30, 30))
    # 11 home: a house
    o = 176
    roof, wall = (180, 40, 30), (240, 230, 200)
    for y in range(1, 8):
        for x in range(16):
            if abs(x - 7.5) <= y + 0.5:
                px[y][o + x] = roof
    frame_rect(px, o, 3, 7, 12, 14, DARK, wall)
    fill(px, o, 6, 10, 8, 14, brown)
    # 12 add: a green plus
    o = 192
    fill(px, o, 6, 1, 9, 14, (0, 90, 20))
    fill(px, o, 1, 6, 14, 9, (0, 90, 20))
    fill(px, o, 7, 2, 8, 13, (40, 170, 60))
    fill(px, o, 2, 7, 13, 8, (40, 170, 60))
    # 13 edit: a pencil across a page
    o = 208
    frame_rect(px, o, 1, 1, 10, 14, DARK, WHITE)
    for k in range(10):
        fill(px, o, 4 + k, 13 - k - 1, 5 + k, 13 - k, (230, 170, 40))
    plot(px, o, [(3, 14), (4, 14), (3, 13)], DARK)
    # 14 remove: a red minus
    o = 224
    fill(px, o, 1, 6, 14, 9, (140, 20, 20))
    fill(px, o, 2, 7, 13, 8, (220, 50, 40))
    # 15 move up, 16 move down
    vertical_arrow(px, 240, True)
    vertical_arrow(px, 256, False)
    # 17 export text: a page, an arrow leaving it
    text_page(px, 272, 1)
    side_arrow(px, 272, 10, True, (0, 130, 40))
    # 18 import text: an arrow coming into a page
    text_page(px, 288, 7)
    side_arrow(px, 288, 0, True, (40, 90, 200))
    # 19 groups structure: a root box over two branches
    o = 304
    frame_rect(px, o, 5, 1, 10, 4, (150, 110, 20), (250, 210, 80))
    fill(px, o, 7, 5, 8, 7, DARK)
    fill(px, o, 3, 7, 12, 8, DARK)
    fill(px, o, 3, 9, 4, 10, DARK)
    fill(px, o, 11, 9, 12, 10, DARK)
    frame_rect(px, o, 0, 10, 6, 14, (0, 90, 20), (120, 210, 120))
    frame_rect(px, o, 9, 10, 15, 14, (140, 20, 20), (240, 140, 130))
    # 20 layout test with files: a page behind the play mark
    text_page(px, 320, 0)
    play_mark(px, 320, 6, 2, 12, (0, 150, 40))
    # 21 installation test: the play mark on a parcel
    o = 336
    frame_rect(px, o, 1, 6, 14, 14, (105, 80, 45), (210, 160, 90))
    play_mark(px, o, 5, 1, 11, (0, 150, 40))
    # 22 uninstaller test: the play mark and a red cross
    o = 352
    play_mark(px, o, 1, 2, 12, (0, 150, 40))
    for k in range(6):
        plot(px, o, [(9 + k, 8 + k - 1), (14 - k, 8 + k - 1)], (200, 30, 30))
        plot(px, o, [(9 + k, 8 + k), (14 - k, 8 + k)], (200, 30, 30))
    # 23 add font file, 24 remove font file: a letter and a plus or minus
    letter_a(px, 368, NAVY)
    fill(px, 368, 12, 1, 13, 6, (0, 130, 40))
    fill(px, 368, 10, 3, 15, 4, (0, 130, 40))
    letter_a(px, 384, NAVY)
    fill(px, 384, 10, 3, 15, 4, (200, 30, 30))
    item_page_glyphs(px)
    # 33 add image, 34 edit image, 35 remove image: a picture and a plus,
    # a pencil or a minus
    small_picture(px, 528)
    fill(px, 528, 12, 0, 13, 7, (0, 130, 40))
    fill(px, 528, 9, 3, 15, 4, (0, 130, 40))
    small_picture(px, 544)
    for k in range(7):
        fill(px, 544, 8 + k, 7 - k - 1, 9 + k, 7 - k, (230, 170, 40))
    plot(px, 544, [(7, 7), (8, 7)], DARK)
    small_picture(px, 560)
    fill(px, 560, 9, 3, 15, 4, (200, 30, 30))
    # 36-38 add, edit, remove cabinet: a parcel with the command's mark
    for k, what in enumerate(("add", "edit", "remove")):
        o = 16 * (36 + k)
        cabinet_base(px, o)
        command_mark(px, o, what)
    # 39-54 the four folder pages' add, edit, remove and back: the page's
    # own folder (files yellow, temporary files grey, shortcuts blue,
    # registry keys a key) with the command's mark
    bases = (lambda o: folder_base(px, o, (250, 210, 80)),
             lambda o: folder_base(px, o, (200, 200, 200)),
             lambda o: folder_base(px, o, (120, 170, 240)),
             lambda o: key_base(px, o))
    for p_, base in enumerate(bases):
        for k, what in enumerate(("add", "edit", "remove", "back")):
            o = 16 * (39 + 4 * p_ + k)
            base(o)
            command_mark(px, o, what)
    # 55-57 the shortcuts' folder modes: one user, everybody, both
    person(px, 16 * 55, 5, (40, 90, 200))
    person(px, 16 * 56, 1, (0, 130, 40))
    person(px, 16 * 56, 9, (0, 130, 40))
    person(px, 16 * 57, 1, (40, 90, 200))
    person(px, 16 * 57, 9, (0, 130, 40))
    # 58 help panels: a window whose lower band is a blue help panel
    o = 16 * 58
    frame_rect(px, o, 0, 1, 15, 14, DARK, WHITE)
    fill(px, o, 1, 2, 14, 3, (30, 90, 210))
    fill(px, o, 1, 7, 14, 13, (190, 210, 245))
    plot(px, o, [(6, 8), (7, 8), (8, 8), (9, 8), (5, 9), (10, 9), (9, 10), (8, 11), (7, 11),
                 (7, 13), (8, 13)], (30, 90, 210))
    # 59 procedures panel: a window with a list of procedures at its right
    o = 16 * 59
    frame_rect(px, o, 0, 1, 15, 14, DARK, WHITE)
    fill(px, o, 1, 2, 14, 3, (0, 130, 40))
    fill(px, o, 9, 4, 9, 13, DARK)
    for y in (6, 8, 10, 12):
        fill(px, o, 11, y, 13, y, (0, 130, 40))
        fill(px, o, 2, y, 2 + (y % 4) + 3, y, (150, 150, 150))
    # 60 previous page, 61 next page: a page with a green arrow leaving it
    # (the navigation bar's plain arrows are 4 and 5)
    text_page(px, 16 * 60, 7)
    side_arrow(px, 16 * 60, 0, False, (0, 130, 40))
    fill(px, 16 * 60, 0, 7, 6, 8, (0, 130, 40))
    text_page(px, 16 * 61, 0)
    side_arrow(px, 16 * 61, 10, True, (0, 130, 40))
    fill(px, 16 * 61, 9, 7, 15, 8, (0, 130, 40))
    # 62 info window: a small window with a blue "i"
    o = 16 * 62
    frame_rect(px, o, 0, 1, 15, 14, DARK, WHITE)
    fill(px, o, 1, 2, 14, 3, (30, 90, 210))
    fill(px, o, 7, 5, 8, 6, (30, 90, 210))
    fill(px, o, 7, 8, 8, 12, (30, 90, 210))
    fill(px, o, 6, 12, 9, 12, (30, 90, 210))
    return px


def cabinet_base(px, ox):
    tan = (210, 160, 90)
    frame_rect(px, ox, 0, 2, 10, 11, shade(tan, 0.5), tan)
    fill(px, ox, 5, 2, 5, 11, (200, 30, 30))
    fill(px, ox, 0, 6, 10, 6, (200, 30, 30))


def folder_base(px, ox, body):
    ring = shade(body, 0.55)
    frame_rect(px, ox, 0, 2, 5, 4, ring, body)
    frame_rect(px, ox, 0, 4, 11, 12, ring, shade(body, 0.9))


def key_base(px, ox):
    gold, ring = (230, 180, 40), (130, 90, 10)
    for y in range(1, 8):
        for x in range(0, 7):
            d = (x - 3) ** 2 + (y - 4) ** 2
            if d <= 10:
                px[y][ox + x] = ring if d >= 6 else gold
    px[4][ox + 3] = KEY
    fill(px, ox, 4, 7, 5, 13, gold)
    fill(px, ox, 6, 10, 7, 10, gold)
    fill(px, ox, 6, 12, 7, 12, gold)


def command_mark(px, ox, what):
    """The command's small mark at the lower right: plus, pencil, minus or
    a back arrow."""
    if what == "add":
        fill(px, ox, 11, 8, 12, 15, (0, 130, 40))
        fill(px, ox, 8, 11, 15, 12, (0, 130, 40))
    elif what == "edit":
        for k in range(6):
            fill(px, ox, 9 + k, 14 - k - 1, 10 + k if k < 5 else 15, 14 - k, (230, 140, 20))
        plot(px, ox, [(8, 15), (9, 15)], DARK)
    elif what == "remove":
        fill(px, ox, 8, 11, 15, 12, (200, 40, 30))
    else:
        for k in range(7):
            fill(px, ox, 9 + k, 11, 9 + k, 12, (0, 130, 40))
        for d in range(1, 4):
            plot(px, ox, [(9 + d, 11 - d), (9 + d, 12 + d)], (0, 130, 40))


def person(px, ox, x0, c):
    """A head and shoulders six pixels wide from x0."""
    for y in range(1, 6):
        for x in range(6):
            if (x - 2.5) ** 2 + (y - 3) ** 2 <= 5:
                px[y][ox + x0 + x] = c
    for y in range(7, 15):
        half = min(3, (y - 6) // 2 + 1)
        fill(px, ox, x0 + 3 - half, y, x0 + 2 + half, y, c)


def greyed(px):
    """The disabled look: each ink pixel a light grey of its brightness."""
    out = []
    for row in px:
        line = []
        for c in row:
            if c == KEY:
                line.append(KEY)
            else:
                lum = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
                g = 128 + lum * 96 // 255
                line.append((g, g, g))
        out.append(line)
    return out


def mark_dots(x, y, s):      # three dots: "more"
    return y in (s // 2 - 1, s // 2) and x % 4 in (1, 2) and 1 <= x < s - 2


def help_button(mark, size=14):
    """A small raised button with a glyph, as the grid's buttons look."""
    px = canvas(size, size, (212, 208, 200))
    for i in range(size):
        px[0][i] = px[i][0] = WHITE
        px[size - 1][i] = px[i][size - 1] = (64, 64, 64)
    for y in range(2, size - 2):
        for x in range(2, size - 2):
            if mark(x - 2, y - 2, size - 4):
                px[y][x] = (0, 0, 0)
    return px


# ---- The item bars, the galleries' icons, the colour button ----

def letter(px, ox, x0, y0, rows, c):
    """A small glyph from rows of '#' and '.'."""
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                px[y0 + y][ox + x0 + x] = c


def editor_bar_glyphs(toolbar):
    """The grid fields' tool bar glyphs; some are the main tool bar's."""
    n = 19
    px = canvas(16 * n, 16)
    red, dred = (220, 50, 40), (140, 20, 20)
    blue = (40, 90, 200)

    def copy(cell, from_cell):
        for y in range(16):
            px[y][cell * 16:cell * 16 + 16] = toolbar[y][from_cell * 16:from_cell * 16 + 16]

    def lines(o, spans):
        for y, (x0, x1) in zip(range(2, 16, 3), spans):
            fill(px, o, x0, y, x1, y + 1, DARK)

    def cross(o, x0=3, y0=3, size=10):
        for k in range(size):
            plot(px, o, [(x0 + k, y0 + k), (x0 + k + 1, y0 + k), (x0 + size - 1 - k, y0 + k),
                         (x0 + size - k, y0 + k)], red)

    copy(0, 1)   # load from file (browse): an open folder
    copy(1, 2)   # save to file: a disk
    letter_a(px, 2 * 16, NAVY)  # font
    lines(3 * 16, [(1, 14), (1, 9), (1, 14), (1, 9), (1, 12)])   # align left
    lines(4 * 16, [(1, 14), (4, 11), (1, 14), (4, 11), (2, 13)])  # centre
    lines(5 * 16, [(1, 14), (6, 14), (1, 14), (6, 14), (3, 14)])  # align right
    # 6 word wrap on: lines and a return arrow; 7 off: a line running out
    o = 6 * 16
    fill(px, o, 1, 2, 14, 3, DARK)
    fill(px, o, 1, 6, 11, 7, DARK)
    fill(px, o, 12, 6, 13, 11, blue)
    fill(px, o, 5, 10, 13, 11, blue)
    plot(px, o, [(6, 8), (6, 9), (6, 12), (6, 13), (7, 9), (7, 12)], blue)
    fill(px, o, 1, 13, 3, 14, DARK)
    o = 7 * 16
    fill(px, o, 1, 2, 15, 3, DARK)
    fill(px, o, 1, 7, 10, 8, DARK)
    fill(px, o, 11, 7, 15, 8, blue)
    plot(px, o, [(13, 5), (13, 6), (13, 9), (13, 10), (12, 5), (12, 10)], blue)
    fill(px, o, 1, 12, 7, 13, DARK)
    # 8 bold, 9 italic, 10 underline
    letter(px, 8 * 16, 4, 2, ["######.", "##...##", "##...##", "######.", "##...##",
                              "##...##", "##...##", "######."], BLACK)
    letter(px, 9 * 16, 4, 2, ["..####", "...##.", "...##.", "..##..", "..##..",
                              ".##...", ".##...", "####.."], BLACK)
    letter(px, 10 * 16, 4, 1, ["##..##", "##..##", "##..##", "##..##", "##..##",
                               "##..##", ".####.", "......", "######"], BLACK)
    # 11 reset text format: an A and a red cross
    letter_a(px, 11 * 16, GREY)
    cross(11 * 16, 8, 8, 6)
    # 12 remove image: a red cross
    cross(12 * 16)
    # 13 pick the transparent colour: a dropper over a checked square
    o = 13 * 16
    for y in range(8, 15):
        for x in range(1, 8):
            px[y][o + x] = SILVER if (x // 2 + y // 2) % 2 else WHITE
    for k in range(7):
        plot(px, o, [(5 + k, 10 - k), (6 + k, 10 - k), (5 + k, 9 - k)], DARK)
    fill(px, o, 11, 1, 14, 4, NAVY)
    plot(px, o, [(4, 11)], blue)
    # 14 remove the transparent colour: a checked square and a cross
    o = 14 * 16
    for y in range(2, 14):
        for x in range(2, 14):
            px[y][o + x] = SILVER if (x // 3 + y // 3) % 2 else WHITE
    cross(o, 6, 6, 8)
    # 15 make project relative: a folder and two dots
    o = 15 * 16
    frame_rect(px, o, 1, 4, 12, 13, (150, 110, 20), (250, 210, 80))
    fill(px, o, 9, 12, 10, 13, NAVY)
    fill(px, o, 12, 12, 13, 13, NAVY)
    # 16 make absolute: a drive
    o = 16 * 16
    frame_rect(px, o, 1, 6, 14, 12, DARK, SILVER)
    fill(px, o, 11, 8, 12, 9, (0, 170, 40))
    copy(17, 10)  # build
    copy(18, 33)  # import image
    return px


def item_bar_glyphs():
    n = 52
    px = canvas(16 * n, 16)
    green, dgreen = (40, 170, 60), (0, 90, 20)
    red, dred = (220, 50, 40), (140, 20, 20)
    blue = (40, 90, 200)

    def plus(o, c=green, ring=dgreen, x0=1, y0=1, size=14):
        m = x0 + size // 2
        fill(px, o, m - 2, y0, m + 1, y0 + size - 1, ring)
        fill(px, o, x0, y0 + size // 2 - 2, x0 + size - 1, y0 + size // 2 + 1, ring)
        fill(px, o, m - 1, y0 + 1, m, y0 + size - 2, c)
        fill(px, o, x0 + 1, y0 + size // 2 - 1, x0 + size - 2, y0 + size // 2, c)

    def minus(o, x0=1, x1=14):
        fill(px, o, x0, 6, x1, 9, dred)
        fill(px, o, x0 + 1, 7, x1 - 1, 8, red)

    def word(o, text, c):
        glyphs = {
            "A": [".#.", "#.#", "###", "#.#", "#.#"],
            "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
            "D": ["##.", "#.#", "#.#", "#.#", "##."],
            "O": [".#.", "#.#", "#.#", "#.#", ".#."],
            "R": ["##.", "#.#", "##.", "#.#", "#.#"],
            "F": ["###", "#..", "##.", "#..", "#.."],
            "T": ["###", ".#.", ".#.", ".#.", ".#."],
            "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
            "!": ["#", "#", "#", ".", "#"],
        }
        x = 0
        for ch in text:
            g = glyphs[ch]
            letter(px, o, x, 0, g, c)
            x += len(g[0]) + 1

    # 0 add, 1 edit, 2 remove
    plus(0)
    o = 16
    frame_rect(px, o, 1, 1, 10, 14, DARK, WHITE)
    for k in range(10):
        fill(px, o, 4 + k, 13 - k - 1, 5 + k, 13 - k, (230, 170, 40))
    minus(32)
    # 3 move up, 4 move down
    vertical_arrow(px, 48, True)
    vertical_arrow(px, 64, False)
    # 13 import from a project: a parcel and an arrow into it
    o = 13 * 16
    frame_rect(px, o, 5, 7, 15, 15, (105, 80, 45), (210, 160, 90))
    side_arrow(px, o, 0, True, blue)
    # 33..39 the condition operations: the operator's word over a small page
    for i, (text, c, mark) in enumerate([("AND", NAVY, "+"), ("AND", NAVY, "new"),
                                         ("OR", (0, 110, 40), "+"), ("OR", (0, 110, 40), "new"),
                                         ("", None, "edit"), ("!", (180, 0, 0), "+"),
                                         ("!", (180, 0, 0), "-")]):
        o = (33 + i) * 16
        frame_rect(px, o, 0, 8, 9, 15, GREY, WHITE)
        for y in (10, 12):
            fill(px, o, 2, y, 7, y, SILVER)
        if text:
            word(o, text, c)
        if mark == "+":
            plus(o, x0=10, y0=9, size=6)
        elif mark == "-":
            fill(px, o, 10, 11, 15, 13, dred)
            fill(px, o, 11, 12, 14, 12, red)
        elif mark == "new":
            frame_rect(px, o, 10, 9, 15, 15, dgreen, (200, 240, 200))
        elif mark == "edit":
            frame_rect(px, o, 0, 0, 15, 15, DARK, WHITE)
            for y in (3, 6, 9, 12):
                fill(px, o, 2, y, 13, y, blue)
    # 40 ON, 41 OFF, 42 ON version, 43 OFF version
    for i, (text, c) in enumerate([("ON", (0, 130, 40)), ("OFF", (180, 0, 0)),
                                   ("ON", (0, 130, 40)), ("OFF", (180, 0, 0))]):
        o = (40 + i) * 16
        word(o, text, c)
        if i >= 2:
            frame_rect(px, o, 2, 8, 13, 15, NAVY, (200, 220, 255))
            fill(px, o, 3, 9, 12, 10, NAVY)
        else:
            fill(px, o, 1, 10, 14, 12, c)
    # 48 add a sub-item: a small plus under a branch
    o = 48 * 16
    fill(px, o, 2, 1, 3, 11, DARK)
    fill(px, o, 2, 10, 7, 11, DARK)
    plus(o, x0=8, y0=6, size=8)
    # 49 map to, 50 map from: a flag and an arrow
    for i, right in enumerate((True, False)):
        o = (49 + i) * 16
        frame_rect(px, o, 0 if right else 9, 2, 6 if right else 15, 7, NAVY, (200, 220, 255))
        fill(px, o, 0 if right else 9, 2, 0 if right else 9, 14, DARK)
        side_arrow(px, o, 8 if right else 1, right, (0, 130, 40))
    # 51 remove a language: a flag and a minus
    o = 51 * 16
    frame_rect(px, o, 1, 1, 9, 6, NAVY, (200, 220, 255))
    fill(px, o, 1, 1, 1, 9, DARK)
    minus(o, 4, 15)
    return px


def gallery_icons():
    px = canvas(80, 16)
    # 0 another file: a plain page
    text_page(px, 0, 3)
    # 16 theme: a palette with four paints
    o = 16
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 / 56 + (y - 7.5) ** 2 / 42 <= 1:
                px[y][o + x] = (230, 200, 150)
    for (x, y), c in zip(((4, 5), (8, 3), (11, 6), (5, 10)),
                         ((220, 40, 40), (40, 90, 200), (40, 170, 60), (240, 190, 0))):
        fill(px, o, x, y, x + 1, y + 1, c)
    fill(px, o, 10, 10, 12, 12, KEY)
    # 32 groups structure: a root box over two branches
    o = 32
    frame_rect(px, o, 5, 1, 10, 4, (150, 110, 20), (250, 210, 80))
    fill(px, o, 7, 5, 8, 7, DARK)
    fill(px, o, 3, 7, 12, 8, DARK)
    fill(px, o, 3, 9, 4, 10, DARK)
    fill(px, o, 11, 9, 12, 10, DARK)
    frame_rect(px, o, 0, 10, 6, 14, (0, 90, 20), (120, 210, 120))
    frame_rect(px, o, 9, 10, 15, 14, (140, 20, 20), (240, 140, 130))
    # 48 text: a page with a capital A
    o = 48
    frame_rect(px, o, 2, 1, 13, 14, DARK, WHITE)
    for y in range(4, 12):
        half = (y - 4) // 2
        plot(px, o, [(7 - half, y), (8 + half, y)], NAVY)
    fill(px, o, 5, 9, 10, 9, NAVY)
    # 64 project: a parcel
    o = 64
    tan = (210, 160, 90)
    frame_rect(px, o, 1, 4, 14, 14, shade(tan, 0.5), tan)
    fill(px, o, 7, 4, 8, 14, (200, 30, 30))
    fill(px, o, 1, 8, 14, 9, (200, 30, 30))
    plot(px, o, [(6, 2), (5, 3), (9, 2), (10, 3)], (200, 30, 30))
    px[0][0] = KEY
    return px


def colour_bar():
    px = canvas(64, 8)
    for x in range(64):
        c = mix((40, 90, 200), WHITE, x / 63)
        for y in range(1, 7):
            px[y][x] = c
    px[0][0] = KEY
    return px


def mark_props(x, y, s):     # a sheet with three lines
    edge = x in (1, s - 2) and 0 < y < s - 1 or y in (1, s - 2) and 0 < x < s - 1
    return edge or (y in (3, 5, 7) and 3 <= x <= s - 4)


def colour_button():
    px = canvas(16, 8)
    for f, colours in enumerate((((220, 40, 40), (40, 170, 60), (40, 90, 200)),
                                 (GREY, SILVER, GREY))):
        for i, c in enumerate(colours):
            fill(px, f * 8, 1 + i * 2, 1, 2 + i * 2, 6, c)
        frame_rect(px, f * 8, 0, 0, 7, 7, DARK if f == 0 else GREY)
    px[0][0] = KEY
    return px


# ---- The main window's shared pictures ----

def help_icon():
    """"HELPICON": a blue round help mark, 16 x 16, transparent at (0, 0)."""
    px = canvas(16, 16)
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 7.5 ** 2:
                px[y][x] = (0, 40, 140) if d >= 6.3 ** 2 else (60, 120, 220)
    letter(px, 0, 6, 3, ["###.", "...#", "..#.", ".#..", "....", ".#.."], WHITE)
    px[0][0] = KEY
    return px


def cabinet_mark():
    """"TOCABINETBMP": the 8 x 8 mark of an item packed in a cabinet."""
    px = canvas(8, 8, (255, 255, 255))
    frame_rect(px, 0, 0, 1, 7, 7, (105, 70, 20), (220, 170, 90))
    fill(px, 0, 1, 0, 6, 1, (180, 120, 50))
    fill(px, 0, 3, 3, 4, 5, (105, 70, 20))
    return px


def pe64_mark():
    """"BMP_PE64": the 7 x 7 mark of a 64-bit program, transparent at (6, 6)."""
    px = canvas(7, 7, (150, 0, 150))
    fill(px, 0, 1, 1, 5, 5, (255, 220, 255))
    plot(px, 0, [(2, 2), (2, 3), (2, 4), (3, 4), (4, 4), (4, 3), (3, 3)], (150, 0, 150))
    px[6][6] = KEY
    return px


def package_marks():
    """"BMP_3264": the package marks, 10 high: both packages at x 0 (14 wide),
    32-bit only at x 10 and 64-bit only at x 20 (7 wide each); 16 high with
    the transparent colour at (15, 15)."""
    px = canvas(27, 16)
    blue, green, red = (30, 60, 190), (20, 150, 40), (190, 30, 30)
    frame_rect(px, 0, 0, 0, 9, 9, shade(blue, 0.6), blue)
    frame_rect(px, 0, 10, 0, 16, 9, shade(green, 0.6), green)
    frame_rect(px, 0, 20, 0, 26, 9, shade(red, 0.6), red)
    # a white notch in each mark's upper corner
    for x in (2, 12, 22):
        fill(px, 0, x, 2, x + 1, 3, WHITE)
    return px


def grid_state_icons():
    """"BMP_GRID": 12 x 12 state icons side by side, transparent at (0, 0):
    0 a folder entry of the list, 12 bound to a shortcut, 24 a special
    entry, 84 bound to an execution, 96 bound to both. Each is filled, so
    its middle shows its own colour."""
    px = canvas(120, 12)
    # 0 a folder
    fill(px, 0, 1, 2, 5, 3, (200, 150, 30))
    frame_rect(px, 0, 1, 3, 10, 10, (150, 100, 20), (230, 190, 60))

    def arrow(o, c):
        plot(px, o, [(3, 8), (4, 7), (5, 6), (7, 4), (8, 3), (6, 3), (7, 3), (8, 4), (8, 5)], c)

    # 12 a shortcut's arrow on light blue
    frame_rect(px, 12, 1, 1, 10, 10, (20, 60, 150), (190, 215, 255))
    arrow(12, (20, 60, 150))
    # 24 a special entry: an exclamation mark on pink
    frame_rect(px, 24, 1, 1, 10, 10, (120, 0, 120), (255, 210, 255))
    fill(px, 24, 5, 3, 6, 6, (120, 0, 120))
    fill(px, 24, 5, 8, 6, 8, (120, 0, 120))
    # 84 an execution: a play mark on light green
    frame_rect(px, 84, 1, 1, 10, 10, (0, 100, 30), (200, 240, 200))
    for k in range(4):
        fill(px, 84, 4 + k, 3 + k, 4 + k, 8 - k, (0, 100, 30))
    # 96 both: the arrow on light orange with a corner of green
    frame_rect(px, 96, 1, 1, 10, 10, (150, 80, 0), (255, 220, 170))
    arrow(96, (20, 60, 150))
    fill(px, 96, 8, 8, 10, 10, (0, 140, 40))
    px[0][0] = KEY
    return px


def tab_green():
    """"TAB_GREEN": a property tab's green icon, 16 x 16, transparent at (0, 0)."""
    px = canvas(16, 16)
    frame_rect(px, 0, 2, 2, 13, 13, (0, 100, 30), (200, 245, 200))
    for y in (5, 8, 11):
        fill(px, 0, 5, y, 10, y, (0, 130, 40))
    return px


def text_default():
    """"TXT_DEFAULT": the default-text mark, 16 x 16, transparent at (0, 0)."""
    px = canvas(16, 16)
    frame_rect(px, 0, 1, 1, 14, 14, GREY, WHITE)
    letter(px, 0, 5, 4, ["#####", "..#..", "..#..", "..#..", "..#..", "..#.."], NAVY)
    px[0][0] = KEY
    return px


def image_list_all():
    """"BMP_IMGLIST_ALL": 16 x 16 cells on magenta, transparent at (0, 0); the
    first five are the build icons of the output pages: 0 single file, 1 a
    local loader, 2 CD image, 3 split package, 4 remote parts."""
    px = canvas(16 * 8, 16)
    tan = (210, 160, 90)
    # 0 single file: one parcel
    frame_rect(px, 0, 2, 4, 13, 14, shade(tan, 0.5), tan)
    fill(px, 0, 7, 4, 8, 14, (200, 30, 30))
    # 1 local loader: a small parcel and a globe
    o = 16
    frame_rect(px, o, 0, 7, 7, 14, shade(tan, 0.5), tan)
    for y in range(16):
        for x in range(16):
            d = (x - 11.5) ** 2 + (y - 5.5) ** 2
            if d <= 4.5 ** 2:
                px[y][o + x] = (30, 90, 200) if d >= 3.5 ** 2 else (150, 200, 255)
    # 2 CD image: a disc
    o = 32
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 1.5 ** 2 <= d <= 7 ** 2:
                px[y][o + x] = GREY if d >= 6.2 ** 2 else mix((200, 220, 255), (255, 230, 200), x / 15)
    # 3 split package: three stacked parts
    o = 48
    for k in range(3):
        frame_rect(px, o, 1 + k * 2, 10 - k * 4, 10 + k * 2, 14 - k * 4, shade(tan, 0.5), tan)
    # 4 remote parts: a globe with a parcel below
    o = 64
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 5.5) ** 2
            if d <= 5.5 ** 2:
                px[y][o + x] = (30, 90, 200) if d >= 4.5 ** 2 or abs(x - 7.5) < 1 else (150, 200, 255)
    frame_rect(px, o, 4, 11, 11, 15, shade(tan, 0.5), tan)
    px[0][0] = KEY
    return px


def help_icons():
    """"BMP_HELPICONS": 16 x 16 cells, transparent at (0, 0): 0 search (a
    magnifier), 1 close (a cross)."""
    px = canvas(32, 16)
    for y in range(16):
        for x in range(16):
            d = (x - 6) ** 2 + (y - 6) ** 2
            if 3.2 ** 2 <= d <= 4.6 ** 2:
                px[y][x] = NAVY
            elif d < 3.2 ** 2:
                px[y][x] = (200, 230, 255)
    for k in range(4):
        fill(px, 0, 9 + k, 9 + k, 10 + k, 10 + k, (120, 70, 20))
    for y in range(3, 13):
        for x in range(3, 13):
            if abs(x - y) <= 1 or abs(x + y - 15) <= 1:
                px[y][16 + x] = (180, 0, 0)
    px[0][0] = KEY
    return px


def tree_arrows():
    """"TREEARROWS": four 12 x 12 cells, transparent at (0, 0): right, down,
    left, up."""
    px = canvas(48, 12)
    for cell, (dx, dy) in enumerate(((1, 0), (0, 1), (-1, 0), (0, -1))):
        for k in range(4):
            for j in range(-3 + k, 4 - k):
                x, y = 5 + dx * (k - 1) + (j if dy else 0), 5 + dy * (k - 1) + (j if dx else 0)
                px[y][cell * 12 + x] = NAVY
    px[0][0] = KEY
    return px


def panel_button(face, text_light):
    """"BTN_7521_*": three 75 x 21 states side by side (normal, pressed,
    disabled) of an embedded panel's button."""
    px = canvas(225, 21, face)
    for s in range(3):
        o = s * 75
        base = face if s < 2 else mix(face, (212, 208, 200), 0.7)
        top, bottom = (shade(base, 1.25), shade(base, 0.6)) if s != 1 else (shade(base, 0.6), shade(base, 1.25))
        for y in range(21):
            c = mix(shade(base, 1.12), shade(base, 0.9), y / 20)
            for x in range(75):
                px[y][o + x] = c
        for x in range(75):
            px[0][o + x], px[20][o + x] = top, bottom
        for y in range(21):
            px[y][o], px[y][o + 74] = top, bottom
    return px


def ruler_glyphs():
    """"RULERGLYPHS": the rich-text ruler's markers, five 6 x 7 cells on
    magenta (the ruler's ticks and numbers show around them): the indents
    are grey-edged silver triangles with their point in column 2, up for
    the left and right indents, down for the first line; a tab stop is a
    black L two pixels thick, a default tab a thin grey L, their upright in
    column 0."""
    px = canvas(30, 7)
    up = ("..g..", ".gsg.", ".gsg.", "gsssg", "gsssg", "ggggg")
    colours = {"g": GREY, "s": SILVER, "k": BLACK}
    for ox, rows in ((0, up), (6, up[::-1]), (18, up)):
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c != ".":
                    px[y][ox + x] = colours[c]
    fill(px, 12, 0, 1, 1, 5, BLACK)
    fill(px, 12, 0, 4, 4, 5, BLACK)
    fill(px, 24, 0, 1, 0, 5, GREY)
    fill(px, 24, 0, 5, 4, 5, GREY)
    return px


def grid_row_move_cursor():
    """"CUR_GRIDROWMOVE": a 32 x 32 monochrome cursor, a hand over a
    vertical double arrow, hot spot (6, 2)."""
    ink = set()
    for y in range(2, 22):
        ink.add((6, y))
        ink.add((7, y))
    for k in range(5):
        for x in range(6 - k, 8 + k):
            ink.add((x, 2 + k))
            ink.add((x, 21 - k))
    outline = set()
    for x, y in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                outline.add((x + dx, y + dy))
    xor = bytearray(128)
    andm = bytearray(b"\xff" * 128)
    for y in range(32):
        for x in range(32):
            row = 31 - y  # bottom-up
            bit = 0x80 >> (x % 8)
            if (x, y) in outline:
                andm[row * 4 + x // 8] &= ~bit & 0xFF
                if (x, y) not in ink:
                    xor[row * 4 + x // 8] |= bit  # white edge, black ink
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 0)
    palette = b"\0\0\0\0\xff\xff\xff\0"
    image = header + palette + bytes(xor) + bytes(andm)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 6, 2, len(image), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


def main():
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__.split("\n\n")[1])
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "bands.bmp": band_strip(),
        "check.bmp": check_strip(WHITE, WHITE, NAVY),
        "checkay.bmp": check_strip((255, 255, 170), (255, 255, 170), (128, 96, 0)),
        "linked.bmp": check_strip((220, 235, 255), (220, 235, 255), (0, 96, 192)),
        "filekinds.bmp": file_kinds(),
        "transparent.bmp": transparent_pattern(),
        "imgback.bmp": background_tile(),
        "outlooktab.bmp": outlook_tabs(),
        "outlookup.bmp": arrow(True),
        "outlookdown.bmp": arrow(False),
        "tabicon.bmp": tab_icon(),
        "updown.bmp": updown(),
    }
    for n, name in enumerate(OUTLOOK_PICTURES):
        pictures["ol_%s.bmp" % name.lower()] = outlook_picture(n)
    pictures.update(grid_pictures())
    pictures["tb_enabled.bmp"] = toolbar_glyphs()
    pictures["tb_disabled.bmp"] = greyed(pictures["tb_enabled.bmp"])
    pictures["ib_enabled.bmp"] = item_bar_glyphs()
    pictures["ib_disabled.bmp"] = greyed(pictures["ib_enabled.bmp"])
    pictures["eb_enabled.bmp"] = editor_bar_glyphs(pictures["tb_enabled.bmp"])
    pictures["eb_disabled.bmp"] = greyed(pictures["eb_enabled.bmp"])
    pictures["galleryicons.bmp"] = gallery_icons()
    pictures["btn_color.bmp"] = colour_button()
    pictures["clrhor.bmp"] = colour_bar()
    pictures["btnprop.bmp"] = button_image(10, mark_props)
    # The buttons the help chapters show in their text (markers #.NAME.#).
    pictures["hlpimg_btnext.bmp"] = help_button(mark_dots)
    pictures["hlpimg_btnexp.bmp"] = help_button(mark_set_v)
    pictures["hlpimg_editgo.bmp"] = help_button(mark_go)
    # The main window's shared pictures.
    pictures["helpicon.bmp"] = help_icon()
    pictures["tocabinet.bmp"] = cabinet_mark()
    pictures["pe64.bmp"] = pe64_mark()
    pictures["pkg3264.bmp"] = package_marks()
    pictures["gridstates.bmp"] = grid_state_icons()
    pictures["tabgreen.bmp"] = tab_green()
    pictures["txtdefault.bmp"] = text_default()
    pictures["imglistall.bmp"] = image_list_all()
    pictures["helpicons.bmp"] = help_icons()
    pictures["treearrows.bmp"] = tree_arrows()
    switch = grid_pictures()["grid_switchexpand.bmp"]
    pictures["switchexpand_g.bmp"] = [[mix(c, (128, 128, 128), 0.5) if c != KEY else c for c in row]
                                      for row in switch]
    for name, face in (("yellow", (250, 220, 90)), ("red", (200, 40, 40)),
                       ("blu", (50, 90, 200)), ("green", (40, 160, 60))):
        pictures["btn7521_%s.bmp" % name] = panel_button(face, name != "yellow")
    pictures["rulerglyphs.bmp"] = ruler_glyphs()
    for name, px in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp24(px))
    with open(os.path.join(folder, "gridrowmove.cur"), "wb") as f:
        f.write(grid_row_move_cursor())


main()
