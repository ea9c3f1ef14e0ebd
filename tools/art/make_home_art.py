#!/usr/bin/python3
"""Draws the home page's own pictures as vectors and writes them as PNGs: the estate's first
house, and the glowing ring the energy counter wears while energy is unlimited.

    /usr/bin/python3 tools/art/make_home_art.py            # into assets/Assets/UITexture/home/
    /usr/bin/python3 tools/art/make_home_art.py --out DIR  # somewhere else

The home page stands the house on the sky-and-garden backdrop until the estate draws its houses
piece by piece. Same inputs, same bytes; a file that is already current is not rewritten. Needs
Debian's python3-cairo only.
"""
import argparse
import io
import math
import os

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UITexture", "home")


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (a,)


CREAM = rgb("#FFF6E5")
WALL = rgb("#FBE3C0")
WALL_DARK = rgb("#EFC99A")
ROOF = rgb("#FF6B5B")
ROOF_DARK = rgb("#D9483B")
BROWN = rgb("#6B4423")
WOOD = rgb("#A8683A")
GLASS = rgb("#8FD0F5")
GLASS_LIGHT = rgb("#D7F0FF")
LEAF = rgb("#5CB85C")
LEAF_DARK = rgb("#3F9443")
LEAF_LIGHT = rgb("#8BD48B")
SUN = rgb("#FFC83D")
PINK = rgb("#FF9EB5")
STONE = rgb("#E6D6BF")
SHADOW = rgb("#3B2414", 0.22)


