#!/usr/bin/env python3
"""Draws the button bitmaps (25 x 19, 16 colours) and the two icons of INI Quintell.

Writes res/bitmaps/<n>.bmp (900, 1001-1012, 2001-2012, 3001-3012) as 4-bit Windows bitmaps, and
res/icons/ICON_1 and ICON_10 each twice from one drawing: as a 32 x 32, 16-colour Windows icon
(.ico, the window's icon) and as PNG (.png, read without the image-format plugin by the dialogs). Standard library only; run from
anywhere, the output goes next to this script's parent directory. With --preview DIR it also
writes each picture eight times enlarged as PNG for looking at.
"""

import os
import struct
import sys
import zlib

# The 16 colours of the standard VGA palette, in the usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Letters of the drawings below; '.' leaves the face showing.
INK = {
    'K': 0, 'r': 1, 'g': 2, 'y': 3, 'b': 4, 'm': 5, 'c': 6, 'L': 7,
    'D': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'W': 15,
}
BLACK, GREY, DARK, WHITE = 0, 7, 8, 15

W, H = 25, 19
SYMBOL_W, SYMBOL_H = 15, 11
SYMBOL_X, SYMBOL_Y = 5, 4  # where the symbol sits on the normal face

# The twelve symbols, 15 x 11 each.
SYMBOLS = {
    1: [  # exit: a red arrow pointing left, then two red bars
        "...............",
        "....R....RR.RR.",
        "...RR....RR.RR.",
        "..RRR....RR.RR.",
        ".RRRRRRR.RR.RR.",
        "RRRRRRRR.RR.RR.",
        ".RRRRRRR.RR.RR.",
        "..RRR....RR.RR.",
        "...RR....RR.RR.",
        "....R....RR.RR.",
        "...............",
    ],
    2: [  # configure: a list of three entries, the middle one red
        "KKK............",
        "KWK.KKKKKKKKKK.",
        "KKK............",
        "...............",
        "RRR............",
        "RWR.RRRRRRRRRR.",
        "RRR............",
        "...............",
        "KKK............",
        "KWK.KKKKKKKKKK.",
        "KKK............",
    ],
    3: [  # help: a question mark
        "....bbbbbb.....",
        "...bb....bb....",
        "...bb....bb....",
        ".........bb....",
        "........bb.....",
        ".......bb......",
        "......bb.......",
        "......bb.......",
        "...............",
        "......bb.......",
        "......bb.......",
    ],
    4: [  # drive reset: a disk drive with its slot and light
        "...............",
        "...............",
        "KKKKKKKKKKKKKKK",
        "KWWWWWWWWWWWWWK",
        "KWKKKKKKKKKKKDK",
        "KWWWWWWWWWWWWDK",
        "KWWWWWWWWWGGWDK",
        "KDDDDDDDDDDDDDK",
        "KKKKKKKKKKKKKKK",
        "...............",
        "...............",
    ],
    5: [  # directory refresh: a backslash
        "...KK..........",
        "...KK..........",
        "....KK.........",
        "....KK.........",
        ".....KK........",
        "......KK.......",
        ".......KK......",
        ".......KK......",
        "........KK.....",
        "........KK.....",
        ".........KK....",
    ],
    6: [  # file refresh: a yellow folder
        "...............",
        ".KKKKK.........",
        "KYYYYYK........",
        "KYYYYYKKKKKKKK.",
        "KYYYYYYYYYYYYK.",
        "KYYYYYYYYYYYYK.",
        "KYYYYYYYYYYYYK.",
        "KYYYYYYYYYYYYK.",
        "KYYYYYYYYYYYyK.",
        "KyyyyyyyyyyyyK.",
        "KKKKKKKKKKKKKK.",
    ],
    7: [  # file and section help: a blue arrow pointing right at a question mark
        "..........bbbb.",
        ".........bb..bb",
        "....B........bb",
        "....BB......bb.",
        "BBBBBBB....bb..",
        "BBBBBBBB...bb..",
        "BBBBBBB....bb..",
        "....BB.........",
        "....B......bb..",
        "...........bb..",
        "...............",
    ],
    8: [  # delete: scissors
        "..K.......K....",
        "..KK.....KK....",
        "...KK...KK.....",
        "....KK.KK......",
        ".....KKK.......",
        "......K........",
        ".....RKR.......",
        "..RRRR.RRRR....",
        ".R...R.R...R...",
        ".R...R.R...R...",
        "..RRR...RRR....",
    ],
    9: [  # new: a green plus sign
        "......GGg......",
        "......GGg......",
        "......GGg......",
        "......GGg......",
        "..GGGGGGGGGGg..",
        "..GGGGGGGGGGg..",
        "..ggggGGgggggg.",
        "......GGg......",
        "......GGg......",
        "......GGg......",
        "......ggg......",
    ],
    10: [  # paste: a green arrow pointing into a clipboard
        "........KKK....",
        ".....yyyKWKyyy.",
        ".....yWWWWWWWy.",
        "..G..yWKKKKKWy.",
        "..GG.yWWWWWWWy.",
        "GGGGGGWKKKKKWy.",
        "GGGGGGGWWWWWWy.",
        "GGGGGGWKKKKWWy.",
        "..GG.yWWWWWWWy.",
        "..G..yWWWWWWWy.",
        ".....yyyyyyyyy.",
    ],
    11: None,  # restore: thumb down, the save picture upside down
    12: [  # save: a thumb pointing up
        ".....KK........",
        "....KWWK.......",
        "....KWWK.......",
        "...KWWWK.......",
        "KKKKWWWKKKKK...",
        "KbKWWWWWWWWWK..",
        "KbKWWWWWWKKKK..",
        "KbKWWWWWWWWWK..",
        "KbKWWWWWWKKKK..",
        "KbKWWWWWWWWK...",
        "KKK.KKKKKKKK...",
    ],
}
SYMBOLS[11] = list(reversed(SYMBOLS[12]))


