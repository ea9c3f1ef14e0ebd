#!/usr/bin/python3
"""Draws the pictures of the trophy cup's ranking, the flying race and plant growth:

  Act_Team/ui_hd_ph1.png .. ui_hd_ph3.png  the medals of places 1 to 3 (gold, silver, bronze; 96 x 96)
  Act_Team/ui_hd_floortext.png             a ranking row (nine-slice)
  Act_Team/ui_hd_floortext_1.png           the player's own ranking row, warmer (nine-slice)
  Act_Team/ui_hd_wzk.png                   the own row's place plate (nine-slice)
  ActBalloon/ui_qq_bx2.png                 the reward box of place 2: a silver chest
  ActBalloon/ui_qq_icon1.png .. icon3.png  the plant's three stages: a sprout, a leafy bush, in bloom
  ActFly/ui_fx_bt.png                      the player's own plane: orange (128 x 128)
  ActFly/ui_fx_plane.png                   a rival's plane: blue (128 x 128)
  ActFly/ui_fx_flag.png                    the marker over a plane near the finish: a chequered flag
  ActFly/ui_fx_track.png                   the race's step scale (nine-slice)

    /usr/bin/python3 tools/art/make_race_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_event_strip_art import chest_icon  # noqa: E402
from make_ui_art import (WHITE, circle, darker, drop_shadow, fill_path, icon_canvas,  # noqa: E402
                         icon_shadow, lighter, rgb, rrect, shaded, vgrad)


def medal(out, name, face):
    surf, cr = ui.new_canvas(96, 96)
    # Two ribbon tails behind the disc.
    for dx, col in ((-14, "#D9534F"), (14, "#4F8FD0")):
        def tail(c, dx=dx):
            c.new_sub_path()
            c.move_to(48 + dx - 10, 50)
            c.line_to(48 + dx + 10, 50)
            c.line_to(48 + dx + 12, 92)
            c.line_to(48 + dx, 84)
            c.line_to(48 + dx - 12, 92)
            c.close_path()
        fill_path(cr, tail, rgb(col))
    disc = lambda c: circle(c, 48, 42, 34)
    icon_shadow(surf, cr, disc)
    shaded(cr, disc, lighter(face, 0.45), face, darker(face, 0.35), 4)
    ring = lambda c: circle(c, 48, 42, 24)
    cr.save()
    ring(cr)
    cr.set_source_rgba(1, 1, 1, 0.45)
    cr.set_line_width(3)
    cr.stroke()
    cr.restore()
    out.save(name, surf)


def row_bg(out, name, top, bottom, rim):
    w, h = 120, 120
    surf, cr = ui.new_canvas(w, h)
    body = lambda c: rrect(c, 8, 6, w - 16, h - 16, 30)
    drop_shadow(surf, cr, body, sigma=4, dy=3, alpha=0.18)
    fill_path(cr, body, vgrad(6, h - 10, (0, top), (1, bottom)))
    cr.save()
    body(cr)
    cr.set_source_rgb(*rim)
    cr.set_line_width(3)
    cr.stroke()
    cr.restore()
    out.save(name, surf, (44, 44, 44, 44))


def place_plate(out):
    w, h = 96, 96
    surf, cr = ui.new_canvas(w, h)
    body = lambda c: rrect(c, 6, 6, w - 12, h - 12, 28)
    fill_path(cr, body, vgrad(6, h - 6, (0, rgb("#FFE27A")), (1, rgb("#F5A623"))))
    cr.save()
    body(cr)
    cr.set_source_rgb(*rgb("#C7800F"))
    cr.set_line_width(3)
    cr.stroke()
    cr.restore()
    out.save("Act_Team/ui_hd_wzk.png", surf, (36, 36, 36, 36))


def plane(out, name, wing_col, body_col):
    surf, cr = icon_canvas()

    # Nose up: the plane climbs the track.
    def wings(c):
        c.new_sub_path()
        c.move_to(64, 40)
        c.line_to(10, 78)
        c.line_to(12, 88)
        c.line_to(64, 70)
        c.line_to(116, 88)
        c.line_to(118, 78)
        c.close_path()

    def tail(c):
        c.new_sub_path()
        c.move_to(64, 96)
        c.line_to(40, 114)
        c.line_to(42, 120)
        c.line_to(64, 112)
        c.line_to(86, 120)
        c.line_to(88, 114)
        c.close_path()

    def body(c):
        c.new_sub_path()
        c.move_to(64, 6)
        c.curve_to(76, 14, 76, 30, 75, 50)
        c.line_to(72, 112)
        c.curve_to(70, 120, 58, 120, 56, 112)
        c.line_to(53, 50)
        c.curve_to(52, 30, 52, 14, 64, 6)
        c.close_path()

    icon_shadow(surf, cr, lambda c: (wings(c), tail(c), body(c)))
    wing = rgb(wing_col)
    shaded(cr, wings, lighter(wing, 0.4), wing, darker(wing, 0.35), 3)
    shaded(cr, tail, lighter(wing, 0.4), wing, darker(wing, 0.35), 3)
    b = rgb(body_col)
    shaded(cr, body, lighter(b, 0.55), b, darker(b, 0.35), 3)
    # The cockpit window.
    fill_path(cr, lambda c: circle(c, 64, 26, 6), vgrad(20, 32, (0, rgb("#DDF3FF")), (1, rgb("#5FA8D8"))))
    out.save(name, surf)


def flag(out):
    surf, cr = ui.new_canvas(96, 96)
    pole = lambda c: rrect(c, 18, 10, 8, 80, 4)
    cloth = lambda c: rrect(c, 26, 12, 56, 40, 4)
    icon_shadow(surf, cr, lambda c: (pole(c), cloth(c)))
    fill_path(cr, pole, rgb("#6B4A2B"))
    fill_path(cr, cloth, WHITE)
    cr.save()
    cloth(cr)
    cr.clip()
    cr.set_source_rgb(*rgb("#2D4350"))
    for row in range(4):
        for col in range(6):
            if (row + col) % 2 == 0:
                cr.rectangle(26 + col * 10, 12 + row * 10, 10, 10)
    cr.fill()
    cr.restore()
    out.save("ActFly/ui_fx_flag.png", surf)


def track(out):
    w, h = 32, 96
    surf, cr = ui.new_canvas(w, h)
    fill_path(cr, lambda c: rrect(c, 6, 2, 20, h - 4, 10), vgrad(0, h, (0, WHITE, 0.55), (1, WHITE, 0.35)))
    out.save("ActFly/ui_fx_track.png", surf, (10, 12, 10, 12))


def leaf(cr, x, y, length, angle, col):
    cr.save()
    cr.translate(x, y)
    cr.rotate(angle)

    def shape(c):
        c.new_sub_path()
        c.move_to(0, 0)
        c.curve_to(length * 0.3, -length * 0.35, length * 0.8, -length * 0.3, length, 0)
        c.curve_to(length * 0.8, length * 0.3, length * 0.3, length * 0.35, 0, 0)
        c.close_path()
    shaded(cr, shape, lighter(col, 0.4), col, darker(col, 0.3), 2)
    cr.restore()


def pot(cr, surf):
    terracotta = rgb("#E07A4F")

    def body(c):
        c.new_sub_path()
        c.move_to(70, 176)
        c.line_to(186, 176)
        c.line_to(170, 244)
        c.line_to(86, 244)
        c.close_path()
    icon_shadow(surf, cr, body)
    shaded(cr, body, lighter(terracotta, 0.25), terracotta, darker(terracotta, 0.3), 4)
    fill_path(cr, lambda c: rrect(c, 60, 164, 136, 28, 10),
              vgrad(164, 192, (0, lighter(terracotta, 0.35)), (1, darker(terracotta, 0.1))))


def stem(cr, top):
    cr.move_to(128, 168)
    cr.curve_to(122, 140, 134, top + 30, 128, top)
    cr.set_source_rgb(*rgb("#3E8E3E"))
    cr.set_line_width(10)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.stroke()


def plant(out, stage):
    surf, cr = ui.new_canvas(256, 256)
    green = rgb("#5CB85C")
    deep = rgb("#3E9E4E")
    if stage == 1:
        stem(cr, 120)
        leaf(cr, 128, 128, 50, math.radians(-150), green)
        leaf(cr, 128, 124, 54, math.radians(-30), green)
    elif stage == 2:
        stem(cr, 60)
        for y, l, a in ((140, 64, -160), (136, 66, -20), (104, 60, -150), (100, 62, -30), (70, 46, -100), (68, 46, -80)):
            leaf(cr, 128, y, l, math.radians(a), deep if y < 110 else green)
    else:
        stem(cr, 50)
        for y, l, a in ((146, 70, -165), (142, 72, -15), (112, 66, -150), (108, 66, -30), (84, 52, -125), (82, 52, -55)):
            leaf(cr, 128, y, l, math.radians(a), deep if y < 120 else green)
        # Three flowers at the top.
        for cx, cy, r, col in ((128, 44, 22, "#FF7FA8"), (88, 72, 16, "#FFD34F"), (170, 74, 16, "#FF9F4F")):
            for k in range(6):
                a = k * math.pi / 3
                fill_path(cr, lambda c, a=a: circle(c, cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8, r * 0.55),
                          rgb(col))
            fill_path(cr, lambda c: circle(c, cx, cy, r * 0.45), rgb("#FFF0B0"))
    pot(cr, surf)
    out.save("ActBalloon/ui_qq_icon%d.png" % stage, surf)


def main():
    out = ui.Writer(ui.OUT)
    for i, face in enumerate(("#F5B423", "#C9D3DC", "#D98A4F")):
        medal(out, "Act_Team/ui_hd_ph%d.png" % (i + 1), rgb(face))
    row_bg(out, "Act_Team/ui_hd_floortext.png", rgb("#FFFFFF"), rgb("#F3E6D2"), rgb("#E6D2B4"))
    row_bg(out, "Act_Team/ui_hd_floortext_1.png", rgb("#FFF6C8"), rgb("#FFE08A"), rgb("#E8B84A"))
    place_plate(out)
    chest_icon(out, "ActBalloon/ui_qq_bx2.png", rgb("#8C9AA8"), rgb("#E8EEF3"))
    for stage in (1, 2, 3):
        plant(out, stage)
    plane(out, "ActFly/ui_fx_bt.png", "#FF9F4F", "#FFCD6B")
    plane(out, "ActFly/ui_fx_plane.png", "#4F8FD0", "#BFE0FF")
    flag(out)
    track(out)
    print("make_race_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
