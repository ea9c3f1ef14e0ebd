#!/usr/bin/python3
"""Draws the pictures of the home event strip and of the collection, pass and treasure screens:

  events/chest.png        the treasure event: a closed wooden chest (128 x 128)
  events/ticket.png       the season pass: a golden ticket (128 x 128)
  events/crown.png        the king levels (128 x 128)
  events/noads.png        the remove-ads offer: a struck-out screen (128 x 128)
  events/key.png          one pass key (128 x 128)
  events/button_round.png the round backing of a strip button (160 x 160)
  ActBalloon/ui_qq_bx1.png  a several-item free reward: a blue chest
  ActBalloon/ui_qq_bx3.png  a several-item premium reward or a chest step: a gold chest
  passport/ui_pass_bz_1.png the open-tier mark of the pass: a bright key on a disc

    /usr/bin/python3 tools/art/make_event_strip_art.py

Same inputs, same bytes; needs Debian's python3-cairo only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (CORAL, PLUM, SUN, WHITE, circle, darker, fill_path, icon_canvas,  # noqa: E402
                         icon_shadow, lighter, rgb, rrect, shaded, vgrad)


def chest_icon(out, name, wood, band):
    surf, cr = icon_canvas()
    body = lambda c: rrect(c, 14, 58, 100, 56, 10)

    def lid(c):
        c.new_sub_path()
        c.move_to(14, 62)
        c.line_to(14, 46)
        c.curve_to(14, 22, 114, 22, 114, 46)
        c.line_to(114, 62)
        c.close_path()

    def both(c):
        body(c)
        lid(c)

    icon_shadow(surf, cr, both)
    shaded(cr, body, lighter(wood, 0.15), wood, darker(wood, 0.35), 3)
    shaded(cr, lid, lighter(wood, 0.35), wood, darker(wood, 0.3), 3, sheen=(24, 30, 80, 10))
    for x in (30, 88):
        fill_path(cr, lambda c, x=x: c.rectangle(x, 28, 10, 86),
                  vgrad(28, 114, (0, lighter(band, 0.3)), (1, band)))
    fill_path(cr, lambda c: c.rectangle(14, 58, 100, 7), (*darker(wood, 0.45), 0.6))
    lock = lambda c: rrect(c, 52, 54, 24, 28, 6)
    shaded(cr, lock, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 2)
    fill_path(cr, lambda c: circle(c, 64, 66, 4), rgb("#7A4A10"))
    out.save(name, surf)


def ticket(out):
    surf, cr = icon_canvas()

    def shape(c):
        c.new_sub_path()
        c.move_to(12, 34)
        c.line_to(116, 34)
        c.line_to(116, 54)
        c.arc_negative(116, 64, 10, -math.pi / 2, math.pi / 2)
        c.line_to(116, 94)
        c.line_to(12, 94)
        c.line_to(12, 74)
        c.arc_negative(12, 64, 10, math.pi / 2, -math.pi / 2)
        c.close_path()

    cr.save()
    cr.translate(64, 64)
    cr.rotate(-0.22)
    cr.translate(-64, -64)
    icon_shadow(surf, cr, shape)
    shaded(cr, shape, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 4, sheen=(22, 38, 84, 10))
    for y in range(44, 90, 9):
        fill_path(cr, lambda c, y=y: c.rectangle(86, y, 4, 5), (*rgb("#C7800F"), 0.8))
    ui.draw_soft_star(surf, cr, 50, 64, 20, 9, 3, WHITE, rgb("#FFF4C8"), rgb("#E0901A"),
                      shadow=False)
    cr.restore()
    out.save("events/ticket.png", surf)


def crown(out):
    surf, cr = icon_canvas()

    def shape(c):
        c.new_sub_path()
        c.move_to(16, 100)
        c.line_to(12, 40)
        c.line_to(40, 66)
        c.line_to(64, 24)
        c.line_to(88, 66)
        c.line_to(116, 40)
        c.line_to(112, 100)
        c.close_path()

    icon_shadow(surf, cr, shape)
    shaded(cr, shape, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 4)
    fill_path(cr, lambda c: c.rectangle(16, 88, 96, 12), (*rgb("#C7800F"), 0.7))
    for x, col in ((40, CORAL), (64, rgb("#4FA3E0")), (88, CORAL)):
        fill_path(cr, lambda c, x=x: circle(c, x, 78, 7), col)
    out.save("events/crown.png", surf)


def noads(out):
    surf, cr = icon_canvas()
    screen = lambda c: rrect(c, 20, 28, 88, 64, 10)
    icon_shadow(surf, cr, screen)
    shaded(cr, screen, lighter(rgb("#4FA3E0"), 0.3), rgb("#4FA3E0"), darker(rgb("#4FA3E0"), 0.3), 4)
    fill_path(cr, lambda c: c.rectangle(54, 92, 20, 12), rgb("#3A7FB8"))
    fill_path(cr, lambda c: rrect(c, 38, 102, 52, 8, 4), rgb("#3A7FB8"))
    cr.set_line_cap(1)
    cr.set_line_width(12)
    cr.set_source_rgb(*WHITE)
    cr.arc(64, 62, 40, 0, 2 * math.pi)
    cr.stroke()
    cr.set_line_width(8)
    cr.set_source_rgb(*CORAL)
    cr.arc(64, 62, 40, 0, 2 * math.pi)
    cr.stroke()
    cr.move_to(36, 34)
    cr.line_to(92, 90)
    cr.stroke()
    out.save("events/noads.png", surf)


def key_path(c):
    c.new_sub_path()
    c.arc(42, 64, 24, 0, 2 * math.pi)
    c.close_path()
    c.new_sub_path()
    c.rectangle(60, 58, 52, 12)
    c.new_sub_path()
    c.rectangle(94, 68, 10, 16)
    c.new_sub_path()
    c.rectangle(78, 68, 8, 12)


def key(out, name, disc=None):
    surf, cr = icon_canvas()
    if disc:
        fill_path(cr, lambda c: circle(c, 64, 64, 58), vgrad(6, 122, (0, lighter(disc, 0.3)), (1, disc)))
    icon_shadow(surf, cr, key_path)
    shaded(cr, key_path, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 3)
    cr.set_fill_rule(0)
    fill_path(cr, lambda c: circle(c, 42, 64, 10), lighter(PLUM, 0.2) if not disc else disc)
    out.save(name, surf)


def round_button(out):
    surf, cr = ui.new_canvas(160, 160)
    disc = lambda c: circle(c, 80, 78, 70)
    ui.drop_shadow(surf, cr, disc, sigma=5, dy=5, alpha=0.3)
    fill_path(cr, lambda c: circle(c, 80, 82, 70), rgb("#C98B3E"))
    fill_path(cr, disc, vgrad(8, 148, (0, rgb("#FFF6E5")), (1, rgb("#FFE2A8"))))
    fill_path(cr, lambda c: circle(c, 80, 78, 58), vgrad(20, 136, (0, rgb("#FFE9B8")), (1, rgb("#FFF6E5"))))
    out.save("events/button_round.png", surf)


def main():
    out = ui.Writer(ui.OUT)
    chest_icon(out, "events/chest.png", rgb("#B8733A"), SUN)
    chest_icon(out, "ActBalloon/ui_qq_bx1.png", rgb("#4F8FD0"), rgb("#DDE8F5"))
    chest_icon(out, "ActBalloon/ui_qq_bx3.png", rgb("#C98B1E"), rgb("#FFE27A"))
    ticket(out)
    crown(out)
    noads(out)
    key(out, "events/key.png")
    key(out, "passport/ui_pass_bz_1.png", disc=rgb("#7E57C2"))
    round_button(out)
    print("make_event_strip_art: %d images, %d files changed" % (len(out.made), out.changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