def blank(colour=GREY):
    return [[colour] * W for _ in range(H)]


def hline(img, x0, x1, y, c):
    for x in range(x0, x1 + 1):
        img[y][x] = c


def vline(img, x, y0, y1, c):
    for y in range(y0, y1 + 1):
        img[y][x] = c


def raised(img, x0, y0, x1, y1, depth):
    """A raised face: white highlight top and left, dark grey shadow bottom and right."""
    for d in range(depth):
        hline(img, x0 + d, x1 - d, y0 + d, WHITE)
        vline(img, x0 + d, y0 + d, y1 - d, WHITE)
        hline(img, x0 + d, x1 - d, y1 - d, DARK)
        vline(img, x1 - d, y0 + d, y1 - d, DARK)


def border(img):
    hline(img, 0, W - 1, 0, BLACK)
    hline(img, 0, W - 1, H - 1, BLACK)
    vline(img, 0, 0, H - 1, BLACK)
    vline(img, W - 1, 0, H - 1, BLACK)


def dotted_rect(img, x0, y0, x1, y1):
    """The focus rectangle: every other pixel black, starting at the corner."""
    for x in range(x0, x1 + 1):
        if (x - x0) % 2 == 0:
            img[y0][x] = BLACK
            img[y1][x] = BLACK
    for y in range(y0, y1 + 1):
        if (y - y0) % 2 == 0:
            img[y][x0] = BLACK
            img[y][x1] = BLACK


def stamp(img, symbol, ox, oy):
    assert len(symbol) == SYMBOL_H, symbol
    for y, row in enumerate(symbol):
        assert len(row) == SYMBOL_W, row
        for x, ch in enumerate(row):
            if ch != '.':
                img[oy + y][ox + x] = INK[ch]


def normal(symbol):
    img = blank()
    raised(img, 0, 0, W - 1, H - 1, 2)
    stamp(img, symbol, SYMBOL_X, SYMBOL_Y)
    return img


