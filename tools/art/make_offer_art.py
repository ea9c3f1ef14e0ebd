#!/usr/bin/python3
"""Draws the art of the offer pop-ups as vectors and writes it under assets/Assets/UITexture/Gift/:

  rooKie/ui_gift_xslb_frame1.png .. frame4.png   the starter pack's card, one colour per place in
                                                 the rotation (nine-sliced, 240 x 240)
  badge.png                                      the discount burst (200 x 200)
  slot.png                                       an item's rounded tile (nine-sliced, 120 x 120)

    /usr/bin/python3 tools/art/make_offer_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (BLUE, CORAL, CREAM, GREEN, PLUM, SUN, WHITE, darker, fill_path,  # noqa: E402
                         lighter, rgb, rrect, vgrad)

OUT = os.path.join(ui.OUT, "Gift")
# Gold for the first pack, then leaf, sky and plum as the rotation moves on.
FRAMES = [rgb("#FFB52E"), GREEN, BLUE, PLUM]


def frame(out, n, colour):
    w = h = 240
    x, y, bw, bh, r = 14, 10, 212, 216, 48
    surf, cr = ui.new_canvas(w, h)
    body = lambda c: rrect(c, x, y, bw, bh, r)
    ui.drop_shadow(surf, cr, body, sigma=7, dy=6, alpha=0.25)
    fill_path(cr, body, vgrad(y, y + bh, (0, lighter(colour, 0.35)), (1, darker(colour, 0.08))))
    # The cream face inside the coloured rim, where the items sit.
    inner = lambda c: rrect(c, x + 18, y + 18, bw - 36, bh - 36, r - 16)
    fill_path(cr, inner, vgrad(y + 18, y + bh - 18, (0, lighter(CREAM, 0.5)), (1, rgb("#FBEBD1"))))
    cr.save()
    inner(cr)
    cr.set_line_width(3)
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.stroke()
    cr.restore()
    # A few sparkles on the rim's corners, where the slicing keeps them.
    for cx, cy, s in ((36, 30, 9), (204, 34, 7), (30, 206, 6), (210, 204, 8)):
        cr.save()
        cr.translate(cx, cy)
        cr.move_to(0, -s)
        for i in range(1, 8):
            a = i * math.pi / 4
            rad = s if i % 2 == 0 else s * 0.35
            cr.line_to(rad * math.sin(a), -rad * math.cos(a))
        cr.close_path()
        cr.set_source_rgba(*WHITE, 0.9)
        cr.fill()
        cr.restore()
    out.save("Gift/rooKie/ui_gift_xslb_frame%d.png" % n, surf, (80, 80, 80, 80))


def badge(out):
    surf, cr = ui.new_canvas(200, 200)

    def burst(c):
        c.new_sub_path()
        for i in range(32):
            a = i * math.pi / 16
            rad = 92 if i % 2 == 0 else 78
            px, py = 100 + rad * math.cos(a), 100 + rad * math.sin(a)
            (c.move_to if i == 0 else c.line_to)(px, py)
        c.close_path()

    ui.drop_shadow(surf, cr, burst, sigma=5, dy=4, alpha=0.3)
    fill_path(cr, burst, vgrad(8, 192, (0, lighter(CORAL, 0.25)), (1, darker(CORAL, 0.1))))
    fill_path(cr, lambda c: ui.circle(c, 100, 100, 70),
              vgrad(30, 170, (0, lighter(CORAL, 0.1)), (1, darker(CORAL, 0.15))))
    out.save("Gift/badge.png", surf)


def slot(out):
    surf, cr = ui.new_canvas(120, 120)
    body = lambda c: rrect(c, 6, 4, 108, 108, 28)
    ui.drop_shadow(surf, cr, body, sigma=3, dy=3, alpha=0.18)
    fill_path(cr, body, rgb("#E9CFA6"))
    fill_path(cr, lambda c: rrect(c, 6, 4, 108, 103, 28),
              vgrad(4, 110, (0, lighter(CREAM, 0.6)), (1, rgb("#F7E4C4"))))
    out.save("Gift/slot.png", surf, (40, 40, 40, 40))


def main():
    out = ui.Writer(ui.OUT)
    for n, colour in enumerate(FRAMES, 1):
        frame(out, n, colour)
    badge(out)
    slot(out)
    print("make_offer_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
