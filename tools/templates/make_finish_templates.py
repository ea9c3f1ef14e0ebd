#!/usr/bin/env python3
"""Writes the templates of the after-win star and the two in-level video offers:

  assets/Assets/UIPrefab/UIFinishAnim.prefab                    the big star over the home page
  assets/Assets/UIPrefab/UIAdGlod.prefab                        watch a video for 150 coins
  assets/Assets/UIPrefab/UIAddCollectPos.prefab                 watch a video for one more place
  assets/Assets/OtherPrefab/FinishStar/FinishStarStart.prefab   the sparkle where the star rises
  assets/Assets/OtherPrefab/FinishStar/FinishStarMove.prefab    the trail of the flying star
  assets/Assets/OtherPrefab/FinishStar/FinishStarEnd.prefab     the burst on the star counter

Run from anywhere: python3 tools/templates/make_finish_templates.py, then make_overlays.py for
the registry (the panels are listed in tools/templates/panels/finish.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, SUN, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)

LV = "Assets/UITexture/level/"
SAND = "#F3E3C8"
# The home star counter's icon is 112 units; the star lands at scale 1 on top of it.
STAR_ICON = 112


def button(name, r, sprite, children=()):
    return node(name, r, [image(sprite, sliced=True, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": 0.94}], children)


def close_button():
    return node("CloseBtn", rect((1, 1), (1, 1), pos=(-20, -20), size=(110, 110)),
                [image(TEX + "close.png", raycast=True, preserveAspect=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.9}])


def finish_anim():
    # Nothing here catches taps: the home page stays live under the flight.
    star = node("FinishStar", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -500), size=(STAR_ICON, STAR_ICON)),
                [], [node("StarIcon", STRETCH, [image(TEX + "icon_star.png", preserveAspect=True)],
                          active=False)], active=False)
    return node("UIFinishAnim", STRETCH, [
        {"type": "CanvasGroup", "blocksRaycasts": False},
        {"type": "UIFinishAnim", "FinishStar": "FinishStar",
         "OpenScoring": [30, 80, 130, 180, 230, 300]},
    ], [star])


def video_button(label):
    return button("AdPlayBtn", rect((0.5, 0), (0.5, 0), pos=(0, 100), size=(560, 170)),
                  TEX + "button_yellow.png", [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(80, 4), size=(96, 96)),
             [image(LV + "ui_gq_vido.png", preserveAspect=True)]),
        shadowed("Label", rect((0, 0), (1, 1), pos=(64, 6), size=(-168, -30)), label, 58)])


def offer(name, title, tip, prize):
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(820, 860)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(660, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), size=(-60, -20)), title, 70)]),
        node("Prize", rect((0.5, 1), (0.5, 1), pos=(0, -345), size=(440, 300)),
             [image(TEX + "white.png", color=SAND, sliced=True)], prize),
        node("Tip", rect((0.5, 1), (0.5, 1), pos=(0, -560), size=(720, 110)),
             [text(tip, 44, BROWN, bold=True, wrap=True)]),
        video_button("看视频领取"),
        close_button(),
    ])
    return node(name, STRETCH, [
        {"type": "CanvasGroup"},
        {"type": name, "PopUp": "Card",
         "AdPlayBtn": {"ref": "Card/AdPlayBtn", "component": "Button"},
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)]), card])


def ad_gold():
    prize = [
        node("Coin", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 30), size=(190, 190)),
             [image(TEX + "icon_coin.png", preserveAspect=True)]),
        node("Badge", rect((0.5, 0), (0.5, 0), pos=(0, 34), size=(200, 66)),
             [image(TEX + "white.png", color=SUN, sliced=True)], [
            node("Num", STRETCH, [text("+150", 50, BROWN, bold=True, localise=False)])]),
    ]
    return offer("UIAdGlod", "免费金币", "看一段视频，马上得到150金币", prize)


def add_collect_pos():
    # The tray with its seven places and the eighth one glowing in.
    slots = [node("Slot%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(-175 + 50 * i, 0), size=(44, 56)),
                  [image(LV + "tray_slot.png")]) for i in range(7)]
    prize = [
        node("Tray", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(410, 92)),
             [image(LV + "tray.png", sliced=True)], slots + [
            node("Slot7", rect((0.5, 0.5), (0.5, 0.5), pos=(175, 0), size=(44, 56)),
                 [image(LV + "tray_slot.png", color=SUN)])]),
        node("Plus", rect((0.5, 0.5), (0.5, 0.5), pos=(175, 100), size=(64, 64)),
             [image(TEX + "icon_plus.png", preserveAspect=True)]),
        node("Badge", rect((0.5, 0), (0.5, 0), pos=(0, 34), size=(200, 66)),
             [image(TEX + "white.png", color=SUN, sliced=True)], [
            node("Num", STRETCH, [text("+1", 50, BROWN, bold=True, localise=False)])]),
    ]
    return offer("UIAddCollectPos", "多一个空位", "看一段视频，本关托盘多一个空位", prize)


def sparkle(name, color, count, size, speed, duration, loop):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)), [
        {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": True,
         "count": count, "speed": speed, "startSize": size, "startColor": color,
         "raycastTarget": False},
    ])


def main():
    write("UIPrefab/UIFinishAnim.prefab", finish_anim())
    write("UIPrefab/UIAdGlod.prefab", ad_gold())
    write("UIPrefab/UIAddCollectPos.prefab", add_collect_pos())
    write("OtherPrefab/FinishStar/FinishStarStart.prefab",
          sparkle("FinishStarStart", "#FFF2B3FF", 18, 24, 360, 0.7, False))
    write("OtherPrefab/FinishStar/FinishStarMove.prefab",
          sparkle("FinishStarMove", "#FFE58AE0", 8, 20, 70, 0.5, True))
    write("OtherPrefab/FinishStar/FinishStarEnd.prefab",
          sparkle("FinishStarEnd", "#FFD23FFF", 16, 26, 300, 0.8, False))


if __name__ == "__main__":
    main()
