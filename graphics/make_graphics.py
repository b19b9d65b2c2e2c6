#!/usr/bin/env python3
"""Draws the program's small pictures: the spinner frames, the check-list
boxes, the clear cross, the copy icons, the help mark, the sort arrows and
the progress bar's mascot.
Run it from anywhere; it writes beside itself."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE, GREY, DARK, ORANGE, BLUE, BLACK = (255, 255, 255), (200, 200, 200), (100, 100, 100), (255, 152, 102), (0, 0, 255), (0, 0, 0)


def canvas(w, h, colour=WHITE):
    return [[colour] * w for _ in range(h)]


def write_gif(path, pixels):
    """An uncompressed GIF: every pixel its own code, a clear code before
    the code table would grow, so no LZW state is needed."""
    h, w = len(pixels), len(pixels[0])
    palette = []
    for row in pixels:
        for p in row:
            if p not in palette:
                palette.append(p)
    palette += [(0, 0, 0)] * (128 - len(palette))
    index = {p: i for i, p in enumerate(palette)}
    min_size = 7
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes = []
    for n, p in enumerate(p for row in pixels for p in row):
        if n % ((1 << min_size) - 2) == 0:
            codes.append(clear)
        codes.append(index[p])
    codes.append(end)
    bits = nbits = 0
    data = bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += min_size + 1
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF6, 0, 0))
    for r, g, b in palette:
        out += bytes((r, g, b))
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes((min_size,))
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes((len(chunk),)) + chunk
    out += b"\x00;"
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, pixels):
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + b"\x00" * (stride - len(line))
    header = b"BM" + struct.pack("<IHHI", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def spinner(frame, count=24, size=16):
    img = canvas(size, size)
    c = (size - 1) / 2
    lead = 2 * math.pi * frame / count
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c)
            if 4 <= r <= 7:
                a = (math.atan2(y - c, x - c) - lead) % (2 * math.pi)
                img[y][x] = ORANGE if a < math.pi / 3 else GREY
    return img


def box(checked, size=13):
    img = canvas(size, size)
    for i in range(size):
        img[0][i] = img[size - 1][i] = img[i][0] = img[i][size - 1] = DARK
    if checked:
        for x in range(3, size - 3):
            y = x + 1 if x < 6 else 12 - x
            for d in (0, 1):
                if 0 < y - d < size - 1:
                    img[y - d][x] = BLACK
    return img


def cross(size=12, colour=DARK):
    img = canvas(size, size)
    for i in range(2, size - 2):
        img[i][i] = img[i][size - 1 - i] = colour
    return img


def copy_icon(colour):
    img = canvas(16, 16)
    for (x0, y0) in ((2, 2), (6, 6)):
        for i in range(8):
            img[y0][x0 + i] = img[y0 + 7][x0 + i] = img[y0 + i][x0] = img[y0 + i][x0 + 7] = colour
    return img


def help_mark():
    img = canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if math.hypot(x - 7.5, y - 7.5) <= 7.5:
                img[y][x] = BLUE
    for x, y in ((6, 4), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8), (7, 11)):
        img[y][x] = WHITE
    return img


def arrow(up, size=9):
    img = canvas(size, size)
    for row in range(5):
        y = 2 + row if up else 6 - row
        for x in range(4 - row, 5 + row):
            img[y][x] = DARK
    return img


def mascot(w=20, h=16):
    """The runner along the progress bar: an orange body with a dark eye and
    legs mid-stride, on white."""
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            if ((x - 9) / 7.0) ** 2 + ((y - 6) / 4.5) ** 2 <= 1:
                img[y][x] = ORANGE
    for y in range(2, 6):
        for x in range(14, 19):
            img[y][x] = ORANGE
    img[3][16] = BLACK
    for i in range(4):
        img[11 + i][5 - i] = DARK
        img[11 + i][12 + i] = DARK
    return img


if __name__ == "__main__":
    for n in range(1, 25):
        write_gif(os.path.join(HERE, "spinner%02d.gif" % n), spinner(n - 1))
    write_gif(os.path.join(HERE, "x.gif"), cross())
    write_bmp(os.path.join(HERE, "uncheckedbox.bmp"), box(False))
    write_bmp(os.path.join(HERE, "checkedbox.bmp"), box(True))
    write_bmp(os.path.join(HERE, "Up.bmp"), arrow(True))
    write_bmp(os.path.join(HERE, "Down.bmp"), arrow(False))
    write_png(os.path.join(HERE, "copy icon.gray.16.png"), copy_icon(DARK))
    write_png(os.path.join(HERE, "copy icon.orange.16.png"), copy_icon(ORANGE))
    write_png(os.path.join(HERE, "help.png"), help_mark())
    write_png(os.path.join(HERE, "mascot.png"), mascot())
