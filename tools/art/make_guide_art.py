#!/usr/bin/python3
"""Draws the tutorials' art as vectors and writes it under assets/Assets/UITexture/guide/:

  finger.png   the pointing hand that shows what to tap; its fingertip is at the top,
               40 % from the left (150 x 180)
  helper.png   the smiling tile who talks in the dialogue box (220 x 220)
  ring.png     the soft glow ring drawn around a lit control (200 x 200, nine-sliced)

    /usr/bin/python3 tools/art/make_guide_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import BROWN, CORAL, SUN, WHITE, circle, darker, fill_path, lighter, rgb, vgrad  # noqa: E402

OUT = ui.OUT
SKIN = rgb("#FFD3A8")
CUFF = rgb("#4FA3E0")
IVORY = rgb("#FFF8EC")


def finger(out):
    w, h = 150, 180
    surf, cr = ui.new_canvas(w, h)
    tip_x = w * 0.4
    # Tilted a little about the fingertip, so it reads as pointing.
    cr.translate(tip_x, 14)
    cr.rotate(-0.22)
    cr.translate(-tip_x, -14)

    def hand(c):
        # The raised index finger, then the fist below it.
        c.new_sub_path()
        c.move_to(tip_x - 17, 30)
        c.arc(tip_x, 30, 17, math.pi, 0)
        c.line_to(tip_x + 17, 84)
        c.curve_to(tip_x + 30, 70, 112, 72, 118, 90)
        c.curve_to(132, 96, 134, 118, 128, 132)
        c.curve_to(126, 150, 112, 160, 92, 160)
        c.line_to(46, 160)
        c.curve_to(30, 158, 22, 146, 22, 130)
        c.line_to(22, 104)
        c.curve_to(22, 94, 30, 88, tip_x - 17, 92)
        c.close_path()

    ui.drop_shadow(surf, cr, hand, sigma=5, dy=5, alpha=0.3)
    fill_path(cr, hand, vgrad(10, 160, (0, lighter(SKIN, 0.3)), (0.7, SKIN), (1, darker(SKIN, 0.12))))
    # Knuckle creases and the nail, soft brown lines.
    cr.set_source_rgba(*darker(SKIN, 0.35), 0.8)
    cr.set_line_width(4)
    cr.set_line_cap(1)
    for x in (78, 100):
        cr.move_to(x, 96)
        cr.curve_to(x - 2, 108, x - 2, 116, x, 124)
        cr.stroke()
    cr.move_to(tip_x - 8, 40)
    cr.curve_to(tip_x - 8, 24, tip_x + 8, 24, tip_x + 8, 40)
    cr.stroke()
    # The thumb, folded across the fist.
    thumb = lambda c: ui.rrect(c, 14, 104, 60, 30, 15)  # noqa: E731
    fill_path(cr, thumb, vgrad(104, 134, (0, lighter(SKIN, 0.2)), (1, darker(SKIN, 0.08))))
    cr.set_source_rgba(*darker(SKIN, 0.35), 0.8)
    cr.move_to(56, 110)
    cr.curve_to(62, 116, 62, 124, 56, 128)
    cr.stroke()
    # The sleeve's cuff.
    cuff = lambda c: ui.rrect(c, 30, 150, 100, 22, 10)  # noqa: E731
    fill_path(cr, cuff, vgrad(150, 172, (0, lighter(CUFF, 0.25)), (1, darker(CUFF, 0.15))))
    out.save("guide/finger.png", surf)


def helper(out):
    w = h = 220
    surf, cr = ui.new_canvas(w, h)
    body = lambda c: ui.rrect(c, 24, 20, 172, 184, 44)  # noqa: E731
    ui.drop_shadow(surf, cr, body, sigma=6, dy=6, alpha=0.25)
    fill_path(cr, body, rgb("#E5CFA8"))
    face = lambda c: ui.rrect(c, 24, 20, 172, 170, 44)  # noqa: E731
    fill_path(cr, face, vgrad(20, 190, (0, WHITE), (0.6, IVORY), (1, rgb("#F7E8CC"))))
    # Eyes with a glint, rosy cheeks and a wide smile.
    for x in (82, 138):
        cr.set_source_rgb(*rgb("#3B2A5E"))
        circle(cr, x, 92, 13)
        cr.fill()
        cr.set_source_rgb(*WHITE)
        circle(cr, x + 4, 87, 4.5)
        cr.fill()
    for x in (60, 160):
        cr.set_source_rgba(*CORAL, 0.35)
        circle(cr, x, 122, 15)
        cr.fill()
    cr.set_source_rgb(*BROWN)
    cr.set_line_width(7)
    cr.set_line_cap(1)
    cr.arc(110, 118, 30, 0.2 * math.pi, 0.8 * math.pi)
    cr.stroke()
    # A little star on top, the game's sunflower colour.
    fill_path(cr, ui.star_path(110, 24, 22, 10), vgrad(0, 42, (0, lighter(SUN, 0.4)), (1, darker(SUN, 0.1))))
    out.save("guide/helper.png", surf)


def ring(out):
    w = h = 200
    surf, cr = ui.new_canvas(w, h)
    for i, a in enumerate((0.18, 0.35, 0.9)):
        cr.set_source_rgba(*lighter(SUN, 0.3), a)
        cr.set_line_width(14 - 4 * i)
        ui.rrect(cr, 18 + 4 * i, 18 + 4 * i, w - 36 - 8 * i, h - 36 - 8 * i, 36)
        cr.stroke()
    out.save("guide/ring.png", surf, (64, 64, 64, 64))


def main():
    out = ui.Writer(OUT)
    for make in (finger, helper, ring):
        make(out)
    print("make_guide_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
