#!/usr/bin/python3
"""Renders the tile faces the loading screen preloads (ids 1001-1015 and 2001-2004) from the Noto
Color Emoji font (SIL Open Font License) into assets/Assets/UITexture/level/icon/<id>.png.

Faces differ in outline as well as colour (fruit, animals, objects), so colour-blind players can
tell them apart. The level issue may restyle them; the ids and the folder stay.

    /usr/bin/python3 tools/art/make_tile_icons.py

Needs Debian's python3-cairo and fonts-noto-color-emoji.
"""
import os
import sys

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UITexture", "level", "icon")
SIZE = 128
FONT = "Noto Color Emoji"

# id -> face. 1001-1015 are the ordinary faces, 2001-2004 the collectibles.
FACES = {
    1001: "\U0001F34E",  # red apple
    1002: "\U0001F34C",  # banana
    1003: "\U0001F347",  # grapes
    1004: "\U0001F353",  # strawberry
    1005: "\U0001F34A",  # tangerine
    1006: "\U0001F352",  # cherries
    1007: "\U0001F349",  # watermelon
    1008: "\U0001F955",  # carrot
    1009: "\U0001F33B",  # sunflower
    1010: "\U0001F436",  # dog face
    1011: "\U0001F431",  # cat face
    1012: "\U0001F430",  # rabbit face
    1013: "\U0001F41F",  # fish
    1014: "\U0001F344",  # mushroom
    1015: "\U0001F514",  # bell
    2001: "\U0001F48E",  # gem
    2002: "\U0001F381",  # gift
    2003: "\U0001F451",  # crown
    2004: "\U0001F308",  # rainbow
}


def render(face, path):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    ctx = cairo.Context(surface)
    ctx.select_font_face(FONT)
    ctx.set_font_size(SIZE * 0.78)
    x_bearing, y_bearing, width, height, _, _ = ctx.text_extents(face)
    if width <= 0 or height <= 0:
        sys.exit("the emoji font has no glyph for U+%04X; install fonts-noto-color-emoji" % ord(face))
    ctx.move_to((SIZE - width) / 2 - x_bearing, (SIZE - height) / 2 - y_bearing)
    ctx.show_text(face)
    surface.flush()
    surface.write_to_png(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for face_id, face in sorted(FACES.items()):
        render(face, os.path.join(OUT, "%d.png" % face_id))
    print("wrote %d tile faces to %s" % (len(FACES), OUT))


if __name__ == "__main__":
    main()
