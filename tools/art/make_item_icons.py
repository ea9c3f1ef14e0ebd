#!/usr/bin/python3
"""Draws the item icons of Brelm Match (rewards, shop rows, booster buttons, event items) as
vectors and writes them to assets/Assets/UITexture/level/icon/<id>.png, 128 x 128 each.

    /usr/bin/python3 tools/art/make_item_icons.py                 # remake every item icon
    /usr/bin/python3 tools/art/make_item_icons.py --preview /tmp/items.png   # plus a contact sheet

Ids: 10000 coins, 10001 hammer, 10002 shuffle, 10003 undo, 10004 colour ball, 10005 unlimited
energy, 10006 energy, 10007 extra tray place, 20000 water drop (plant event), 20001 fuel can
(road race). Each has its own outline as well as its own colour, so they stay apart at 96 px and
for colour-blind players. Also the warm burst of light behind the items of the reward pop-up,
assets/Assets/UITexture/shop/reward_glow.png, and the shuffle badge at 640 px for its spinning
effect, assets/Assets/UITexture/level/shuffle_fx.png. Same inputs, same bytes; needs Debian's
python3-cairo only.
"""
import argparse
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402  (shares the palette, shadows and PNG writer)
from make_ui_art import (BLUE, CORAL, GREEN, PLUM, SUN, WHITE, circle, darker, fill_path,  # noqa
                         gloss, icon_canvas, icon_shadow, lighter, rgb, rrect, shaded, vgrad)

OUT = os.path.join(ui.OUT, "level", "icon")


def save(out, item_id, surf):
    out.save("%d.png" % item_id, surf)


def coin_at(surf, cr, cx, cy, R, shadow=True):
    """One gold coin with a raised rim and a star, as on the coin counter."""
    edge = lambda c: circle(c, cx, cy + R * 0.12, R)
    if shadow:
        icon_shadow(surf, cr, edge)
    fill_path(cr, edge, rgb("#C7800F"))
    disc = lambda c: circle(c, cx, cy, R)
    fill_path(cr, disc, vgrad(cy - R, cy + R, (0, rgb("#FFE27A")), (1, rgb("#F5A623"))))
    fill_path(cr, lambda c: circle(c, cx, cy, R * 0.8),
              vgrad(cy - R, cy + R, (0, rgb("#E89B1C")), (1, rgb("#FFE58A"))))
    fill_path(cr, lambda c: circle(c, cx, cy + 1, R * 0.75),
              vgrad(cy - R, cy + R, (0, rgb("#FFD24D")), (1, rgb("#FFB72B"))))
    ui.draw_soft_star(surf, cr, cx, cy + 1, R * 0.48, R * 0.22, max(2.0, R * 0.08),
                      rgb("#FFF0B0"), rgb("#FFCC40"), rgb("#E0901A"), shadow=False)
    cr.save()
    disc(cr)
    cr.clip()
    cr.translate(cx - R * 0.36, cy - R * 0.6)
    cr.rotate(-0.5)
    cr.scale(1, 0.45)
    circle(cr, 0, 0, R * 0.36)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.55)
    cr.fill()


def coins(out):
    # A small heap reads as "a reward of coins" rather than the single counter coin.
    surf, cr = icon_canvas()
    icon_shadow(surf, cr, lambda c: (circle(c, 42, 72, 34), circle(c, 86, 72, 34),
                                     circle(c, 64, 52, 36)))
    coin_at(surf, cr, 38, 76, 32, shadow=False)
    coin_at(surf, cr, 90, 76, 32, shadow=False)
    coin_at(surf, cr, 64, 56, 38, shadow=False)
    save(out, 10000, surf)


def _rotated(fn, cx, cy, angle):
    def path(c):
        c.save()
        c.translate(cx, cy)
        c.rotate(angle)
        fn(c)
        c.restore()

    return path


