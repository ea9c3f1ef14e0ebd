#!/usr/bin/python3
"""Draws the emblems of the live events' cards as vectors and writes them under
assets/Assets/UITexture/events/:

  emblem_bg.png   the round plum medallion every event card puts its emblem on (256 x 256)
  plane.png       the flying race (128 x 128)
  sprout.png      the plant growth event (128 x 128)
  medal.png       the team badge event (128 x 128)

    /usr/bin/python3 tools/art/make_event_art.py

Same inputs, same bytes; needs Debian's python3-cairo only. The trophy cup and the road race use
the existing trophy icon and fuel can.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (PLUM, SUN, WHITE, circle, darker, fill_path, icon_canvas,  # noqa: E402
                         icon_shadow, lighter, rgb, shaded, vgrad)

OUT = os.path.join(ui.OUT, "events")


def emblem_bg(out):
    surf, cr = ui.new_canvas(256, 256)
    disc = lambda c: circle(c, 128, 124, 112)
    ui.drop_shadow(surf, cr, disc, sigma=6, dy=6, alpha=0.3)
    fill_path(cr, lambda c: circle(c, 128, 128, 112), rgb("#5B3A9E"))
    fill_path(cr, disc, vgrad(12, 236, (0, lighter(PLUM, 0.35)), (1, PLUM)))
    fill_path(cr, lambda c: circle(c, 128, 124, 92),
              vgrad(32, 216, (0, darker(PLUM, 0.12)), (1, lighter(PLUM, 0.15))))
    # Sun rays behind the emblem, faint, so the icon reads as a prize.
    cr.save()
    circle(cr, 128, 124, 92)
    cr.clip()
    for i in range(12):
        a = i * math.pi / 6
        cr.move_to(128, 124)
        cr.arc(128, 124, 100, a - 0.12, a + 0.12)
        cr.close_path()
    cr.set_source_rgba(1, 1, 1, 0.10)
    cr.fill()
    cr.restore()
    cr.save()
    circle(cr, 128, 124, 112)
    cr.clip()
    cr.translate(92, 58)
    cr.rotate(-0.6)
    cr.scale(1, 0.4)
    circle(cr, 0, 0, 46)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.28)
    cr.fill()
    out.save("emblem_bg.png", surf)


def plane(out):
    surf, cr = icon_canvas()

    def wing(c):
        c.new_sub_path()
        c.move_to(116, 18)
        c.line_to(12, 60)
        c.line_to(48, 74)
        c.close_path()

    def body(c):
        c.new_sub_path()
        c.move_to(116, 18)
        c.line_to(48, 74)
        c.line_to(58, 112)
        c.line_to(70, 84)
        c.line_to(98, 100)
        c.close_path()

    icon_shadow(surf, cr, lambda c: (wing(c), body(c)))
    shaded(cr, wing, WHITE, rgb("#DCEBFA"), rgb("#4FA3E0"), 3)
    shaded(cr, body, rgb("#BFE0FF"), rgb("#7FBFF0"), rgb("#2F7FC0"), 3)
    cr.move_to(116, 18)
    cr.line_to(58, 112)
    cr.set_source_rgba(1, 1, 1, 0.6)
    cr.set_line_width(3)
    cr.stroke()
    out.save("plane.png", surf)


def sprout(out):
    surf, cr = icon_canvas()
    green = rgb("#5CB85C")

    def pot(c):
        c.new_sub_path()
        c.move_to(34, 82)
        c.line_to(94, 82)
        c.line_to(86, 120)
        c.line_to(42, 120)
        c.close_path()

    def leaf_l(c):
        c.new_sub_path()
        c.move_to(64, 66)
        c.curve_to(44, 70, 14, 56, 16, 26)
        c.curve_to(44, 26, 62, 44, 64, 66)
        c.close_path()

    def leaf_r(c):
        c.new_sub_path()
        c.move_to(64, 58)
        c.curve_to(70, 30, 92, 12, 118, 16)
        c.curve_to(118, 44, 92, 62, 64, 58)
        c.close_path()

    icon_shadow(surf, cr, lambda c: (pot(c), leaf_l(c), leaf_r(c)))
    cr.move_to(64, 84)
    cr.curve_to(62, 70, 66, 62, 64, 50)
    cr.set_source_rgb(*darker(green, 0.25))
    cr.set_line_width(7)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.stroke()
    shaded(cr, leaf_l, lighter(green, 0.35), green, darker(green, 0.3), 3)
    shaded(cr, leaf_r, lighter(green, 0.45), green, darker(green, 0.3), 3)
    terracotta = rgb("#E07A4F")
    shaded(cr, pot, lighter(terracotta, 0.25), terracotta, darker(terracotta, 0.3), 3)
    fill_path(cr, lambda c: ui.rrect(c, 28, 76, 72, 16, 6),
              vgrad(76, 92, (0, lighter(terracotta, 0.3)), (1, darker(terracotta, 0.1))))
    out.save("sprout.png", surf)


def medal(out):
    surf, cr = icon_canvas()

    def ribbon(c, x0, x1):
        c.new_sub_path()
        c.move_to(x0, 6)
        c.line_to(x0 + 22, 6)
        c.line_to(x1 + 22, 64)
        c.line_to(x1, 64)
        c.close_path()

    coral = rgb("#FF6B5B")
    blue = rgb("#4FA3E0")
    fill_path(cr, lambda c: ribbon(c, 30, 48), vgrad(6, 64, (0, lighter(blue, 0.2)), (1, blue)))
    fill_path(cr, lambda c: ribbon(c, 76, 58), vgrad(6, 64, (0, lighter(coral, 0.2)), (1, coral)))
    disc = lambda c: circle(c, 64, 84, 36)
    icon_shadow(surf, cr, disc)
    shaded(cr, disc, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 4)
    ui.draw_soft_star(surf, cr, 64, 85, 20, 9, 3, rgb("#FFF0B0"), SUN, rgb("#E0901A"),
                      shadow=False)
    out.save("medal.png", surf)


def main():
    out = ui.Writer(OUT)
    for make in (emblem_bg, plane, sprout, medal):
        make(out)
    print("make_event_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
