#!/usr/bin/python3
"""Draws the art of the settings, rename and language panels and the generic country icons:

  assets/Assets/UITexture/profile/toggle_track_on.png, toggle_track_off.png, toggle_knob.png
                                   the switch of the settings panel in three pieces, so the
                                   knob can slide
  assets/Assets/UITexture/profile/input_field.png  the rename dialog's text box (nine-sliced)
  assets/Assets/UITexture/profile/icon_music.png, icon_sound.png, icon_hint.png, icon_notice.png,
                                   icon_pen.png, icon_globe.png, icon_copy.png, icon_check.png
  assets/Assets/UITexture/CityIcon/el_1.png .. el_3.png   the three generic country icons (the
                                   globe from three sides), from the Noto Color Emoji font

    /usr/bin/python3 tools/art/make_profile_art.py

Same inputs, same bytes. Needs Debian's python3-cairo and fonts-noto-color-emoji.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (BLUE, CORAL, GREEN, SUN, WHITE, circle, darker, drop_shadow,  # noqa
                         fill_path, gloss, inner_shadow, lighter, new_canvas, rgb, rrect, vgrad)

BROWN = rgb("#6B4423")
ICON = 96


def tracks(out):
    for name, on in (("toggle_track_on", True), ("toggle_track_off", False)):
        surf, _ = ui.toggle_track(on)
        out.save("profile/%s.png" % name, surf)
    surf, cr = new_canvas(72, 72)
    kr, kx, ky = 29, 36, 34
    knob = lambda c: circle(c, kx, ky, kr)
    drop_shadow(surf, cr, knob, sigma=2.5, dy=3, alpha=0.3)
    fill_path(cr, knob, vgrad(ky - kr, ky + kr, (0, WHITE), (1, rgb("#EFE6DA"))))
    gloss(cr, knob, kx - kr * 0.7, ky - kr + 3, kr * 1.4, kr * 0.8, kr * 0.4, 0.7, 0.0)
    out.save("profile/toggle_knob.png", surf)


def input_field(out):
    w = h = 120
    surf, cr = new_canvas(w, h)
    box = lambda c: rrect(c, 3, 3, w - 6, h - 6, 36)
    fill_path(cr, box, rgb("#D9C3A5"))
    inner = lambda c: rrect(c, 7, 7, w - 14, h - 14, 32)
    fill_path(cr, inner, (1, 1, 1))
    inner_shadow(surf, cr, inner, sigma=3, dy=3, alpha=0.18)
    out.save("profile/input_field.png", surf, (44, 44, 44, 44))


def icon(out, name, draw):
    surf, cr = new_canvas(ICON, ICON)
    cr.set_source_rgb(1, 1, 1)  # white, tinted by the templates
    draw(cr)
    out.save("profile/%s.png" % name, surf)


def stroke(cr, width):
    cr.set_line_width(width)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()


def music(cr):
    for x, y in ((30, 70), (70, 62)):
        cr.save()
        cr.translate(x, y)
        cr.scale(1.3, 1)
        cr.arc(0, 0, 11, 0, 2 * math.pi)
        cr.restore()
        cr.fill()
    cr.move_to(43, 70)
    cr.line_to(43, 24)
    cr.line_to(83, 16)
    cr.line_to(83, 62)
    stroke(cr, 7)


def sound(cr):
    cr.move_to(14, 38)
    cr.line_to(30, 38)
    cr.line_to(50, 20)
    cr.line_to(50, 76)
    cr.line_to(30, 58)
    cr.line_to(14, 58)
    cr.close_path()
    cr.fill()
    for r in (14, 26):
        cr.arc(52, 48, r, -0.9, 0.9)
        stroke(cr, 6)


def hint(cr):
    cr.arc(48, 38, 24, math.pi * 0.8, math.pi * 2.2)
    cr.line_to(58, 70)
    cr.line_to(38, 70)
    cr.close_path()
    cr.fill()
    for y in (78, 88):
        cr.move_to(38, y)
        cr.line_to(58, y)
        stroke(cr, 6)


def notice(cr):
    cr.move_to(20, 70)
    cr.curve_to(28, 60, 26, 50, 28, 40)
    cr.curve_to(30, 20, 66, 20, 68, 40)
    cr.curve_to(70, 50, 68, 60, 76, 70)
    cr.close_path()
    cr.fill()
    cr.arc(48, 76, 9, 0, math.pi)
    cr.fill()
    cr.arc(48, 18, 6, 0, 2 * math.pi)
    cr.fill()


def pen(cr):
    cr.move_to(22, 74)
    cr.line_to(28, 56)
    cr.line_to(64, 20)
    cr.line_to(76, 32)
    cr.line_to(40, 68)
    cr.close_path()
    cr.fill()
    cr.move_to(18, 82)
    cr.line_to(78, 82)
    stroke(cr, 6)


def globe(cr):
    cr.arc(48, 48, 32, 0, 2 * math.pi)
    stroke(cr, 6)
    cr.save()
    cr.translate(48, 48)
    cr.scale(0.45, 1)
    cr.arc(0, 0, 32, 0, 2 * math.pi)
    cr.restore()
    stroke(cr, 5)
    for y in (36, 60):
        cr.move_to(20, y)
        cr.line_to(76, y)
        stroke(cr, 5)


def copy(cr):
    rrect(cr, 30, 14, 46, 54, 8)
    stroke(cr, 6)
    rrect(cr, 18, 30, 46, 54, 8)
    cr.fill()


def check(cr):
    cr.move_to(20, 50)
    cr.line_to(40, 70)
    cr.line_to(78, 28)
    stroke(cr, 12)


def globes(out):
    # Africa and Europe, the Americas, Asia and Australia.
    for k, face in ((1, "\U0001F30D"), (2, "\U0001F30E"), (3, "\U0001F30F")):
        size = 128
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        ctx = cairo.Context(surf)
        ctx.select_font_face("Noto Color Emoji")
        ctx.set_font_size(size * 0.78)
        xb, yb, w, h, _, _ = ctx.text_extents(face)
        if w <= 0:
            sys.exit("the emoji font has no globe; install fonts-noto-color-emoji")
        ctx.move_to((size - w) / 2 - xb, (size - h) / 2 - yb)
        ctx.show_text(face)
        out.save("CityIcon/el_%d.png" % k, surf)


def main():
    out = ui.Writer(ui.OUT)
    tracks(out)
    input_field(out)
    for name, draw in (("icon_music", music), ("icon_sound", sound), ("icon_hint", hint),
                       ("icon_notice", notice), ("icon_pen", pen), ("icon_globe", globe),
                       ("icon_copy", copy), ("icon_check", check)):
        icon(out, name, draw)
    globes(out)
    print("make_profile_art: %d images, %d files changed" % (len(out.made), out.changed))


if __name__ == "__main__":
    main()