def hammer(out):
    surf, cr = icon_canvas()
    a = math.radians(-38)
    handle = _rotated(lambda c: rrect(c, -11, -14, 22, 76, 11), 66, 64, a)
    head = _rotated(lambda c: rrect(c, -40, -40, 80, 46, 16), 66, 64, a)
    cap_l = _rotated(lambda c: rrect(c, -48, -44, 18, 54, 8), 66, 64, a)
    cap_r = _rotated(lambda c: rrect(c, 30, -44, 18, 54, 8), 66, 64, a)
    icon_shadow(surf, cr, lambda c: (handle(c), head(c), cap_l(c), cap_r(c)))
    wood = rgb("#C98B4F")
    fill_path(cr, handle, darker(wood, 0.3))
    fill_path(cr, _rotated(lambda c: rrect(c, -8, -14, 16, 73, 8), 66, 64, a),
              vgrad(20, 118, (0, lighter(wood, 0.25)), (1, wood)))
    shaded(cr, head, lighter(CORAL, 0.3), CORAL, darker(CORAL, 0.3), 4)
    steel, steel_dark = rgb("#C9D2DB"), rgb("#7F8A96")
    for cap in (cap_l, cap_r):
        shaded(cr, cap, lighter(steel, 0.5), steel, steel_dark, 3)
    # Sheen along the top of the head, turned with it.
    cr.save()
    head(cr)
    cr.clip()
    _rotated(lambda c: rrect(c, -32, -36, 64, 14, 7), 66, 64, a)(cr)
    cr.set_source_rgba(1, 1, 1, 0.5)
    cr.fill()
    cr.restore()
    save(out, 10001, surf)


def round_badge(surf, cr, colour, cx=64, cy=60, R=52):
    icon_shadow(surf, cr, lambda c: circle(c, cx, cy + 4, R))
    fill_path(cr, lambda c: circle(c, cx, cy + 5, R), darker(colour, 0.3))
    face = lambda c: circle(c, cx, cy, R)
    fill_path(cr, face, vgrad(cy - R, cy + R, (0, lighter(colour, 0.3)), (1, colour)))
    gloss(cr, face, cx - 34, cy - R + 4, 68, 38, 19, 0.45, 0.03)


def square_badge(surf, cr, colour):
    badge = lambda c: rrect(c, 12, 10, 104, 104, 32)
    icon_shadow(surf, cr, badge)
    fill_path(cr, badge, darker(colour, 0.3))
    face = lambda c: rrect(c, 12, 10, 104, 98, 32)
    fill_path(cr, face, vgrad(10, 108, (0, lighter(colour, 0.3)), (1, colour)))
    gloss(cr, face, 22, 15, 84, 36, 18, 0.45, 0.03)


def arrow_arc(cr, cx, cy, r, a0, a1, width, head, colour, shade):
    """A thick arc from a0 to a1 (clockwise) ending in an arrow head, with a soft drop."""
    def stroke_and_head(oy):
        cr.new_path()
        cr.arc(cx, cy + oy, r, a0, a1 - head * 0.5 / r)
        cr.set_line_width(width)
        cr.stroke()
        ex, ey = cx + r * math.cos(a1), cy + oy + r * math.sin(a1)
        tx, ty = -math.sin(a1), math.cos(a1)  # tangent, clockwise
        nx, ny = math.cos(a1), math.sin(a1)
        tip = (ex + tx * head * 0.9, ey + ty * head * 0.9)
        back = (ex - tx * head * 0.35, ey - ty * head * 0.35)
        cr.move_to(*tip)
        cr.line_to(back[0] + nx * head * 0.75, back[1] + ny * head * 0.75)
        cr.line_to(back[0] - nx * head * 0.75, back[1] - ny * head * 0.75)
        cr.close_path()
        cr.fill()

    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_source_rgba(*shade, 0.45)
    stroke_and_head(3)
    cr.set_source_rgb(*colour)
    stroke_and_head(0)
    cr.restore()


def draw_shuffle(surf, cr):
    # Two chasing arrows on a round sky-blue badge: the board is dealt again.
    round_badge(surf, cr, BLUE)
    shade = darker(BLUE, 0.5)
    arrow_arc(cr, 64, 60, 29, math.radians(200), math.radians(330), 13, 20, WHITE, shade)
    arrow_arc(cr, 64, 60, 29, math.radians(20), math.radians(150), 13, 20, WHITE, shade)


def shuffle(out):
    surf, cr = icon_canvas()
    draw_shuffle(surf, cr)
    save(out, 10002, surf)


# The shuffle effect spins the badge at up to 600 design units; the button's 128 px would blur.
SHUFFLE_FX = 640


def shuffle_effect(out):
    surf, cr = ui.new_canvas(SHUFFLE_FX, SHUFFLE_FX)
    cr.set_antialias(cairo.ANTIALIAS_BEST)
    cr.scale(SHUFFLE_FX / ui.ICON, SHUFFLE_FX / ui.ICON)
    draw_shuffle(surf, cr)
    out.save("../shuffle_fx.png", surf)


