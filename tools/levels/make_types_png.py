#!/usr/bin/python3
"""Draws the tile catalogue's picture sheet "types.png" (next to types.json) so that the levels
show their tile types in the map editor: tile 0 is a single tile, tiles 1..16 are stacks of 2..5
tiles laid out down, up, left and right, drawn as a fanned pile with the count on top.

    /usr/bin/python3 tools/levels/make_types_png.py

Needs Debian's python3-cairo only.
"""
import math
import os

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "Config", "JsonCnf", "level", "types.png")
CELL, COLS, ROWS = 112, 6, 3
STEP = {2: (0, 10), 3: (0, -12), 4: (-10, 0), 5: (10, 0)}  # drawing space: y down


def tile(ctx, x, y, w, h, shade):
    r = 14
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()
    ctx.set_source_rgb(0.99 * shade, 0.95 * shade, 0.86 * shade)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.55, 0.42, 0.25)
    ctx.set_line_width(3)
    ctx.stroke()


def main():
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, CELL * COLS, CELL * ROWS)
    ctx = cairo.Context(surf)
    kinds = [(1, 1)] + [(t, n) for t in range(2, 6) for n in range(2, 6)]
    for i, (kind, num) in enumerate(kinds):
        cx, cy = (i % COLS) * CELL, (i // COLS) * CELL
        dx, dy = STEP.get(kind, (0, 0))
        size = 70
        ox = cx + (CELL - size) / 2 - dx * (num - 1) / 2
        oy = cy + (CELL - size) / 2 - dy * (num - 1) / 2
        for p in range(num):
            tile(ctx, ox + dx * p, oy + dy * p, size, size, 0.75 + 0.25 * (p + 1) / num)
        tx, ty = ox + dx * (num - 1) + size / 2, oy + dy * (num - 1) + size / 2
        ctx.set_source_rgb(0.35, 0.22, 0.1)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(30)
        label = "1" if kind == 1 else str(num)
        ext = ctx.text_extents(label)
        ctx.move_to(tx - ext.width / 2 - ext.x_bearing, ty - ext.height / 2 - ext.y_bearing)
        ctx.show_text(label)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    surf.write_to_png(OUT)


if __name__ == "__main__":
    main()