def rounded(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def vgrad(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top)
    g.add_color_stop_rgba(1, *bottom)
    return g


def fill(cr, src):
    if isinstance(src, tuple):
        cr.set_source_rgba(*src)
    else:
        cr.set_source(src)
    cr.fill()


def ellipse(cr, cx, cy, rx, ry):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()


def bush(cr, cx, cy, r):
    for dx, dy, k in ((-0.55, 0.15, 0.7), (0.55, 0.15, 0.7), (0, -0.2, 0.85)):
        ellipse(cr, cx + dx * r, cy + dy * r + 6, k * r, k * r * 0.9)
        fill(cr, LEAF_DARK)
    for dx, dy, k in ((-0.55, 0.1, 0.62), (0.55, 0.1, 0.62), (0, -0.25, 0.78)):
        ellipse(cr, cx + dx * r, cy + dy * r, k * r, k * r * 0.9)
        fill(cr, vgrad(cy - r, cy + r, LEAF_LIGHT, LEAF))
    for i, (dx, dy) in enumerate(((-0.5, -0.1), (0.2, -0.45), (0.6, 0.05), (-0.1, 0.2))):
        ellipse(cr, cx + dx * r, cy + dy * r, r * 0.11, r * 0.11)
        fill(cr, PINK if i % 2 == 0 else SUN)


def window(cr, x, y, w, h):
    rounded(cr, x - 10, y - 10, w + 20, h + 20, 18)
    fill(cr, CREAM)
    rounded(cr, x, y, w, h, 12)
    fill(cr, vgrad(y, y + h, GLASS_LIGHT, GLASS))
    cr.set_source_rgba(*CREAM)
    cr.rectangle(x + w / 2 - 5, y, 10, h)
    cr.rectangle(x, y + h / 2 - 5, w, 10)
    cr.fill()
    # Shine.
    cr.move_to(x + 10, y + h * 0.42)
    cr.line_to(x + w * 0.38, y + 10)
    cr.line_to(x + w * 0.46, y + 10)
    cr.line_to(x + 10, y + h * 0.52)
    cr.close_path()
    fill(cr, rgb("#FFFFFF", 0.55))
    # Flower box.
    rounded(cr, x - 14, y + h + 6, w + 28, 26, 10)
    fill(cr, WOOD)
    for i in range(5):
        ellipse(cr, x + 6 + i * (w - 12) / 4.0, y + h + 2, 13, 11)
        fill(cr, PINK if i % 2 else SUN)


def house(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    cx = w / 2.0
    # Room above the chimney for its smoke.
    cr.translate(0, 70)
    ground = h - 70 - 90
    # Lawn patch and the house's soft shadow.
    ellipse(cr, cx, ground + 30, w * 0.47, 62)
    fill(cr, vgrad(ground - 30, ground + 90, LEAF_LIGHT, LEAF))
    ellipse(cr, cx, ground + 6, w * 0.33, 34)
    fill(cr, SHADOW)
    # Chimney behind the roof.
    rounded(cr, cx + 120, 110, 70, 170, 12)
    fill(cr, vgrad(110, 280, rgb("#C98B66"), rgb("#A8683A")))
    rounded(cr, cx + 110, 96, 90, 34, 12)
    fill(cr, BROWN)
    for i, (dx, dy, r) in enumerate(((0, -30, 24), (22, -70, 30), (58, -112, 36))):
        ellipse(cr, cx + 155 + dx, 80 + dy, r, r * 0.85)
        fill(cr, rgb("#FFFFFF", 0.75 - 0.15 * i))
    # Walls.
    wx, wy, ww, wh = cx - 250, 330, 500, ground - 330
    rounded(cr, wx, wy, ww, wh, 28)
    fill(cr, vgrad(wy, wy + wh, WALL, WALL_DARK))
    # Timber band under the roof.
    cr.rectangle(wx, wy, ww, 22)
    fill(cr, rgb("#E3B98A"))
    # Roof with its eave and tiles.
    top = 120
    cr.move_to(cx, top)
    cr.line_to(cx + 320, 360)
    cr.curve_to(cx + 335, 372, cx + 320, 392, cx + 300, 390)
    cr.line_to(cx - 300, 390)
    cr.curve_to(cx - 320, 392, cx - 335, 372, cx - 320, 360)
    cr.close_path()
    fill(cr, vgrad(top, 390, rgb("#FF8A7C"), ROOF))
    cr.set_line_width(8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgba(*ROOF_DARK)
    for k in range(1, 5):
        y = top + k * 52
        half = (y - top) * 320 / 240.0
        cr.move_to(cx - half + 26, y)
        cr.line_to(cx + half - 26, y)
    cr.stroke()
    # Round attic window.
    ellipse(cr, cx, 262, 48, 48)
    fill(cr, CREAM)
    ellipse(cr, cx, 262, 34, 34)
    fill(cr, vgrad(228, 296, GLASS_LIGHT, GLASS))
    # Door with its steps.
    dx, dy, dw, dh = cx - 70, ground - 230, 140, 230
    cr.new_sub_path()
    cr.arc(dx + dw / 2, dy + dw / 2, dw / 2 + 12, math.pi, 2 * math.pi)
    cr.line_to(dx + dw + 12, ground)
    cr.line_to(dx - 12, ground)
    cr.close_path()
    fill(cr, CREAM)
    cr.new_sub_path()
    cr.arc(dx + dw / 2, dy + dw / 2, dw / 2, math.pi, 2 * math.pi)
    cr.line_to(dx + dw, ground)
    cr.line_to(dx, ground)
    cr.close_path()
    fill(cr, vgrad(dy, ground, rgb("#C07A45"), WOOD))
    cr.set_source_rgba(*rgb("#8E5530"))
    cr.set_line_width(6)
    for k in (-1, 1):
        cr.move_to(cx + k * 30, dy + 40)
        cr.line_to(cx + k * 30, ground - 16)
    cr.stroke()
    ellipse(cr, cx + 44, dy + 130, 10, 10)
    fill(cr, SUN)
    rounded(cr, dx - 40, ground - 8, dw + 80, 30, 12)
    fill(cr, STONE)
    # Windows either side of the door.
    window(cr, cx - 215, wy + 90, 110, 120)
    window(cr, cx + 105, wy + 90, 110, 120)
    # Stepping-stone path down the lawn.
    for i, (ox, oy, r) in enumerate(((0, 36, 30), (-12, 66, 24))):
        ellipse(cr, cx + ox, ground + oy, r * 1.5, r * 0.6)
        fill(cr, STONE)
    # Bushes at the corners, a small fence on each side.
    cr.set_source_rgba(*CREAM)
    for side in (-1, 1):
        for i in range(4):
            x = cx + side * (300 + i * 38)
            rounded(cr, x - 9, ground - 70, 18, 84, 8)
        cr.rectangle(cx + side * 300 - (0 if side > 0 else 114), ground - 48, 114, 12)
    cr.fill()
    bush(cr, cx - 285, ground - 30, 78)
    bush(cr, cx + 285, ground - 30, 78)
    return surf


def unlimited_ring(size):
    """A glowing sunflower ring with sparkles, laid over the energy icon while energy is unlimited."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(surf)
    c = size / 2.0
    glow = cairo.RadialGradient(c, c, size * 0.30, c, c, size * 0.5)
    glow.add_color_stop_rgba(0, *rgb("#FFE27A", 0.0))
    glow.add_color_stop_rgba(0.55, *rgb("#FFE27A", 0.55))
    glow.add_color_stop_rgba(1, *rgb("#FFE27A", 0.0))
    cr.arc(c, c, size * 0.5, 0, 2 * math.pi)
    cr.set_source(glow)
    cr.fill()
    cr.set_line_width(size * 0.075)
    cr.arc(c, c, size * 0.40, 0, 2 * math.pi)
    ring = cairo.LinearGradient(0, 0, 0, size)
    ring.add_color_stop_rgba(0, *rgb("#FFF1A8"))
    ring.add_color_stop_rgba(1, *rgb("#FFB020"))
    cr.set_source(ring)
    cr.stroke()
    for ang, r in ((-0.9, 0.11), (0.35, 0.08), (2.3, 0.09), (3.6, 0.07)):
        x, y = c + math.cos(ang) * size * 0.40, c + math.sin(ang) * size * 0.40
        k = size * r
        cr.move_to(x, y - k)
        cr.curve_to(x + k * 0.15, y - k * 0.15, x + k * 0.15, y - k * 0.15, x + k, y)
        cr.curve_to(x + k * 0.15, y + k * 0.15, x + k * 0.15, y + k * 0.15, x, y + k)
        cr.curve_to(x - k * 0.15, y + k * 0.15, x - k * 0.15, y + k * 0.15, x - k, y)
        cr.curve_to(x - k * 0.15, y - k * 0.15, x - k * 0.15, y - k * 0.15, x, y - k)
        cr.close_path()
        cr.set_source_rgba(*rgb("#FFFFFF", 0.95))
        cr.fill()
    return surf


def write_png(surf, path):
    buf = io.BytesIO()
    surf.write_to_png(buf)
    data = buf.getvalue()
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args()
    for name, surf in (("house_area1.png", house(900, 890)),
                       ("energy_unlimited.png", unlimited_ring(160))):
        changed = write_png(surf, os.path.join(args.out, name))
        print(name, "written" if changed else "unchanged")


if __name__ == "__main__":
    main()
