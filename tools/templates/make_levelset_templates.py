#!/usr/bin/env python3
"""Writes the level's settings and quit pop-ups and the three white icons they use:

  assets/Assets/UIPrefab/UILevelSet.prefab    a column of round buttons dropping from the settings
                                              gear: music, sound, quit; the gear closes it
  assets/Assets/UIPrefab/UILevelExit.prefab   quit the level? the energy icon breaking and the energy warning
  assets/Assets/UITexture/level/set_music.png, set_sound.png, set_off.png

Run from anywhere: python3 tools/templates/make_levelset_templates.py, then make_overlays.py for
the registry (the panels are listed in tools/templates/panels/levelset.json).
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (ASSETS, BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)
from make_fail_templates import button, card, close_button, header  # noqa

LV = "Assets/UITexture/level/"
CORAL = "#FF6B5B"
SIZE = 96


# --- icons: white shapes on transparent, drawn by coverage (no image library needed) -----------

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def music(x, y):
    # Two note heads joined by a beam.
    d = min(math.hypot((x - 30) / 1.25, y - 72) - 11, math.hypot((x - 70) / 1.25, y - 64) - 11)
    d = min(d, seg_dist(x, y, 41, 72, 41, 24) - 4, seg_dist(x, y, 81, 64, 81, 16) - 4)
    d = min(d, seg_dist(x, y, 41, 26, 81, 18) - 7)
    return d


def sound(x, y):
    # A speaker with two waves.
    body = max(abs(x - 24) - 9, abs(y - 48) - 13)
    cone = max(x - 50, 14 - x + 0, abs(y - 48) - (6 + (x - 26) * 0.9))
    d = min(body, max(cone, 26 - x))
    for r in (16, 28):
        ring = abs(math.hypot(x - 52, y - 48) - r) - 4
        if x < 56:
            ring = max(ring, 56 - x)
        d = min(d, ring)
    return d


def off(x, y):
    return seg_dist(x, y, 16, 16, 80, 80) - 7


def draw(shape, color, name):
    rows = []
    for y in range(SIZE):
        row = bytearray(b"\0")
        for x in range(SIZE):
            a = 0.0
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    a += max(0.0, min(1.0, 0.5 - shape(x + sx, y + sy))) / 4
            row += bytes(color) + bytes([int(255 * a)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    path = os.path.join(ASSETS, "UITexture", "level", name)
    with open(path, "wb") as f:
        f.write(png)


# --- panels ------------------------------------------------------------------------------------

def round_button(name, y, back, icon, mark=None):
    parts = [node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 2), size=(84, 84)),
                  [image(icon, preserveAspect=True)])]
    if mark:
        # The red slash shows "off"; it pops in and out.
        parts.append(node(mark, rect((0.5, 0.5), (0.5, 0.5), pos=(0, 2), size=(96, 96)),
                          [image(LV + "set_off.png", color=CORAL, preserveAspect=True)],
                          active=False))
    # Rests at x 0 in the column; waits off screen on the right until it slides in.
    # Button art is nine-sliced: kept to its own shape it would come out as a flat bar.
    return node(name, rect((0.5, 1), (0.5, 1), pos=(300, y), size=(130, 130)),
                [image(TEX + back, raycast=True, sliced=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.9}], parts)


def level_set():
    column = node("BtnParent", rect((1, 1), (1, 1), pos=(-90, -230), size=(130, 480),
                                    pivot=(0.5, 1)), [], [
        round_button("MusicBtn", -65, "button_green.png", LV + "set_music.png", "MusicOff"),
        round_button("SoundBtn", -215, "button_yellow.png", LV + "set_sound.png", "SoundOff"),
        round_button("ExitBtn", -365, "button_coral.png", TEX + "icon_home.png"),
    ])
    # Lies exactly on the level screen's own gear button, which it stands for while open.
    gear = node("CloseBtn", rect((1, 1), (1, 1), pos=(-90, -80), size=(120, 120)),
                [image(TEX + "button_blue.png", raycast=True, sliced=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.9}], [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(80, 80)),
             [image(TEX + "icon_settings.png", preserveAspect=True)])])
    return node("UILevelSet", STRETCH, [{"type": "CanvasGroup"}, {
        "type": "UILevelSet", "UpMaskBtn": "UpMaskBtn",
        "MaskImg": {"ref": "Dim", "component": "Image"},
        "MusicBtnRect": {"ref": "BtnParent/MusicBtn/MusicOff", "component": "RectTransform"},
        "SoundBtnRect": {"ref": "BtnParent/SoundBtn/SoundOff", "component": "RectTransform"},
        "BtnParent": {"ref": "BtnParent", "component": "RectTransform"},
        "IconRect": {"ref": "CloseBtn/Icon", "component": "RectTransform"},
        "AnimList": [{"ref": "BtnParent/" + n, "component": "RectTransform"}
                     for n in ("MusicBtn", "SoundBtn", "ExitBtn")],
        "AllOpenTime": 0.3, "AllCloseTime": 0.2, "OpenWaitTime": 0.08, "CloseWaitTime": 0.04,
        "CloseBtn": {"ref": "CloseBtn", "component": "Button"},
        "MusicBtn": {"ref": "BtnParent/MusicBtn", "component": "Button"},
        "SoundBtn": {"ref": "BtnParent/SoundBtn", "component": "Button"},
        "ExitBtn": {"ref": "BtnParent/ExitBtn", "component": "Button"},
    }], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B103099", raycast=True)]),
        column,
        gear,
        node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)]),
    ])


def level_exit():
    body = card((880, 1040), [
        header("退出关卡"),
        node("Heart", rect((0.5, 1), (0.5, 1), pos=(0, -290), size=(220, 220)), [
            {"type": "SkeletonGraphic", "sprite": TEX + "icon_energy.png", "color": WHITE,
             "preserveAspect": True, "raycastTarget": False,
             "animations": [{"name": "default", "duration": 0.3},
                            {"name": "aixinposui", "duration": 0.8}]}]),
        node("ShowText", rect((0.5, 1), (0.5, 1), pos=(0, -500), size=(760, 140)),
             [text("现在退出会失去1点体力", 46, BROWN, bold=True, wrap=True)]),
        button("CloseBtn", rect((0.5, 0), (0.5, 0), pos=(0, 310), size=(620, 150)),
               TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "继续游戏", 60)]),
        button("ExitBtn", rect((0.5, 0), (0.5, 0), pos=(0, 140), size=(620, 150)),
               TEX + "button_coral.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "退出", 60)]),
    ])
    return node("UILevelExit", STRETCH, [{"type": "CanvasGroup"}, {
        "type": "UILevelExit", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
        "ShowText": {"ref": "Card/ShowText", "component": "RTLText"},
        "skeletonGraphic": {"ref": "Card/Heart", "component": "SkeletonGraphic"},
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
        "ExitBtn": {"ref": "Card/ExitBtn", "component": "Button"},
    }], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)]),
        body,
        node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)]),
    ])


def main():
    draw(music, (255, 255, 255), "set_music.png")
    draw(sound, (255, 255, 255), "set_sound.png")
    draw(off, (255, 255, 255), "set_off.png")
    write("UIPrefab/UILevelSet.prefab", level_set())
    write("UIPrefab/UILevelExit.prefab", level_exit())
    print("wrote UILevelSet, UILevelExit and three icons")


if __name__ == "__main__":
    main()