def undo(out):
    # One arrow turning back on a square sunflower badge: the shape differs from the shuffle.
    surf, cr = icon_canvas()
    square_badge(surf, cr, rgb("#FFAF2E"))
    shade = darker(rgb("#FFAF2E"), 0.55)

    def arrow(oy):
        cr.new_path()
        cr.move_to(84, 92 + oy)
        cr.curve_to(104, 80 + oy, 104, 40 + oy, 74, 38 + oy)
        cr.line_to(52, 38 + oy)
        cr.set_line_width(14)
        cr.stroke()
        cr.move_to(26, 38 + oy)
        cr.line_to(54, 18 + oy)
        cr.line_to(54, 58 + oy)
        cr.close_path()
        cr.fill()

    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_source_rgba(*shade, 0.45)
    arrow(3)
    cr.set_source_rgb(*WHITE)
    arrow(0)
    cr.restore()
    save(out, 10003, surf)


def colour_ball(out):
    surf, cr = icon_canvas()
    cx, cy, R = 64, 62, 52
    ball = lambda c: circle(c, cx, cy, R)
    icon_shadow(surf, cr, ball)
    colours = [CORAL, rgb("#FF9F2E"), SUN, GREEN, BLUE, PLUM]
    cr.save()
    ball(cr)
    cr.clip()
    # Swirled wedges: each boundary bends, so the ball reads as round.
    for i, col in enumerate(colours):
        a0 = i * 2 * math.pi / len(colours) - math.pi / 2
        a1 = a0 + 2 * math.pi / len(colours)
        cr.new_path()
        cr.move_to(cx, cy)
        cr.curve_to(cx + 30 * math.cos(a0 + 0.6), cy + 30 * math.sin(a0 + 0.6),
                    cx + 60 * math.cos(a0 + 0.2), cy + 60 * math.sin(a0 + 0.2),
                    cx + 80 * math.cos(a0), cy + 80 * math.sin(a0))
        cr.arc(cx, cy, 80, a0, a1)
        cr.curve_to(cx + 60 * math.cos(a1 + 0.2), cy + 60 * math.sin(a1 + 0.2),
                    cx + 30 * math.cos(a1 + 0.6), cy + 30 * math.sin(a1 + 0.6), cx, cy)
        cr.close_path()
        cr.set_source_rgb(*col)
        cr.fill()
    # Round shading: light from the top left, dark towards the bottom right.
    g = cairo.RadialGradient(cx - 18, cy - 22, 6, cx, cy, R)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.35)
    g.add_color_stop_rgba(0.6, 1, 1, 1, 0.0)
    g.add_color_stop_rgba(1, *ui.SHADOW, 0.35)
    cr.set_source(g)
    cr.paint()
    cr.restore()
    cr.save()
    cr.translate(cx - 20, cy - 28)
    cr.rotate(-0.6)
    cr.scale(1, 0.5)
    circle(cr, 0, 0, 17)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.75)
    cr.fill()
    circle(cr, cx + 26, cy + 20, 4)
    cr.set_source_rgba(1, 1, 1, 0.45)
    cr.fill()
    save(out, 10004, surf)


def bolt_path(c, ox=0.0, oy=0.0, s=1.0, cx=64, cy=61):
    pts = [(72, 20), (38, 66), (60, 66), (52, 102), (90, 52), (67, 52), (76, 20)]
    c.new_sub_path()
    for i, (x, y) in enumerate(pts):
        p = (cx + (x - 64) * s + ox, cy + (y - 61) * s + oy)
        c.line_to(*p) if i else c.move_to(*p)
    c.close_path()


def draw_bolt(cr, shade, s=1.0, cx=64, cy=61):
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    bolt_path(cr, 0, 3, s, cx, cy)
    cr.set_line_width(7)
    cr.set_source_rgba(*shade, 0.45)
    cr.fill_preserve()
    cr.stroke()
    bolt_path(cr, 0, 0, s, cx, cy)
    cr.set_source_rgb(*rgb("#E8951C"))
    cr.fill_preserve()
    cr.stroke()
    bolt_path(cr, 0, 0, s, cx, cy)
    cr.set_source(vgrad(cy - 41 * s, cy + 41 * s, (0, rgb("#FFF2A8")), (1, SUN)))
    cr.fill()


def infinity_path(c, cx, cy, w, h):
    c.new_path()
    c.move_to(cx, cy)
    c.curve_to(cx + w * 0.25, cy - h, cx + w * 0.5, cy - h, cx + w * 0.5, cy)
    c.curve_to(cx + w * 0.5, cy + h, cx + w * 0.25, cy + h, cx, cy)
    c.curve_to(cx - w * 0.25, cy - h, cx - w * 0.5, cy - h, cx - w * 0.5, cy)
    c.curve_to(cx - w * 0.5, cy + h, cx - w * 0.25, cy + h, cx, cy)


