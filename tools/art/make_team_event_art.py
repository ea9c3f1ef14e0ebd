#!/usr/bin/python3
"""Draws the pictures of the two team events' screens (the team badge ranking and the road race):

  Act_Team/ui_hd_wzk_1.png                  the count's pill of the other rows
  Act_Team/road.png                         the race's road strip with its lane marks (nine-sliced)
  Act_Team/car.png                          the team's car
  TeamsIcon/ui_team_1.png .. ui_team_8.png  the eight team logos: a shield with an emblem

The medals, the ranking rows, the own row's plate and the silver box are shared with the race
screens and drawn by make_race_art.py.

    /usr/bin/python3 tools/art/make_team_event_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (BLUE, CORAL, CREAM, GREEN, PLUM, SUN, WHITE, circle, darker,  # noqa: E402
                         fill_path, icon_canvas, icon_shadow, lighter, rgb, rrect, shaded,
                         star_path, vgrad)



def pill(out, name, colour):
    w, h = 120, 64
    surf, cr = ui.new_canvas(w, h)
    body = lambda c: rrect(c, 2, 2, w - 4, h - 4, 28)
    fill_path(cr, body, vgrad(2, h - 2, (0, darker(colour, 0.08)), (1, lighter(colour, 0.1))))
    out.save(name, surf, (30, 30, 30, 30))


def road(out):
    w, h = 240, 120
    surf, cr = ui.new_canvas(w, h)
    verge = lambda c: rrect(c, 0, 0, w, h, 40)
    fill_path(cr, verge, vgrad(0, h, (0, lighter(GREEN, 0.2)), (1, darker(GREEN, 0.1))))
    tarmac = lambda c: rrect(c, 8, 14, w - 16, h - 28, 32)
    fill_path(cr, tarmac, vgrad(14, h - 14, (0, rgb("#7A7F88")), (1, rgb("#5E636B"))))
    for x in range(44, w - 40, 40):
        fill_path(cr, lambda c, x=x: rrect(c, x, h / 2 - 4, 22, 8, 4), (*WHITE, 0.85))
    out.save("Act_Team/road.png", surf, (60, 50, 60, 50))


def car(out):
    surf, cr = icon_canvas()
    body = lambda c: rrect(c, 10, 58, 108, 34, 14)
    cabin = lambda c: (c.move_to(34, 60), c.curve_to(40, 30, 88, 30, 96, 60), c.close_path())
    icon_shadow(surf, cr, lambda c: (body(c), cabin(c)))
    shaded(cr, cabin, lighter(CORAL, 0.3), CORAL, darker(CORAL, 0.3), 3)
    fill_path(cr, lambda c: (c.move_to(44, 58), c.curve_to(48, 40, 80, 40, 86, 58), c.close_path()),
              (*rgb("#CFE8FA"), 1.0))
    shaded(cr, body, lighter(CORAL, 0.35), CORAL, darker(CORAL, 0.35), 3, sheen=(20, 62, 80, 8))
    for x in (36, 92):
        fill_path(cr, lambda c, x=x: circle(c, x, 94, 14), rgb("#33363B"))
        fill_path(cr, lambda c, x=x: circle(c, x, 94, 6), rgb("#C9CED6"))
    fill_path(cr, lambda c: circle(c, 112, 70, 5), rgb("#FFE27A"))
    out.save("Act_Team/car.png", surf)


def shield_path(c):
    c.new_sub_path()
    c.move_to(64, 10)
    c.curve_to(84, 20, 100, 20, 112, 18)
    c.curve_to(114, 70, 100, 100, 64, 120)
    c.curve_to(28, 100, 14, 70, 16, 18)
    c.curve_to(28, 20, 44, 20, 64, 10)
    c.close_path()


def emblem(cr, kind):
    col = (*WHITE, 0.95)
    if kind == 0:
        fill_path(cr, star_path(64, 62, 30, 13), col)
    elif kind == 1:
        fill_path(cr, ui.heart_path(64, 62, 0.6), col)
    elif kind == 2:
        fill_path(cr, lambda c: (c.move_to(64, 28), c.line_to(92, 86), c.line_to(36, 86), c.close_path()), col)
    elif kind == 3:
        fill_path(cr, lambda c: circle(c, 64, 60, 26), col)
        fill_path(cr, lambda c: circle(c, 64, 60, 14), (0, 0, 0, 0.18))
    elif kind == 4:
        fill_path(cr, lambda c: (c.move_to(64, 28), c.line_to(92, 60), c.line_to(64, 92), c.line_to(36, 60),
                                 c.close_path()), col)
    elif kind == 5:
        for a in range(6):
            t = a * math.pi / 3
            fill_path(cr, lambda c, t=t: circle(c, 64 + 18 * math.cos(t), 60 + 18 * math.sin(t), 10), col)
    elif kind == 6:
        fill_path(cr, lambda c: (c.move_to(52, 26), c.line_to(80, 26), c.line_to(70, 56), c.line_to(88, 56),
                                 c.line_to(48, 96), c.line_to(58, 64), c.line_to(40, 64), c.close_path()), col)
    else:
        fill_path(cr, lambda c: (c.arc(64, 60, 28, 0.6, 2 * math.pi - 0.6), c.arc_negative(76, 60, 22, 2 * math.pi - 0.9, 0.9),
                                 c.close_path()), col)


def logos(out):
    colours = [BLUE, CORAL, GREEN, PLUM, SUN, rgb("#2BB3A6"), rgb("#FF9F2E"), rgb("#E85C9C")]
    for i, base in enumerate(colours):
        surf, cr = icon_canvas()
        icon_shadow(surf, cr, shield_path)
        shaded(cr, shield_path, lighter(base, 0.3), base, darker(base, 0.3), 5, sheen=(30, 24, 68, 12))
        emblem(cr, i)
        out.save("TeamsIcon/ui_team_%d.png" % (i + 1), surf)


def main():
    out = ui.Writer(ui.OUT)
    pill(out, "Act_Team/ui_hd_wzk_1.png", rgb("#EBD8B8"))
    road(out)
    car(out)
    logos(out)
    print("make_team_event_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
