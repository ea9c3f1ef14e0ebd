#!/usr/bin/python3
"""Draws the art of the leaderboard and the team gift list (its medals of ranks 1 to 3 are the
event rankings' ones, drawn by make_race_art.py):

  assets/Assets/UITexture/Rank/ui_ph_tab_2.png, ui_ph_tab_2_1.png   the left tab (players),
                                   chosen and not chosen
  assets/Assets/UITexture/Rank/ui_ph_tab_1.png, ui_ph_tab_1_1.png   the right tab (teams), the same
  assets/Assets/UITexture/Rank/ui_ph_floortext.png, ui_ph_floortext_1.png   a row's background and
                                   the player's own row (nine-sliced)
  assets/Assets/UITexture/Rank/ui_ph_dk.png, ui_ph_dk_1.png   the pill under a team's numbers, and
                                   the player's own team's
  assets/Assets/UITexture/Rank/bubble.png   the team details bubble (nine-sliced)

    /usr/bin/python3 tools/art/make_rank_art.py

Same inputs, same bytes. Needs Debian's python3-cairo.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui_art as ui  # noqa: E402
from make_ui_art import (BLUE, CREAM, SUN, WHITE, circle, darker, drop_shadow, fill_path,  # noqa
                         gloss, lighter, new_canvas, rgb, rrect, vgrad)

BROWN = rgb("#6B4423")

def tab(out, name, chosen, left):
    w, h = 420, 136
    surf, cr = new_canvas(w, h)
    x, y, bw, bh, r = 8, 6, 404, 118, 40
    body = lambda c: rrect(c, x, y, bw, bh, r)
    if chosen:
        drop_shadow(surf, cr, body, sigma=4, dy=5, alpha=0.25)
        fill_path(cr, body, rgb("#E08A1E"))
        face = lambda c: rrect(c, x, y, bw, bh - 10, r)
        fill_path(cr, face, vgrad(y, y + bh, (0, rgb("#FFDC66")), (1, rgb("#FFBC2E"))))
        gloss(cr, face, x + 14, y + 6, bw - 28, 42, 22, 0.5, 0.05)
    else:
        fill_path(cr, body, rgb("#E3CFAE"))
        face = lambda c: rrect(c, x, y + 4, bw, bh - 8, r)
        fill_path(cr, face, vgrad(y, y + bh, (0, rgb("#F6E7CC")), (1, rgb("#EBD6B3"))))
    # A little person (players) or three heads (teams) on the tab's outer side.
    ink = WHITE if chosen else rgb("#B08B60")
    cx = x + 70 if left else x + bw - 70
    heads = [(cx, 0)] if left else [(cx - 22, 6), (cx + 22, 6), (cx, 0)]
    for hx, dy in heads:
        fill_path(cr, lambda c, hx=hx, dy=dy: circle(c, hx, 48 + dy, 14), ink)
        fill_path(cr, lambda c, hx=hx, dy=dy: rrect(c, hx - 22, 66 + dy, 44, 30, 14), ink)
    out.save("Rank/%s.png" % name, surf)


def row_bg(out, name, own):
    w, h = 200, 170
    surf, cr = new_canvas(w, h)
    x, y, bw, bh, r = 8, 6, 184, 152, 34
    body = lambda c: rrect(c, x, y, bw, bh, r)
    drop_shadow(surf, cr, body, sigma=4, dy=4, alpha=0.18)
    lip = rgb("#E5C891") if own else rgb("#E6D3B4")
    fill_path(cr, body, lip)
    face = lambda c: rrect(c, x, y, bw, bh - 6, r)
    if own:
        fill_path(cr, face, vgrad(y, y + bh, (0, rgb("#FFF3C4")), (1, rgb("#FFE08A"))))
    else:
        fill_path(cr, face, vgrad(y, y + bh, (0, WHITE), (1, rgb("#FFF8EC"))))
    out.save("Rank/%s.png" % name, surf, (60, 60, 60, 60))


def pill(out, name, own):
    w, h = 120, 56
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, 4, 4, w - 8, h - 8, 24)
    fill_path(cr, body, rgb("#FFD45C") if own else rgb("#F1E2C8"))
    out.save("Rank/%s.png" % name, surf, (28, 26, 28, 26))


def bubble(out):
    w, h = 160, 150
    surf, cr = new_canvas(w, h)
    def shape(c):
        rrect(c, 10, 22, w - 20, h - 32, 30)
        # The pointer at the top edge, towards the row it belongs to.
        c.move_to(w / 2 - 16, 24)
        c.line_to(w / 2, 6)
        c.line_to(w / 2 + 16, 24)
        c.close_path()
    drop_shadow(surf, cr, shape, sigma=5, dy=5, alpha=0.25)
    fill_path(cr, shape, vgrad(0, h, (0, rgb("#5E8FC7")), (1, rgb("#3F6FA8"))))
    out.save("Rank/bubble.png", surf, (48, 44, 48, 56))


def main():
    out = ui.Writer(ui.OUT)
    tab(out, "ui_ph_tab_2", True, True)
    tab(out, "ui_ph_tab_2_1", False, True)
    tab(out, "ui_ph_tab_1", True, False)
    tab(out, "ui_ph_tab_1_1", False, False)
    row_bg(out, "ui_ph_floortext", False)
    row_bg(out, "ui_ph_floortext_1", True)
    pill(out, "ui_ph_dk", False)
    pill(out, "ui_ph_dk_1", True)
    bubble(out)
    print("make_rank_art: %d images, %d files changed" % (len(out.made), out.changed))


if __name__ == "__main__":
    main()