def unlimited_energy(out):
    # The energy bolt on a plum badge with an infinity tag: energy that does not run out.
    surf, cr = icon_canvas()
    square_badge(surf, cr, PLUM)
    draw_bolt(cr, darker(PLUM, 0.5), 0.86, 58, 54)
    tag = lambda c: rrect(c, 58, 80, 62, 40, 20)
    icon_shadow(surf, cr, tag, 0.3)
    fill_path(cr, tag, darker(GREEN, 0.3))
    face = lambda c: rrect(c, 58, 80, 62, 36, 18)
    fill_path(cr, face, vgrad(80, 116, (0, lighter(GREEN, 0.3)), (1, GREEN)))
    cr.save()
    cr.set_line_width(6.5)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    infinity_path(cr, 89, 100, 44, 13)
    cr.set_source_rgba(*darker(GREEN, 0.5), 0.5)
    cr.stroke()
    infinity_path(cr, 89, 98, 44, 13)
    cr.set_source_rgb(*WHITE)
    cr.stroke()
    cr.restore()
    save(out, 10005, surf)


def energy(out):
    # The same bolt badge as the energy counter, so a reward reads as "this goes up".
    surf, cr = icon_canvas()
    square_badge(surf, cr, BLUE)
    draw_bolt(cr, darker(BLUE, 0.5))
    save(out, 10006, surf)


def extra_place(out):
    # A wooden tray place with a green plus: one more place in the tray for a level.
    surf, cr = icon_canvas()
    wood, wood_dark = rgb("#C98B4F"), rgb("#8A5A2B")
    frame = lambda c: rrect(c, 8, 14, 112, 100, 26)
    icon_shadow(surf, cr, frame)
    fill_path(cr, frame, wood_dark)
    top = lambda c: rrect(c, 8, 14, 112, 94, 26)
    fill_path(cr, top, vgrad(14, 108, (0, lighter(wood, 0.25)), (1, wood)))
    slot = lambda c: rrect(c, 24, 28, 80, 68, 16)
    fill_path(cr, slot, rgb("#7A4E25"))
    ui.inner_shadow(surf, cr, slot, sigma=3, dy=4, alpha=0.45)
    # A dashed ivory outline of the tile that will sit there.
    cr.save()
    rrect(cr, 32, 35, 64, 54, 12)
    cr.set_dash([8, 6])
    cr.set_line_width(4)
    cr.set_source_rgba(*rgb("#FFF6E5"), 0.8)
    cr.stroke()
    cr.restore()
    cx, cy, R = 92, 90, 26
    icon_shadow(surf, cr, lambda c: circle(c, cx, cy + 3, R), 0.3)
    fill_path(cr, lambda c: circle(c, cx, cy + 4, R), darker(GREEN, 0.3))
    face = lambda c: circle(c, cx, cy, R)
    fill_path(cr, face, vgrad(cy - R, cy + R, (0, lighter(GREEN, 0.3)), (1, GREEN)))
    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(9)
    for oy, col in ((2, (*darker(GREEN, 0.5), 0.45)), (0, (*WHITE, 1.0))):
        cr.move_to(cx - 12, cy + oy)
        cr.line_to(cx + 12, cy + oy)
        cr.move_to(cx, cy - 12 + oy)
        cr.line_to(cx, cy + 12 + oy)
        cr.set_source_rgba(*col)
        cr.stroke()
    cr.restore()
    save(out, 10007, surf)


def water_drop(out):
    surf, cr = icon_canvas()
    cx, cy = 64, 78

    def drop(c):
        c.new_sub_path()
        c.move_to(cx, 8)
        c.curve_to(cx + 14, 34, cx + 42, 52, cx + 42, cy)
        c.arc(cx, cy, 42, 0, math.pi)
        c.curve_to(cx - 42, 52, cx - 14, 34, cx, 8)
        c.close_path()

    icon_shadow(surf, cr, drop)
    water = rgb("#3FA9F5")
    shaded(cr, drop, lighter(water, 0.45), water, darker(water, 0.3), 4)
    cr.save()
    cr.translate(cx - 20, cy - 14)
    cr.rotate(-0.9)
    cr.scale(1, 0.42)
    circle(cr, 0, 0, 20)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.7)
    cr.fill()
    circle(cr, cx + 18, cy + 20, 5)
    cr.set_source_rgba(1, 1, 1, 0.5)
    cr.fill()
    save(out, 20000, surf)


