#!/usr/bin/python3
"""Draws the king levels' art as vectors and writes it under assets/Assets/UITexture/king/:

  bomb.png        the round bomb on the king screen (240 x 240)
  fuse.png        its rope fuse, drawn filled from the left as it burns (512 x 40)
  flame.png       the flame at the burning end of the fuse (96 x 128)
  fire.png        the glow around the flame (160 x 160)
  boom.png        the explosion (480 x 480)
  king_idle.png   the worried king beside the bomb (300 x 300)
  king_win.png    the king saved (300 x 300)
  king_lose.png   the king after the bang (300 x 300)

    /usr/bin/python3 tools/art/make_king_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (CORAL, SUN, WHITE, circle, darker, fill_path, lighter, rgb,  # noqa: E402
                         vgrad)

OUT = os.path.join(ui.OUT, "king")
INK = rgb("#2E3350")
SKIN = rgb("#FFD9B0")
GOLD = rgb("#FFC83D")
BEARD = rgb("#F4EFE8")


def radial(cx, cy, r, *stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for s in stops:
        g.add_color_stop_rgba(s[0], *s[1], s[2] if len(s) > 2 else 1.0)
    return g


def bomb(out):
    surf, cr = ui.new_canvas(240, 240)
    body = lambda c: circle(c, 112, 134, 92)  # noqa: E731
    ui.drop_shadow(surf, cr, body, sigma=6, dy=6, alpha=0.3)
    fill_path(cr, body, radial(86, 104, 130, (0, lighter(INK, 0.35)), (0.6, INK),
                               (1, darker(INK, 0.4))))
    # The cap where the fuse goes in.
    cap = lambda c: ui.rrect(c, 150, 34, 58, 48, 12)  # noqa: E731
    cr.save()
    cr.translate(179, 58)
    cr.rotate(0.7)
    cr.translate(-179, -58)
    fill_path(cr, cap, vgrad(34, 82, (0, rgb("#D8D4CE")), (1, rgb("#8E8A85"))))
    cr.restore()
    cr.save()
    cr.translate(74, 92)
    cr.rotate(-0.7)
    cr.scale(1, 0.55)
    circle(cr, 0, 0, 30)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.fill()
    circle(cr, 58, 120, 8)
    cr.set_source_rgba(1, 1, 1, 0.25)
    cr.fill()
    out.save("bomb.png", surf)


def fuse(out):
    w, h = 512, 40
    surf, cr = ui.new_canvas(w, h)
    rope = lambda c: ui.rrect(c, 2, 8, w - 4, 24, 12)  # noqa: E731
    tan = rgb("#C89B5C")
    fill_path(cr, rope, vgrad(8, 32, (0, lighter(tan, 0.35)), (1, darker(tan, 0.2))))
    cr.save()
    rope(cr)
    cr.clip()
    cr.set_line_width(5)
    cr.set_source_rgba(*darker(tan, 0.35), 0.7)
    for x in range(-20, w + 20, 16):
        cr.move_to(x, 34)
        cr.line_to(x + 14, 6)
    cr.stroke()
    cr.restore()
    out.save("fuse.png", surf)


def flame_path(c, cx, base, w, h):
    c.new_sub_path()
    c.move_to(cx, base - h)
    c.curve_to(cx + w * 0.2, base - h * 0.65, cx + w * 0.55, base - h * 0.45, cx + w * 0.5,
               base - h * 0.25)
    c.curve_to(cx + w * 0.5, base, cx - w * 0.5, base, cx - w * 0.5, base - h * 0.25)
    c.curve_to(cx - w * 0.5, base - h * 0.5, cx - w * 0.1, base - h * 0.6, cx, base - h)
    c.close_path()


def flame(out):
    surf, cr = ui.new_canvas(96, 128)
    fill_path(cr, lambda c: flame_path(c, 48, 124, 84, 120),
              vgrad(4, 124, (0, rgb("#FF8A3D")), (1, CORAL)))
    fill_path(cr, lambda c: flame_path(c, 48, 118, 56, 84),
              vgrad(34, 118, (0, SUN), (1, rgb("#FFA43D"))))
    fill_path(cr, lambda c: flame_path(c, 48, 112, 26, 42), (1, 1, 0.9, 0.95))
    out.save("flame.png", surf)


def fire(out):
    surf, cr = ui.new_canvas(160, 160)
    circle(cr, 80, 80, 78)
    cr.set_source(radial(80, 80, 78, (0, rgb("#FFE27A"), 0.9), (0.45, rgb("#FF9F2E"), 0.45),
                         (1, rgb("#FF6B5B"), 0.0)))
    cr.fill()
    out.save("fire.png", surf)


def burst_path(c, cx, cy, R, r, spikes, wobble):
    c.new_sub_path()
    for i in range(spikes * 2):
        a = i * math.pi / spikes - math.pi / 2
        rr = R * (1 - wobble * ((i * 7) % 5) / 5.0) if i % 2 == 0 else r
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        c.line_to(x, y) if i else c.move_to(x, y)
    c.close_path()


def boom(out):
    surf, cr = ui.new_canvas(480, 480)
    fill_path(cr, lambda c: burst_path(c, 240, 240, 232, 150, 14, 0.25),
              radial(240, 240, 232, (0, SUN), (0.6, rgb("#FF9F2E")), (1, CORAL)))
    fill_path(cr, lambda c: burst_path(c, 240, 240, 160, 104, 11, 0.2),
              radial(240, 240, 160, (0, (1, 1, 0.92)), (1, SUN)))
    for x, y, r in ((110, 120, 26), (370, 150, 20), (350, 370, 30), (120, 350, 22)):
        circle(cr, x, y, r)
        cr.set_source_rgba(0.35, 0.33, 0.38, 0.55)
        cr.fill()
    out.save("boom.png", surf)


def crown(cr, cx, top, w, tilt=0.0):
    cr.save()
    cr.translate(cx, top + 40)
    cr.rotate(tilt)

    def shape(c):
        c.new_sub_path()
        c.move_to(-w / 2, 40)
        c.line_to(-w / 2, -8)
        c.line_to(-w / 4, 18)
        c.line_to(0, -30)
        c.line_to(w / 4, 18)
        c.line_to(w / 2, -8)
        c.line_to(w / 2, 40)
        c.close_path()

    fill_path(cr, shape, vgrad(-30, 40, (0, lighter(GOLD, 0.3)), (1, darker(GOLD, 0.15))))
    for x, col in ((-w / 4, CORAL), (0, rgb("#4FA3E0")), (w / 4, CORAL)):
        circle(cr, x, 28, 8)
        cr.set_source_rgb(*col)
        cr.fill()
    for x in (-w / 2, 0, w / 2):
        circle(cr, x, -8 if x else -30, 7)
        cr.set_source_rgb(*lighter(GOLD, 0.4))
        cr.fill()
    cr.restore()


def king(mood):
    surf, cr = ui.new_canvas(300, 300)
    face = lambda c: circle(c, 150, 170, 92)  # noqa: E731
    ui.drop_shadow(surf, cr, face, sigma=5, dy=5, alpha=0.25)
    fill_path(cr, face, vgrad(78, 262, (0, lighter(SKIN, 0.2)), (1, darker(SKIN, 0.08))))
    # A round white beard under the smile.
    beard = lambda c: (c.new_sub_path(), c.arc(150, 196, 84, 0.15, math.pi - 0.15))  # noqa: E731
    fill_path(cr, lambda c: (beard(c), c.close_path()), vgrad(196, 280, (0, WHITE), (1, BEARD)))
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_source_rgb(*INK)
    cr.set_line_width(7)
    if mood == "win":
        for x in (118, 182):
            cr.arc(x, 166, 14, math.pi + 0.3, 2 * math.pi - 0.3)
            cr.stroke()
        cr.arc(150, 196, 30, 0.3, math.pi - 0.3)
        cr.stroke()
        for x, y, s in ((46, 80, 18), (258, 96, 14), (240, 40, 10)):
            ui.draw_soft_star(surf, cr, x, y, s, s * 0.45, 2, rgb("#FFF0B0"), SUN,
                              rgb("#E0901A"), shadow=False)
        crown(cr, 150, 10, 150)
    elif mood == "lose":
        for x in (118, 182):
            for d in (-1, 1):
                cr.move_to(x - 11, 155 + d * 0 - 11 * d)
                cr.line_to(x + 11, 155 + 11 * d)
            cr.stroke()
        cr.arc(150, 214, 22, math.pi + 0.4, 2 * math.pi - 0.4)
        cr.stroke()
        for x, y, r in ((100, 120, 26), (200, 200, 30), (170, 112, 18), (84, 196, 20)):
            circle(cr, x, y, r)
            cr.set_source_rgba(0.25, 0.23, 0.28, 0.45)
            cr.fill()
        crown(cr, 172, 4, 130, tilt=0.45)
    else:
        for x in (118, 182):
            circle(cr, x, 162, 10)
            cr.set_source_rgb(*INK)
            cr.fill()
        cr.set_line_width(6)
        cr.move_to(98, 142)
        cr.line_to(130, 132)
        cr.move_to(202, 142)
        cr.line_to(170, 132)
        cr.stroke()
        cr.set_source_rgb(*INK)
        circle(cr, 150, 208, 14)
        cr.fill()
        # A drop of sweat: the fuse is burning.
        fill_path(cr, lambda c: flame_path(c, 236, 176, 26, 40), rgb("#7CC4F5"))
        crown(cr, 150, 10, 150)
    return surf


def kings(out):
    for mood in ("idle", "win", "lose"):
        out.save("king_%s.png" % mood, king(mood))


def main():
    out = ui.Writer(OUT)
    for make in (bomb, fuse, flame, fire, boom, kings):
        make(out)
    print("make_king_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
