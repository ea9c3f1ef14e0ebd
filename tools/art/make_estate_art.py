#!/usr/bin/python3
"""Draws the estate as vectors and writes PNGs: for every area its default look (ground and the
bare house) and one picture per item piece, cropped to the piece, plus the item icons, the area
maps for the new-area pop-up and the area list, and the estate's effect sprites.

    /usr/bin/python3 tools/art/make_estate_art.py            # into assets/Assets/UITexture/
    /usr/bin/python3 tools/art/make_estate_art.py --out DIR  # somewhere else

Writes tools/estate/estate_layout.json (where each cropped piece stands on its house), which the
template tool reads. Same inputs, same bytes; current files are not rewritten. Needs Debian's
python3-cairo.
"""
import argparse
import io
import json
import math
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "estate"))
import estate_content as content  # noqa: E402

W, H = 900, 820
HOUSE = (200, 330, 500, 300)  # the bare house's walls: x, y, w, h


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (a,)


def shade(c, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in c[:3]) + (c[3],)


BROWN = rgb("#6B4423")
WOOD = rgb("#A8683A")
GLASS = rgb("#8FD0F5")
LEAF = rgb("#5CB85C")
LEAF_DARK = rgb("#3F9443")
STONE = rgb("#E6D6BF")
WATER = rgb("#6EC3EE")
WHITE = rgb("#FFFFFF")
SHADOW = rgb("#3B2414", 0.2)


