#!/usr/bin/python3
"""Draws the art of the team page and its panels:

  assets/Assets/UITexture/TeamsIcon/ui_team_1.png .. ui_team_8.png   the eight team logos: a
                                   shield in its own colour with a white emblem (star, heart,
                                   leaf, crown, bolt, moon, drop, diamond), told apart by shape
  assets/Assets/UITexture/team/bubble_left.png, bubble_right.png   chat bubbles (nine-sliced):
                                   team mates in white, the player's own in soft green
  assets/Assets/UITexture/team/logo_ring.png   the picked logo's marker ring

    /usr/bin/python3 tools/art/make_team_art.py

Same inputs, same bytes. Needs Debian's python3-cairo.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (WHITE, darker, drop_shadow, fill_path, gloss, heart_path, lighter,  # noqa
                         new_canvas, rgb, rrect, star_path, vgrad)

LOGO = 200
COLOURS = ["#4FA3E0", "#FF6B5B", "#5CB85C", "#FFB020", "#7E57C2", "#2E5C9E", "#19A7A0", "#E05C9A"]


def shield(cx, top, w, h):
    def fn(c):
        c.new_sub_path()
        c.move_to(cx - w / 2 + 18, top)
        c.line_to(cx + w / 2 - 18, top)
        c.curve_to(cx + w / 2, top, cx + w / 2, top, cx + w / 2, top + 18)
        c.line_to(cx + w / 2, top + h * 0.5)
        c.curve_to(cx + w / 2, top + h * 0.78, cx + w * 0.2, top + h * 0.92, cx, top + h)
        c.curve_to(cx - w * 0.2, top + h * 0.92, cx - w / 2, top + h * 0.78, cx - w / 2, top + h * 0.5)
        c.line_to(cx - w / 2, top + 18)
        c.curve_to(cx - w / 2, top, cx - w / 2, top, cx - w / 2 + 18, top)
        c.close_path()
    return fn


def leaf(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        c.move_to(cx - 40 * s, cy + 40 * s)
        c.curve_to(cx - 50 * s, cy - 30 * s, cx + 10 * s, cy - 50 * s, cx + 44 * s, cy - 44 * s)
        c.curve_to(cx + 50 * s, cy + 10 * s, cx + 30 * s, cy + 50 * s, cx - 40 * s, cy + 40 * s)
        c.close_path()
    return fn


def crown(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        pts = [(-46, 30), (-46, -24), (-22, 4), (0, -36), (22, 4), (46, -24), (46, 30)]
        for i, (x, y) in enumerate(pts):
            (c.line_to if i else c.move_to)(cx + x * s, cy + y * s)
        c.close_path()
    return fn


def bolt(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        pts = [(8, -50), (-30, 8), (-4, 8), (-12, 50), (30, -10), (4, -10)]
        for i, (x, y) in enumerate(pts):
            (c.line_to if i else c.move_to)(cx + x * s, cy + y * s)
        c.close_path()
    return fn


def moon(cx, cy, s):
    # A crescent: the outer circle's arc outside the bite, then the bite's arc back.
    R, r, bx, by = 44 * s, 34 * s, 22 * s, -6 * s
    d = math.hypot(bx, by)
    a = (R * R - r * r + d * d) / (2 * d)
    hh = math.sqrt(R * R - a * a)
    ux, uy = bx / d, by / d
    p1 = (a * ux - hh * uy, a * uy + hh * ux)
    p2 = (a * ux + hh * uy, a * uy - hh * ux)
    ang = lambda p, ox, oy: math.atan2(p[1] - oy, p[0] - ox)

    def fn(c):
        c.new_sub_path()
        c.arc(cx, cy, R, ang(p1, 0, 0), ang(p2, 0, 0) + 2 * math.pi)
        c.arc_negative(cx + bx, cy + by, r, ang(p2, bx, by), ang(p1, bx, by))
        c.close_path()
    return fn


def drop(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        c.move_to(cx, cy - 50 * s)
        c.curve_to(cx + 20 * s, cy - 20 * s, cx + 38 * s, cy, cx + 38 * s, cy + 18 * s)
        c.arc(cx, cy + 18 * s, 38 * s, 0, math.pi)
        c.curve_to(cx - 38 * s, cy, cx - 20 * s, cy - 20 * s, cx, cy - 50 * s)
        c.close_path()
    return fn


def diamond(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        for i, (x, y) in enumerate([(0, -48), (42, -10), (0, 48), (-42, -10)]):
            (c.line_to if i else c.move_to)(cx + x * s, cy + y * s)
        c.close_path()
    return fn


EMBLEMS = [
    lambda cx, cy: star_path(cx, cy, 50, 21),
    lambda cx, cy: heart_path(cx, cy - 2, 0.9),
    lambda cx, cy: leaf(cx, cy, 1.0),
    lambda cx, cy: crown(cx, cy, 1.0),
    lambda cx, cy: bolt(cx, cy, 1.0),
    lambda cx, cy: moon(cx, cy, 1.0),
    lambda cx, cy: drop(cx, cy - 4, 0.95),
    lambda cx, cy: diamond(cx, cy, 1.0),
]


def logos(out):
    for i, (hexc, emblem) in enumerate(zip(COLOURS, EMBLEMS)):
        base = rgb(hexc)
        surf, cr = new_canvas(LOGO, LOGO)
        outer = shield(100, 14, 160, 176)
        drop_shadow(surf, cr, outer, sigma=4, dy=5, alpha=0.28)
        fill_path(cr, outer, vgrad(14, 190, (0, lighter(base, 0.25)), (1, darker(base, 0.12))))
        inner = shield(100, 28, 132, 146)
        fill_path(cr, inner, vgrad(28, 174, (0, base), (1, darker(base, 0.2))))
        gloss(cr, inner, 40, 30, 120, 50, 24, 0.45, 0.0)
        mark = emblem(100, 96)
        drop_shadow(surf, cr, mark, sigma=2, dy=3, alpha=0.3)
        fill_path(cr, mark, vgrad(40, 150, (0, WHITE), (1, rgb("#F1ECE4"))))
        out.save("TeamsIcon/ui_team_%d.png" % (i + 1), surf)


def bubble(out, name, colour, edge):
    w, h = 120, 120
    surf, cr = new_canvas(w, h)
    box = lambda c: rrect(c, 4, 4, w - 8, h - 12, 34)
    drop_shadow(surf, cr, box, sigma=2.5, dy=3, alpha=0.18)
    fill_path(cr, box, rgb(edge))
    inner = lambda c: rrect(c, 7, 7, w - 14, h - 18, 31)
    fill_path(cr, inner, rgb(colour))
    out.save("team/%s.png" % name, surf, (44, 48, 44, 44))


def ring(out):
    surf, cr = new_canvas(LOGO, LOGO)
    cr.set_line_width(10)
    rrect(cr, 8, 8, LOGO - 16, LOGO - 16, 40)
    cr.set_source_rgb(*rgb("#FFC83D"))
    cr.stroke()
    out.save("team/logo_ring.png", surf)


def main():
    out = ui.Writer(ui.OUT)
    logos(out)
    bubble(out, "bubble_left", "#FFFFFF", "#E3D3BC")
    bubble(out, "bubble_right", "#DDF5D0", "#A9D98F")
    ring(out)
    print("make_team_art: %d images, %d files changed" % (len(out.made), out.changed))


if __name__ == "__main__":
    main()
