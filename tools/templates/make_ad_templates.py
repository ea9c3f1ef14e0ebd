#!/usr/bin/env python3
"""Writes the templates of the desktop ad SDK's placeholder creatives:

  assets/Assets/UIPrefab/AdFullScreen.prefab  a full-screen ad: promo artwork, an "Ad" badge, a
                                              countdown bubble, a progress bar and a close button
  assets/Assets/UIPrefab/AdBanner.prefab      the banner: a strip along the bottom edge

The SDK places them on its own canvas above every panel; they are not panels of the game.
Run from anywhere: python3 tools/templates/make_ad_templates.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, SHADOW, STRETCH, SUN, TEX, WHITE, image, node,  # noqa
                                  rect, shadowed, text, write)

LV = "Assets/UITexture/level/"
BG = "Assets/UITexture/bg/"
NIGHT = "#1A1230"


def tile(i, x, y, face):
    return node("Tile%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(x, y), size=(150, 164)),
                [image(LV + "tile_base.png")], [
        node("Face", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 8), size=(112, 112)),
             [image(LV + "icon/%d.png" % face, preserveAspect=True)])])


def full_screen():
    faces = [1001, 1004, 1007, 1002, 1009, 1012]
    tiles = [tile(i, -240 + 240 * (i % 3), 60 - 190 * (i // 3) + (14 if i % 2 else 0), f)
             for i, f in enumerate(faces)]
    creative = node("Creative", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(920, 1240)),
                    [image(TEX + "card.png", sliced=True)], [
        node("Art", rect((0, 0), (1, 1), pos=(0, 60), size=(-60, -180)),
             [image(BG + "sky_garden.png", color="#FFFFFF")], [
            node("Shade", rect((0, 0), (1, 0), pos=(0, 160), size=(0, 320)),
                 [image(TEX + "white.png", color="#00000040")]),
            node("Tiles", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(720, 420)), [], tiles),
        ]),
        node("Headline", rect((0.5, 1), (0.5, 1), pos=(0, -110), size=(800, 120)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), pos=(0, 4), size=(-200, -48)), "轻松三消，快乐无限",
                     60)]),
        node("Hint", rect((0.5, 0), (0.5, 0), pos=(0, 90), size=(820, 90)),
             [text("观看完整视频即可获得奖励", 46, BROWN, bold=True)]),
    ])
    top = node("Top", rect((0, 1), (1, 1), pos=(0, -120), size=(0, 140)), [], [
        node("AdBadge", rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(170, 80)),
             [image(TEX + "button_yellow.png", sliced=True)], [
            node("Label", rect((0, 0), (1, 1), pos=(0, 3), size=(-24, -16)),
                 [text("广告", 40, BROWN, bold=True)])]),
        node("Timer", rect((1, 0.5), (1, 0.5), pos=(-250, 0), size=(110, 110)),
             [image(TEX + "red_dot.png", color="#FFFFFF33")], [
            node("Count", STRETCH, [text("5", 56, WHITE, bold=True, localise=False)])]),
        node("CloseBtn", rect((1, 0.5), (1, 0.5), pos=(-110, 0), size=(120, 120)),
             [image(TEX + "close.png", raycast=True, preserveAspect=True),
              {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
               "pressedScale": 0.9}]),
    ])
    bar = node("Bar", rect((0.5, 0), (0.5, 0), pos=(0, 140), size=(880, 36)),
               [image(TEX + "bar_bg.png", sliced=True)], [
        node("Fill", rect((0, 0), (1, 1), size=(-12, -12)),
             [image(TEX + "bar_fill_yellow.png", imageType="Filled", fillMethod="Horizontal",
                    fillOrigin=0, fillAmount=1.0)])])
    return node("AdFullScreen", STRETCH, [
        {"type": "Canvas", "overrideSorting": True, "sortingOrder": 1000},
        image(TEX + "white.png", color=NIGHT + "F2", raycast=True),
        {"type": "AdFullScreenPanel",
         "Title": {"ref": "Top/AdBadge/Label", "component": "RTLText"},
         "Hint": {"ref": "Creative/Hint", "component": "RTLText"},
         "Countdown": {"ref": "Top/Timer/Count", "component": "RTLText"},
         "Timer": "Top/Timer",
         "CloseBtn": "Top/CloseBtn",
         "Ring": {"ref": "Bar/Fill", "component": "Image"}},
    ], [creative, top, bar])


def banner():
    return node("AdBanner", rect((0, 0), (1, 0), pos=(0, 0), size=(0, 160), pivot=(0.5, 0)), [
        image(TEX + "white.png", color="#FFFFFFF5", raycast=True),
        {"type": "AdBannerStrip", "Label": {"ref": "Badge/Label", "component": "RTLText"}},
    ], [
        node("Line", rect((0, 1), (1, 1), pos=(0, -2), size=(0, 4)),
             [image(TEX + "white.png", color="#E4D3B4")]),
        node("Badge", rect((0, 0.5), (0, 0.5), pos=(84, 0), size=(110, 56)),
             [image(TEX + "tips_bg.png", color="#6B442333", sliced=True)], [
            node("Label", STRETCH, [text("广告", 32, BROWN, bold=True)])]),
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(220, 0), size=(100, 100)),
             [image(LV + "icon/1004.png", preserveAspect=True)]),
        node("Text", rect((0, 0), (1, 1), pos=(-8, 0), size=(-595, 0)),
             [text("轻松三消，快乐无限", 40, BROWN, bold=True)]),
        node("Go", rect((1, 0.5), (1, 0.5), pos=(-160, 0), size=(260, 104)),
             [image(TEX + "button_green.png", sliced=True)], [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 4), size=(-30, -24)), "立即试玩", 40)]),
    ])


def main():
    write("UIPrefab/AdFullScreen.prefab", full_screen())
    write("UIPrefab/AdBanner.prefab", banner())


if __name__ == "__main__":
    main()
