#!/usr/bin/env python3
"""Draws the program's pictures: the spinner frames, the check-list boxes,
the clear cross, the copy icons, the help mark, the sort arrows, the
progress bar's mascot, the application icon, the main window's logo and
button pictures and the web stores' name plates.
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
    """RGB pixels, or RGBA ones for a picture with a clear background."""
    h, w = len(pixels), len(pixels[0])
    kind = 6 if len(pixels[0][0]) == 4 else 2
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, kind, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_ico(path, images):
    """A Windows icon of 32-bit pictures (RGBA rows), one entry per size;
    the alpha channel carries the shape, the AND mask stays clear."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for pixels in images:
        h, w = len(pixels), len(pixels[0])
        body = bytearray()
        for row in reversed(pixels):
            for r, g, b, a in row:
                body += bytes((b, g, r, a))
        mask_stride = ((w + 31) // 32) * 4
        body += b"\x00" * (mask_stride * h)
        info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(body), 0, 0, 0, 0)
        blob = info + bytes(body)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs))


# ---- shapes: each a test of a point, painted in layers and sampled 4x4
# per pixel, so edges come out smooth at every size.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, start=0.0, end=360.0):
    """Between the two radii, from start to end degrees (clockwise from
    three o'clock, y pointing down)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if d < r0 or d > r1:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360 or end - start >= 360
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# Block letters of the name plates, five by seven.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    " ": ["00000"] * 7,
}


def text(string, left, top, cell, gap=1.0):
    """The string in block letters: each lit cell a square of the given
    size, letters a cell apart."""
    cells = []
    x = left
    for ch in string:
        rows = GLYPHS[ch]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    cells.append((x + i * cell, top + j * cell))
        x += (len(rows[0]) + gap) * cell
    def inside(px, py):
        for cx, cy in cells:
            if cx <= px < cx + cell and cy <= py < cy + cell:
                return True
        return False
    return inside


def text_width(string, cell, gap=1.0):
    return (len(string) * (5 + gap) - gap) * cell


def render(w, h, layers, design=None, background=(0, 0, 0, 0)):
    """Paints the layers (shape, RGB or RGBA) last on top, on a w by h
    picture; design is the size the shapes are drawn for."""
    dw, dh = design or (w, h)
    sx, sy = dw / w, dh / h
    out = []
    steps = [(i + 0.5) / 4 for i in range(4)]
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for fy in steps:
                for fx in steps:
                    x, y = (px + fx) * sx, (py + fy) * sy
                    colour = background
                    for shape, c in reversed(layers):
                        if shape(x, y):
                            colour = c if len(c) == 4 else c + (255,)
                            break
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            alpha = acc[3] / 16
            if alpha > 0:
                rgb = tuple(int(round(v / acc[3])) for v in acc[:3])
            else:
                rgb = (0, 0, 0)
            row.append(rgb + (int(round(alpha * 255)),))
        out.append(row)
    return out


BRAND, BRAND_DARK, INK = (242, 122, 61), (196, 84, 30), (52, 64, 84)
SKY, LEAF, GOLD, PAPER = (48, 120, 200), (60, 150, 80), (214, 160, 40), (250, 250, 246)


def mark():
    """The program's mark on a 32 by 32 design: an orange tile with a white
    W whose middle stroke ends in the arrows of the two-way flow."""
    w = [segment(8, 9, 11.5, 23, 3.2), segment(11.5, 23, 16, 13, 3.2),
         segment(16, 13, 20.5, 23, 3.2), segment(20.5, 23, 24, 9, 3.2)]
    return [(rounded(1, 1, 31, 31, 7), BRAND), (rounded(1, 17, 31, 31, 7), BRAND_DARK),
            (rect(1, 17, 31, 24), BRAND_DARK), (union(*w), (255, 255, 255))]


def app_icon():
    """The application's icon, at the three sizes the desktop asks for."""
    return [render(n, n, mark(), (32, 32)) for n in (16, 32, 48)]