def rounded(cr, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def fill(cr, c):
    if isinstance(c, tuple):
        cr.set_source_rgba(*c)
    else:
        cr.set_source(c)
    cr.fill()


def vgrad(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top)
    g.add_color_stop_rgba(1, *bottom)
    return g


def box(cr, x, y, w, h, r, c, shadow=True):
    if shadow:
        rounded(cr, x + 4, y + 8, w, h, r)
        fill(cr, SHADOW)
    rounded(cr, x, y, w, h, r)
    fill(cr, vgrad(y, y + h, shade(c, 1.08), shade(c, 0.9)))


# --- the pieces ------------------------------------------------------------------------------


def p_roof(cr, x, y, w, h, a):
    cr.move_to(x + 4, y + h + 8)
    cr.line_to(x + w / 2, y + 8)
    cr.line_to(x + w - 4, y + h + 8)
    cr.close_path()
    fill(cr, SHADOW)
    cr.move_to(x, y + h)
    cr.line_to(x + w / 2, y)
    cr.line_to(x + w, y + h)
    cr.close_path()
    fill(cr, vgrad(y, y + h, shade(a["roof"], 1.15), shade(a["roof"], 0.85)))
    for i in range(1, 4):
        yy = y + h * i / 4
        half = (w / 2) * i / 4
        cr.move_to(x + w / 2 - half, yy)
        cr.line_to(x + w / 2 + half, yy)
        cr.set_source_rgba(*shade(a["roof"], 0.75))
        cr.set_line_width(5)
        cr.stroke()


def p_door(cr, x, y, w, h, a):
    rounded(cr, x, y, w, h + 30, 50)
    fill(cr, vgrad(y, y + h, shade(WOOD, 1.1), shade(WOOD, 0.8)))
    ellipse(cr, x + w * 0.78, y + h * 0.55, 9, 9)
    fill(cr, a["accent"])
    cr.rectangle(x + w * 0.2, y + h * 0.2, w * 0.6, 6)
    fill(cr, shade(WOOD, 0.7))


def window(cr, x, y, w, h, a):
    box(cr, x, y, w, h, 16, WHITE)
    rounded(cr, x + 12, y + 12, w - 24, h - 24, 10)
    fill(cr, vgrad(y, y + h, rgb("#D7F0FF"), GLASS))
    cr.rectangle(x + w / 2 - 3, y + 12, 6, h - 24)
    cr.rectangle(x + 12, y + h / 2 - 3, w - 24, 6)
    fill(cr, WHITE)
    rounded(cr, x - 8, y + h - 10, w + 16, 20, 8)
    fill(cr, a["accent"])


def p_chimney(cr, x, y, w, h, a):
    box(cr, x, y + 30, w, h - 30, 10, shade(a["roof"], 0.8))
    rounded(cr, x - 8, y + 24, w + 16, 24, 8)
    fill(cr, shade(a["roof"], 0.65))
    for i, (dx, r) in enumerate(((20, 14), (40, 18), (10, 12))):
        ellipse(cr, x + w / 2 + dx - 20, y + 10 - i * 14, r, r * 0.8)
        fill(cr, rgb("#FFFFFF", 0.7))


def p_fence(cr, x, y, w, h, a):
    # Two runs either side of the path.
    for x0, x1 in ((x, x + w * 0.36), (x + w * 0.64, x + w)):
        cr.rectangle(x0, y + h * 0.35, x1 - x0, 14)
        cr.rectangle(x0, y + h * 0.65, x1 - x0, 14)
        fill(cr, shade(WHITE, 0.92))
        n = int((x1 - x0) / 44)
        for i in range(n + 1):
            px = x0 + i * (x1 - x0 - 26) / max(1, n)
            cr.move_to(px, y + h)
            cr.line_to(px, y + 16)
            cr.line_to(px + 13, y)
            cr.line_to(px + 26, y + 16)
            cr.line_to(px + 26, y + h)
            cr.close_path()
            fill(cr, WHITE)


def p_tree(cr, x, y, w, h, a):
    rounded(cr, x + w / 2 - 18, y + h * 0.5, 36, h * 0.5, 12)
    fill(cr, shade(WOOD, 0.9))
    for dx, dy, r in ((0.5, 0.28, 0.42), (0.3, 0.4, 0.3), (0.7, 0.4, 0.3), (0.5, 0.15, 0.3)):
        ellipse(cr, x + w * dx, y + h * dy, w * r, w * r * 0.95)
        fill(cr, vgrad(y, y + h * 0.6, shade(LEAF, 1.15), LEAF_DARK))
    for dx, dy in ((0.35, 0.3), (0.62, 0.22), (0.55, 0.42)):
        ellipse(cr, x + w * dx, y + h * dy, 9, 9)
        fill(cr, a["accent"])


def p_flowers(cr, x, y, w, h, a):
    rounded(cr, x, y + h * 0.45, w, h * 0.55, 26)
    fill(cr, shade(WOOD, 0.85))
    for i in range(6):
        cx = x + 24 + i * (w - 48) / 5
        ellipse(cr, cx, y + h * 0.45, 26, 20)
        fill(cr, LEAF)
        for k in range(5):
            ang = k * 2 * math.pi / 5
            ellipse(cr, cx + 12 * math.cos(ang), y + h * 0.3 + 12 * math.sin(ang), 9, 9)
            fill(cr, (a["accent"] if i % 2 else rgb("#FF9EB5")))
        ellipse(cr, cx, y + h * 0.3, 6, 6)
        fill(cr, WHITE)


def p_bench(cr, x, y, w, h, a):
    for dx in (0.12, 0.82):
        cr.rectangle(x + w * dx, y + h * 0.5, 16, h * 0.5)
        fill(cr, shade(WOOD, 0.7))
    box(cr, x, y + h * 0.42, w, 22, 8, WOOD, shadow=False)
    box(cr, x + 6, y, w - 12, 22, 8, WOOD, shadow=False)
    box(cr, x + 6, y + 30, w - 12, 14, 6, shade(WOOD, 0.9), shadow=False)


def p_lamp(cr, x, y, w, h, a):
    rounded(cr, x + w / 2 - 8, y + 60, 16, h - 60, 6)
    fill(cr, rgb("#4A4A5A"))
    rounded(cr, x + w / 2 - 26, y + h - 24, 52, 24, 10)
    fill(cr, rgb("#4A4A5A"))
    ellipse(cr, x + w / 2, y + 40, 44, 44)
    fill(cr, rgb("#FFE9A8", 0.45))
    box(cr, x + w / 2 - 26, y + 14, 52, 56, 14, rgb("#FFE08A"), shadow=False)
    rounded(cr, x + w / 2 - 32, y + 4, 64, 16, 8)
    fill(cr, rgb("#4A4A5A"))


def p_path(cr, x, y, w, h, a):
    cr.move_to(x + w * 0.3, y)
    cr.line_to(x + w * 0.7, y)
    cr.line_to(x + w, y + h)
    cr.line_to(x, y + h)
    cr.close_path()
    fill(cr, vgrad(y, y + h, STONE, shade(STONE, 0.92)))
    for i in range(5):
        t = (i + 0.5) / 5
        cx = x + w / 2 + (8 if i % 2 else -10)
        ellipse(cr, cx, y + h * t, 20 + 40 * t, 9 + 8 * t)
        fill(cr, shade(STONE, 0.82))


def p_well(cr, x, y, w, h, a):
    cr.rectangle(x + 20, y + 20, 12, h * 0.6)
    cr.rectangle(x + w - 32, y + 20, 12, h * 0.6)
    fill(cr, shade(WOOD, 0.8))
    cr.move_to(x, y + 30)
    cr.line_to(x + w / 2, y)
    cr.line_to(x + w, y + 30)
    cr.close_path()
    fill(cr, a["roof"])
    box(cr, x + 6, y + h * 0.55, w - 12, h * 0.45, 22, rgb("#C9B79A"))
    ellipse(cr, x + w / 2, y + h * 0.58, (w - 30) / 2, 14)
    fill(cr, WATER)


def p_mailbox(cr, x, y, w, h, a):
    cr.rectangle(x + w / 2 - 6, y + 50, 12, h - 50)
    fill(cr, shade(WOOD, 0.8))
    box(cr, x, y, w, 60, 24, a["roof"], shadow=False)
    cr.rectangle(x + w - 18, y - 10, 8, 30)
    fill(cr, a["accent"])


def p_pond(cr, x, y, w, h, a):
    ellipse(cr, x + w / 2, y + h / 2, w / 2, h / 2)
    fill(cr, shade(STONE, 0.9))
    ellipse(cr, x + w / 2, y + h / 2, w / 2 - 12, h / 2 - 10)
    fill(cr, vgrad(y, y + h, rgb("#9EDBF7"), WATER))
    ellipse(cr, x + w * 0.35, y + h * 0.45, 26, 12)
    fill(cr, LEAF)
    ellipse(cr, x + w * 0.68, y + h * 0.6, 20, 9)
    fill(cr, LEAF)


def p_sign(cr, x, y, w, h, a):
    box(cr, x, y, w, h, 24, a["accent"])
    rounded(cr, x + 12, y + 12, w - 24, h - 24, 16)
    fill(cr, shade(a["accent"], 1.12))
    for i in range(3):
        ellipse(cr, x + w * (0.3 + 0.2 * i), y + h / 2, 12, 12)
        fill(cr, WHITE)


def p_awning(cr, x, y, w, h, a):
    n = 8
    for i in range(n):
        cr.rectangle(x + i * w / n, y, w / n, h * 0.6)
        fill(cr, a["accent"] if i % 2 else WHITE)
        cr.arc(x + (i + 0.5) * w / n, y + h * 0.6, w / n / 2, 0, math.pi)
        fill(cr, a["accent"] if i % 2 else WHITE)


def p_boat(cr, x, y, w, h, a):
    cr.move_to(x, y + h * 0.55)
    cr.line_to(x + w, y + h * 0.55)
    cr.line_to(x + w * 0.82, y + h)
    cr.line_to(x + w * 0.18, y + h)
    cr.close_path()
    fill(cr, vgrad(y + h * 0.5, y + h, shade(a["roof"], 1.1), shade(a["roof"], 0.8)))
    cr.rectangle(x + w / 2 - 5, y, 10, h * 0.55)
    fill(cr, shade(WOOD, 0.8))
    cr.move_to(x + w / 2 + 8, y + 6)
    cr.line_to(x + w / 2 + 8, y + h * 0.5)
    cr.line_to(x + w * 0.9, y + h * 0.5)
    cr.close_path()
    fill(cr, WHITE)


def p_barrel(cr, x, y, w, h, a):
    rounded(cr, x, y, w, h, 30)
    fill(cr, vgrad(y, y + h, shade(WOOD, 1.1), shade(WOOD, 0.78)))
    for t in (0.25, 0.75):
        cr.rectangle(x, y + h * t - 5, w, 10)
        fill(cr, rgb("#7A7A86"))


def p_lantern(cr, x, y, w, h, a):
    cr.rectangle(x + w / 2 - 2, y, 4, 24)
    fill(cr, BROWN)
    ellipse(cr, x + w / 2, y + h * 0.55, w / 2, h * 0.38)
    fill(cr, vgrad(y, y + h, shade(rgb("#FF6B5B"), 1.1), shade(rgb("#FF6B5B"), 0.8)))
    rounded(cr, x + w * 0.25, y + 20, w * 0.5, 14, 5)
    rounded(cr, x + w * 0.25, y + h - 20, w * 0.5, 14, 5)
    fill(cr, a["accent"])


def p_flag(cr, x, y, w, h, a):
    cr.rectangle(x + 10, y, 8, h)
    fill(cr, rgb("#4A4A5A"))
    cr.move_to(x + 18, y + 8)
    cr.curve_to(x + w * 0.5, y - 10, x + w * 0.7, y + 40, x + w, y + 24)
    cr.line_to(x + w, y + 84)
    cr.curve_to(x + w * 0.7, y + 100, x + w * 0.5, y + 60, x + 18, y + 78)
    cr.close_path()
    fill(cr, a["accent"])


def p_fountain(cr, x, y, w, h, a):
    ellipse(cr, x + w / 2, y + h * 0.78, w / 2, h * 0.22)
    fill(cr, shade(STONE, 0.85))
    ellipse(cr, x + w / 2, y + h * 0.74, w / 2 - 14, h * 0.14)
    fill(cr, WATER)
    rounded(cr, x + w / 2 - 14, y + h * 0.3, 28, h * 0.45, 10)
    fill(cr, STONE)
    for dx in (-1, 1):
        cr.move_to(x + w / 2, y + h * 0.28)
        cr.curve_to(x + w / 2 + dx * w * 0.25, y, x + w / 2 + dx * w * 0.35, y + h * 0.3,
                    x + w / 2 + dx * w * 0.38, y + h * 0.66)
        cr.set_source_rgba(*rgb("#BDE8FB"))
        cr.set_line_width(10)
        cr.stroke()


def p_snowman(cr, x, y, w, h, a):
    ellipse(cr, x + w / 2, y + h * 0.72, w * 0.45, h * 0.28)
    fill(cr, WHITE)
    ellipse(cr, x + w / 2, y + h * 0.32, w * 0.3, h * 0.2)
    fill(cr, WHITE)
    ellipse(cr, x + w * 0.43, y + h * 0.3, 5, 5)
    ellipse(cr, x + w * 0.57, y + h * 0.3, 5, 5)
    fill(cr, BROWN)
    cr.move_to(x + w / 2, y + h * 0.35)
    cr.line_to(x + w / 2 + 26, y + h * 0.38)
    cr.line_to(x + w / 2, y + h * 0.4)
    cr.close_path()
    fill(cr, rgb("#FF8C42"))
    rounded(cr, x + w * 0.28, y + h * 0.45, w * 0.44, 14, 7)
    fill(cr, a["roof"])


def p_windmill(cr, x, y, w, h, a):
    cx, cy = x + w / 2, y + h * 0.38
    cr.move_to(cx - 30, y + h)
    cr.line_to(cx - 16, cy)
    cr.line_to(cx + 16, cy)
    cr.line_to(cx + 30, y + h)
    cr.close_path()
    fill(cr, shade(WHITE, 0.95))
    for k in range(4):
        ang = math.pi / 4 + k * math.pi / 2
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(ang)
        rounded(cr, 6, -18, w * 0.44, 36, 10)
        fill(cr, shade(a["accent"], 1.0 if k % 2 else 0.85))
        cr.restore()
    ellipse(cr, cx, cy, 16, 16)
    fill(cr, BROWN)


def p_table(cr, x, y, w, h, a):
    ellipse(cr, x + w / 2, y + h * 0.3, w / 2, h * 0.22)
    fill(cr, shade(WOOD, 1.05))
    cr.rectangle(x + w / 2 - 10, y + h * 0.35, 20, h * 0.65)
    fill(cr, shade(WOOD, 0.75))
    rounded(cr, x + w * 0.38, y, 34, 30, 10)
    fill(cr, WHITE)
    rounded(cr, x + w * 0.56, y + 6, 24, 24, 8)
    fill(cr, a["accent"])


DRAW = {
    "roof": p_roof, "door": p_door, "window_l": window, "window_r": window, "chimney": p_chimney,
    "fence": p_fence, "tree": p_tree, "flowers": p_flowers, "bench": p_bench, "lamp": p_lamp,
    "path": p_path, "well": p_well, "mailbox": p_mailbox, "pond": p_pond, "sign": p_sign,
    "awning": p_awning, "boat": p_boat, "barrel": p_barrel, "lantern": p_lantern, "flag": p_flag,
    "fountain": p_fountain, "snowman": p_snowman, "windmill": p_windmill, "table": p_table,
}


def palette(area):
    _, ground, wall, roof, accent, _ = area
    return {"ground": rgb(ground), "wall": rgb(wall), "roof": rgb(roof), "accent": rgb(accent)}


def draw_default(cr, a):
    """The ground and the bare house: what an area shows before anything is bought."""
    ellipse(cr, W / 2, H - 130, W / 2 - 10, 120)
    fill(cr, vgrad(H - 250, H, shade(a["ground"], 1.08), shade(a["ground"], 0.86)))
    x, y, w, h = HOUSE
    rounded(cr, x + 6, y + 12, w, h, 20)
    fill(cr, SHADOW)
    rounded(cr, x, y, w, h, 20)
    fill(cr, vgrad(y, y + h, shade(a["wall"], 1.04), shade(a["wall"], 0.9)))
    # Bricks sketched on the bare walls, so the house reads as waiting to be furnished.
    for i in range(4):
        for j in range(3):
            rounded(cr, x + 40 + j * 160 + (40 if i % 2 else 0), y + 40 + i * 64, 80, 22, 8)
            fill(cr, shade(a["wall"], 0.93))


def draw_piece(cr, kind, a):
    x, y, w, h = content.KINDS[kind][1]
    DRAW[kind](cr, x, y, w, h, a)


def surface(w=W, h=H):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def crop(s):
    """The piece's bounding box (x, y, w, h) of non-transparent pixels and the cropped surface."""
    s.flush()
    w, h, stride = s.get_width(), s.get_height(), s.get_stride()
    data = bytes(s.get_data())
    xs, ys = [], []
    for yy in range(h):
        row = data[yy * stride:(yy + 1) * stride]
        alpha = row[3::4]
        if any(alpha):
            ys.append(yy)
            first = next(i for i, v in enumerate(alpha) if v)
            last = len(alpha) - 1 - next(i for i, v in enumerate(reversed(alpha)) if v)
            xs += [first, last]
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    out, cr = surface(x1 - x0, y1 - y0)
    cr.set_source_surface(s, -x0, -y0)
    cr.paint()
    return (x0, y0, x1 - x0, y1 - y0), out


def png_bytes(s):
    buf = io.BytesIO()
    s.write_to_png(buf)
    return buf.getvalue()


class Writer:
    def __init__(self, out):
        self.out, self.changed, self.total = out, 0, 0

    def put(self, rel, data):
        path = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.total += 1
        if os.path.exists(path) and open(path, "rb").read() == data:
            return
        with open(path, "wb") as f:
            f.write(data)
        self.changed += 1


def icon(kind, a, size=160):
    """A piece on a round cream badge, for the unlock panel's rows."""
    s, cr = surface(size, size)
    ellipse(cr, size / 2, size / 2 + 4, size / 2 - 4, size / 2 - 8)
    fill(cr, SHADOW)
    ellipse(cr, size / 2, size / 2, size / 2 - 6, size / 2 - 10)
    fill(cr, vgrad(0, size, rgb("#FFF6E5"), rgb("#F5E2C0")))
    piece, pcr = surface()
    draw_piece(pcr, kind, a)
    (x, y, w, h), cropped = crop(piece)
    k = (size - 44) / max(w, h)
    cr.translate(size / 2 - w * k / 2, size / 2 - h * k / 2)
    cr.scale(k, k)
    cr.set_source_surface(cropped, 0, 0)
    cr.paint()
    return s


def scene(index, bought=None):
    a = palette(content.AREAS[index])
    s, cr = surface()
    draw_default(cr, a)
    kinds = content.AREAS[index][5] if bought is None else bought
    # The build order draws back to front except the roof, which caps the walls.
    for kind in sorted(kinds, key=lambda k: 0 if k in ("tree", "windmill", "chimney") else 1):
        draw_piece(cr, kind, a)
    return s


def area_map(index, w=600, h=300):
    """The finished area on a sky card: the new-area pop-up's and the area list's picture."""
    a = palette(content.AREAS[index])
    s, cr = surface(w, h)
    rounded(cr, 0, 0, w, h, 36)
    cr.save()
    cr.clip()
    cr.rectangle(0, 0, w, h)
    fill(cr, vgrad(0, h, rgb("#BFE6FF"), rgb("#EAF7FF")))
    ellipse(cr, w * 0.82, h * 0.2, 34, 34)
    fill(cr, rgb("#FFE08A"))
    ellipse(cr, w / 2, h + 40, w * 0.7, 120)
    fill(cr, shade(a["ground"], 0.95))
    k = (h - 16) / H
    cr.translate(w / 2 - W * k / 2, 12)
    cr.scale(k, k)
    cr.set_source_surface(scene(index), 0, 0)
    cr.paint()
    cr.restore()
    return s


def effects(writer):
    """Soft glowing dots for the star trail, the flights and the bursts."""
    for name, col, size in (("spark_gold", "#FFC83D", 64), ("spark_white", "#FFFFFF", 64),
                            ("glow_ring", "#FFE08A", 160)):
        s, cr = surface(size, size)
        g = cairo.RadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2)
        c = rgb(col)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], 1)
        g.add_color_stop_rgba(0.45, c[0], c[1], c[2], 0.8)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
        cr.set_source(g)
        cr.paint()
        writer.put("estate/fx/%s.png" % name, png_bytes(s))


