#!/usr/bin/python3
"""Draws the pictures of the two team events' screens (the team badge ranking and the road race):

  Act_Team/ui_hd_wzk_1.png                  the count's pill of the other rows
  Act_Team/road.png                         the race's road strip with its lane marks (nine-sliced)
  Act_Team/car.png                          the team's car

The medals, the ranking rows, the own row's plate and the silver box are shared with the race
screens and drawn by make_race_art.py; the team logos are the team page's (make_team_art.py).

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



def main():
    out = ui.Writer(ui.OUT)
    pill(out, "Act_Team/ui_hd_wzk_1.png", rgb("#EBD8B8"))
    road(out)
    car(out)
    print("make_team_event_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