def focused(symbol):
    img = blank()
    border(img)
    raised(img, 1, 1, W - 2, H - 2, 1)
    vline(img, W - 3, 2, H - 3, DARK)
    hline(img, 2, W - 3, H - 3, DARK)
    stamp(img, symbol, SYMBOL_X, SYMBOL_Y)
    dotted_rect(img, SYMBOL_X - 2, SYMBOL_Y - 2, SYMBOL_X + SYMBOL_W + 1, SYMBOL_Y + SYMBOL_H + 1)
    return img


def pressed(symbol):
    img = blank()
    border(img)
    # Sunken: the shadow falls on the top and left inside the border.
    hline(img, 1, W - 2, 1, DARK)
    vline(img, 1, 1, H - 2, DARK)
    stamp(img, symbol, SYMBOL_X + 1, SYMBOL_Y + 1)
    dotted_rect(img, SYMBOL_X - 1, SYMBOL_Y - 1, SYMBOL_X + SYMBOL_W + 2, SYMBOL_Y + SYMBOL_H + 2)
    return img


def disabled():
    img = blank()
    raised(img, 0, 0, W - 1, H - 1, 2)
    # A sunken panel of grey and white checks where the symbol would be.
    x0, y0, x1, y1 = SYMBOL_X - 1, SYMBOL_Y - 1, SYMBOL_X + SYMBOL_W, SYMBOL_Y + SYMBOL_H
    hline(img, x0, x1, y0, DARK)
    vline(img, x0, y0, y1, DARK)
    hline(img, x0, x1, y1, WHITE)
    vline(img, x1, y0, y1, WHITE)
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1):
            img[y][x] = WHITE if (x + y) % 2 == 0 else GREY
    return img


def bmp4(img):
    """A bottom-up BITMAPINFOHEADER bitmap with 4 bits per pixel."""
    height, width = len(img), len(img[0])
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = b""
    for row in reversed(img):
        packed = bytearray()
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            packed.append((hi << 4) | lo)
        rows += bytes(packed) + b"\0" * (row_bytes - len(packed))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 3780, 3780, 16, 16)
    return header + info + palette + rows