def chest(writer):
    """The area chest, closed and open."""
    for name, open_ in (("chest_closed", False), ("chest_open", True)):
        s, cr = surface(360, 320)
        ellipse(cr, 180, 296, 150, 20)
        fill(cr, SHADOW)
        box(cr, 40, 140, 280, 150, 28, rgb("#C8742F"))
        cr.rectangle(40, 190, 280, 22)
        fill(cr, rgb("#FFC83D"))
        if open_:
            ellipse(cr, 180, 140, 130, 40)
            fill(cr, rgb("#FFE9A8"))
            for dx in (-60, 0, 60):
                ellipse(cr, 180 + dx, 122, 26, 26)
                fill(cr, rgb("#FFC83D"))
            rounded(cr, 40, 40, 280, 70, 30)
            fill(cr, vgrad(40, 110, rgb("#D98A45"), rgb("#B5652A")))
        else:
            rounded(cr, 36, 80, 288, 84, 34)
            fill(cr, vgrad(80, 164, rgb("#D98A45"), rgb("#B5652A")))
            cr.rectangle(36, 140, 288, 20)
            fill(cr, rgb("#FFC83D"))
        box(cr, 156, 168, 48, 58, 12, rgb("#FFC83D"), shadow=False)
        ellipse(cr, 180, 192, 8, 8)
        fill(cr, BROWN)
        writer.put("estate/%s.png" % name, png_bytes(s))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "Assets", "UITexture"))
    args = ap.parse_args()
    writer = Writer(args.out)
    layout = {}
    for i, area in enumerate(content.AREAS):
        n = i + 1
        a = palette(area)
        s, cr = surface()
        draw_default(cr, a)
        writer.put("estate/House%d/moren.png" % n, png_bytes(s))
        pieces = {}
        for kind in area[5]:
            ps, pcr = surface()
            draw_piece(pcr, kind, a)
            (x, y, w, h), cropped = crop(ps)
            writer.put("estate/House%d/%s.png" % (n, kind), png_bytes(cropped))
            writer.put("AreaIcon/Area%d/icon_%s.png" % (n, kind), png_bytes(icon(kind, a)))
            pieces[kind] = [x, y, w, h]
        layout[str(n)] = pieces
        writer.put("area/map/ui_map_%d.png" % n, png_bytes(area_map(i)))
    effects(writer)
    chest(writer)
    with open(os.path.join(ROOT, "tools", "estate", "estate_layout.json"), "w") as f:
        json.dump({"canvas": [W, H], "pieces": layout}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("estate art: %d files, %d changed" % (writer.total, writer.changed))


if __name__ == "__main__":
    main()