def arrow_head(tipx, tipy, dx, dy, size):
    """A filled triangle pointing along (dx, dy) with its tip at the point."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = tipx - ux * size, tipy - uy * size
    return polygon([(tipx, tipy), (bx - uy * size * 0.7, by + ux * size * 0.7),
                    (bx + uy * size * 0.7, by - ux * size * 0.7)])


def picture_sync():
    # Two half circles chasing each other: the direction of a sync.
    top = ring(16, 16, 8.5, 12, 190, 340)
    bottom = ring(16, 16, 8.5, 12, 10, 160)
    return [(top, SKY), (arrow_head(27.5, 19.5, 0.35, 1, 6.5), SKY),
            (bottom, LEAF), (arrow_head(4.5, 12.5, -0.35, -1, 6.5), LEAF)]


def picture_key():
    head = minus(circle(10, 16, 7.5), circle(8.5, 16, 2.6))
    shaft = rect(15, 14, 29, 18)
    teeth = union(rect(22, 18, 24.5, 23), rect(26.5, 18, 29, 21.5))
    return [(union(head, shaft, teeth), GOLD)]


def picture_home():
    roof = polygon([(16, 3), (30, 16), (26.5, 16), (16, 6.8), (5.5, 16), (2, 16)])
    return [(rect(7, 14.5, 25, 29), SKY), (roof, BRAND_DARK), (rect(13.5, 20, 18.5, 29), PAPER)]


def picture_account():
    sheet = polygon([(6, 3), (21, 3), (27, 9), (27, 29), (6, 29)])
    inner = polygon([(7.5, 4.5), (20.5, 4.5), (25.5, 9.5), (25.5, 27.5), (7.5, 27.5)])
    fold = polygon([(21, 3), (27, 9), (21, 9)])
    lines = union(*[rect(10, y, 23, y + 1.6) for y in (13, 17, 21, 25)])
    return [(sheet, INK), (inner, PAPER), (fold, (200, 200, 200)), (lines, SKY)]


def picture_barcode():
    bars = []
    x = 4.0
    for width in (2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2):
        bars.append(rect(x, 6, x + width - 0.01, 26))
        x += width + 1
        if x > 28:
            break
    return [(union(*bars), INK), (rect(3, 27, 29, 28.5), INK)]


def picture_families():
    parent = rounded(11, 3, 21, 12, 2)
    links = union(segment(16, 12, 16, 16, 1.6), segment(6.5, 16, 25.5, 16, 1.6),
                  segment(6.5, 16, 6.5, 20, 1.6), segment(16, 16, 16, 20, 1.6), segment(25.5, 16, 25.5, 20, 1.6))
    children = union(rounded(2, 20, 11, 29, 2), rounded(11.5, 20, 20.5, 29, 2), rounded(21, 20, 30, 29, 2))
    return [(links, INK), (parent, BRAND), (children, SKY)]


def picture_categories():
    folder = union(rounded(3, 9, 29, 27, 2), rounded(3, 6, 13, 12, 2))
    tabs = union(*[rect(8, y, 24, y + 1.8) for y in (14, 18.5, 23)])
    return [(folder, GOLD), (rounded(3, 11, 29, 27, 2), (236, 190, 80)), (tabs, (255, 255, 255))]


def picture_gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        teeth.append(segment(16 + 9 * math.cos(a), 16 + 9 * math.sin(a),
                             16 + 13 * math.cos(a), 16 + 13 * math.sin(a), 4.4))
    body = minus(union(circle(16, 16, 10), *teeth), circle(16, 16, 4))
    return [(body, (110, 118, 130))]


def logo():
    """The main window's logo, 200 by 120: the mark over the name."""
    scale, left, top = 44 / 32, 78, 2
    tile = [(lambda x, y, s=s: s((x - left) / scale, (y - top) / scale), c) for s, c in mark()]
    name = text("WEXMORA", (200 - text_width("WEXMORA", 4)) / 2, 58, 4)
    rule = rect(20, 98, 180, 100)
    return render(200, 120, tile + [(name, INK), (rule, BRAND)])


def name_plate(name, colour, accent):
    """A web store's name on a 217 by 49 plate, shown over the store column."""
    cell = min(4.0, 190 / (len(name) * 6 - 1))
    width = text_width(name, cell)
    top = (42 - 7 * cell) / 2
    plate = rounded(0, 0, 216, 48, 8)
    strip = lambda x, y: y >= 41 and plate(x, y)
    return render(217, 49, [(plate, (255, 255, 255)), (strip, accent),
                            (text(name, (217 - width) / 2, top, cell), colour)])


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
    write_ico(os.path.join(HERE, "wexmora.ico"), app_icon())
    buttons = {"sync.ico": picture_sync, "key.ico": picture_key, "home2.ico": picture_home,
               "account.ico": picture_account, "barcode.ico": picture_barcode, "families.ico": picture_families,
               "categories.ico": picture_categories, "gear.ico": picture_gear}
    for name, draw in buttons.items():
        write_ico(os.path.join(HERE, name), [render(n, n, draw(), (32, 32)) for n in (16, 32)])
    write_png(os.path.join(HERE, "wexmora wallpaper 72dpi.png"), logo())
    write_png(os.path.join(HERE, "BIGCOMMERCE2016_217X49.PNG"), name_plate("BIGCOMMERCE", INK, SKY))
    write_png(os.path.join(HERE, "B2BWave.logo.png"), name_plate("B2B WAVE", SKY, LEAF))
    write_png(os.path.join(HERE, "shopify logo_monotone_black_png.png"), name_plate("SHOPIFY", (0, 0, 0), INK))