def fuel_can(out):
    surf, cr = icon_canvas()
    red = CORAL

    def body(c):
        c.new_sub_path()
        c.move_to(30, 30)
        c.line_to(74, 30)
        c.line_to(104, 54)
        c.line_to(104, 108)
        c.arc(92, 108, 12, 0, math.pi / 2)
        c.line_to(30, 120)
        c.arc(30, 108, 12, math.pi / 2, math.pi)
        c.line_to(18, 42)
        c.arc(30, 42, 12, math.pi, 3 * math.pi / 2)
        c.close_path()

    spout = lambda c: rrect(c, 84, 14, 20, 26, 6)
    handle = lambda c: (rrect(c, 30, 14, 38, 24, 10))
    icon_shadow(surf, cr, lambda c: (body(c), spout(c), handle(c)))
    shaded(cr, spout, rgb("#E2E8EE"), rgb("#AAB5C0"), rgb("#6F7A86"), 3)
    # The carrying handle: a loop with a hole.
    cr.save()
    rrect(cr, 30, 14, 38, 24, 10)
    rrect(cr, 38, 20, 22, 10, 5)
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.set_source_rgb(*darker(red, 0.3))
    cr.fill()
    cr.restore()
    shaded(cr, body, lighter(red, 0.3), red, darker(red, 0.3), 4, sheen=(28, 38, 20, 70))
    # The pressed cross on the side of the can.
    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(8)
    for oy, col in ((2, (*darker(red, 0.45), 0.6)), (0, (*lighter(red, 0.55), 1.0))):
        cr.move_to(42, 62 + oy)
        cr.line_to(88, 104 + oy)
        cr.move_to(88, 62 + oy)
        cr.line_to(42, 104 + oy)
        cr.set_source_rgba(*col)
        cr.stroke()
    cr.restore()
    save(out, 20001, surf)


def reward_glow(out):
    """Soft sunflower rays fading out from the middle; drawn behind the rewards."""
    size = 720
    surf, cr = ui.new_canvas(size, size)
    c = size / 2
    rays = 16
    for i in range(rays):
        a = i * 2 * math.pi / rays
        w = math.pi / rays * 0.55
        cr.move_to(c, c)
        cr.arc(c, c, c, a - w, a + w)
        cr.close_path()
    g = cairo.RadialGradient(c, c, 20, c, c, c)
    g.add_color_stop_rgba(0, 1, 0.95, 0.7, 0.55)
    g.add_color_stop_rgba(0.55, *SUN, 0.22)
    g.add_color_stop_rgba(1, *SUN, 0.0)
    cr.set_source(g)
    cr.fill()
    g = cairo.RadialGradient(c, c, 0, c, c, c * 0.6)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.75)
    g.add_color_stop_rgba(0.5, 1, 0.9, 0.55, 0.3)
    g.add_color_stop_rgba(1, 1, 0.85, 0.4, 0.0)
    cr.set_source(g)
    cr.paint()
    out.save("../../shop/reward_glow.png", surf)


MAKERS = [coins, hammer, shuffle, shuffle_effect, undo, colour_ball, unlimited_energy, energy, extra_place,
          water_drop, fuel_can, reward_glow]


def contact_sheet(made, path, cell=144):
    """Every icon at 128 and at 96 px on cream and on sky blue, to judge them at a glance."""
    made = [m for m in made if m[1].get_width() == ui.ICON]
    n = len(made)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, cell * n, cell * 2 + 112 * 2)
    cr = cairo.Context(surf)
    for row, bg in enumerate((ui.CREAM, rgb("#9FD3F5"))):
        cr.rectangle(0, row * (cell + 112), cell * n, cell + 112)
        cr.set_source_rgb(*bg)
        cr.fill()
        for i, (_, s, _) in enumerate(made):
            cr.set_source_surface(s, i * cell + 8, row * (cell + 112) + 8)
            cr.paint()
            cr.save()
            cr.translate(i * cell + 24, row * (cell + 112) + cell + 4)
            cr.scale(0.75, 0.75)
            cr.set_source_surface(s, 0, 0)
            cr.paint()
            cr.restore()
    surf.write_to_png(path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="folder to write into (default: the game's)")
    ap.add_argument("--preview", help="also write a contact sheet PNG here")
    args = ap.parse_args(argv)
    out = ui.Writer(args.out)
    for make in MAKERS:
        make(out)
    print("make_item_icons: %d icons, %d files changed under %s" %
          (len(out.made), out.changed, os.path.relpath(args.out, os.getcwd())))
    if args.preview:
        contact_sheet(out.made, args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