def png(rgba_rows):
    """An 8-bit RGBA PNG from rows of (r, g, b, a) tuples."""
    height, width = len(rgba_rows), len(rgba_rows[0])
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico4(drawing):
    """A 32 x 32, 16-colour Windows icon: 4-bit colour image and a 1-bit transparency mask."""
    size = 32
    xor = b""
    mask = b""
    for line in reversed(drawing):
        packed = bytearray()
        for x in range(0, size, 2):
            pair = [0 if line[i] == ' ' else INK[line[i]] for i in (x, x + 1)]
            packed.append((pair[0] << 4) | pair[1])
        xor += bytes(packed)
        bits = 0
        for ch in line:
            bits = (bits << 1) | (1 if ch == ' ' else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    image = (struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0,
                         16, 0) + palette + xor + mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def icon_from(drawing):
    rows = []
    for line in drawing:
        assert len(line) == 32, line
        rows.append([(0, 0, 0, 0) if ch == ' ' else PALETTE[INK[ch]] + (255,) for ch in line])
    assert len(rows) == 32
    return rows


# ICON_10: a red raised hand on a grey square.
ICON_10 = [
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KWWWWWWWWWWWWWWWWWWWWWWWWWWWWWDK",
    "KWLLLLLLLLLLLLLLLLLLLLLLLLLLLLDK",
    "KWLLLLLLLLLLLKKLLLLLLLLLLLLLLLDK",
    "KWLLLLLLLLKKKRRKKLLLLLLLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRKKLLLLLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRRKLLLLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRRKKKLLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLLLLLKRRKRRKRRKRRRKLLLLLLLDK",
    "KWLLLKKLLKRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLKRRKLKRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLKRRRKKRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLLKRRRKRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLLKRRRRRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLLLKRRRRRRRRRRRRRRRKLLLLLLLDK",
    "KWLLLLKRRRRRRRRRRRRRRKLLLLLLLLDK",
    "KWLLLLLKRRRRRRRRRRRRRKLLLLLLLLDK",
    "KWLLLLLLKRRRRRRRRRRRKLLLLLLLLLDK",
    "KWLLLLLLLKRRRRRRRRRRKLLLLLLLLLDK",
    "KWLLLLLLLLKRRRRRRRRKLLLLLLLLLLDK",
    "KWLLLLLLLLKRRRRRRRRKLLLLLLLLLLDK",
    "KWLLLLLLLLKRRRRRRRRKLLLLLLLLLLDK",
    "KWLLLLLLLLKKKKKKKKKKLLLLLLLLLLDK",
    "KWLLLLLLLLLLLLLLLLLLLLLLLLLLLLDK",
    "KWLLLLLLLLLLLLLLLLLLLLLLLLLLLLDK",
    "KWDDDDDDDDDDDDDDDDDDDDDDDDDDDDDK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
]

# ICON_1: the program's own: an .INI page, a bracketed section and key lines, with a quill of
# five coloured bands standing for the five rows of the editor.
ICON_1 = [
    "                                ",
    "   KKKKKKKKKKKKKKKKKKK          ",
    "   KWWWWWWWWWWWWWWWWWKK         ",
    "   KWWWWWWWWWWWWWWWWWKWK        ",
    "   KWWWWWWWWWWWWWWWWWKWWK       ",
    "   KWWrrWWWWWWWWWWrrWKKKKK      ",
    "   KWWrWWbbbbbbbbWWrWWWWWK      ",
    "   KWWrWWbbbbbbbbWWrWWWWWK      ",
    "   KWWrrWWWWWWWWWWrrWWWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWDDDDDWKKWDDDDDDDWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWDDDDDDWKKWDDDDDWWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWDDDDWKKWDDDDDDDDWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWrrWWWWWWWWWWrrWWWWWK      ",
    "   KWWrWWggggggggWWrWWWWWK      ",
    "   KWWrWWggggggggWWrWWWWWK      ",
    "   KWWrrWWWWWWWWWWrrWWWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWDDDDDDWKKWDDDDDWWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK      ",
    "   KWWDDDDDWKKWDDDDDDDWWWK      ",
    "   KWWWWWWWWWWWWWWWWWWWWWK  RR  ",
    "   KWWWWWWWWWWWWWWWWWWWWWK RRYY ",
    "   KWWWWWWWWWWWWWWWWWWWWWKRRYYGG",
    "   KWWWWWWWWWWWWWWWWWWWWWRRYYGGB",
    "   KWWWWWWWWWWWWWWWWWWWWRRYYGGBB",
    "   KWWWWWWWWWWWWWWWWWWWKKYYGGBB ",
    "   KKKKKKKKKKKKKKKKKKKKKKKGGBB  ",
    "                         KBB    ",
]


def preview(img_rows, scale):
    return [[px for px in row for _ in range(scale)] for row in img_rows for _ in range(scale)]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bitmaps = os.path.join(root, "res", "bitmaps")
    icons = os.path.join(root, "res", "icons")
    os.makedirs(bitmaps, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    preview_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview_dir = sys.argv[2]
        os.makedirs(preview_dir, exist_ok=True)

    pictures = {900: disabled()}
    for n, symbol in SYMBOLS.items():
        pictures[1000 + n] = normal(symbol)
        pictures[2000 + n] = pressed(symbol)
        pictures[3000 + n] = focused(symbol)
    for number, img in sorted(pictures.items()):
        with open(os.path.join(bitmaps, f"{number}.bmp"), "wb") as f:
            f.write(bmp4(img))
        if preview_dir:
            rgba = [[PALETTE[c] + (255,) for c in row] for row in img]
            with open(os.path.join(preview_dir, f"{number}.png"), "wb") as f:
                f.write(png(preview(rgba, 8)))

    for name, drawing in (("ICON_1", ICON_1), ("ICON_10", ICON_10)):
        rows = icon_from(drawing)
        with open(os.path.join(icons, f"{name}.png"), "wb") as f:
            f.write(png(rows))
        with open(os.path.join(icons, f"{name}.ico"), "wb") as f:
            f.write(ico4(drawing))
        if preview_dir:
            with open(os.path.join(preview_dir, f"{name}.png"), "wb") as f:
                f.write(png(preview(rows, 8)))


if __name__ == "__main__":
    main()
