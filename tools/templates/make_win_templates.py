#!/usr/bin/env python3
"""Writes the templates of a won level:

  assets/Assets/UIPrefab/UIGameWin.prefab          the win pop-up: ribbon, trophy, level, the
                                                   targets and event items earned, the ten-win
                                                   bar, continue and video buttons
  assets/Assets/UIPrefab/level/LevelReward.prefab  the level screen's event counters in a row
                                                   just above the tray

Run from anywhere: python3 tools/templates/make_win_templates.py, then make_overlays.py for the
registry (the panel is listed in tools/templates/panels/win.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, SHADOW, STRETCH, SUN, TEX, WHITE, image, node,  # noqa
                                  rect, shadowed, text, write)

LV = "Assets/UITexture/level/"
ICON = LV + "icon/"
PLUM = "#7E57C2"
SAND = "#F3E3C8"


def button(name, r, sprite, children=(), active=True):
    return node(name, r, [image(sprite, sliced=True, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": 0.94}], children, active=active)


def badge(value):
    """The amount under an earned item: a sunflower pill with a bold brown number."""
    return node("Badge", rect((1, 0), (1, 0), pos=(-14, 14), size=(96, 56)),
                [image(TEX + "white.png", color=SUN, sliced=True)], [
        node("NumText", STRETCH, [text(value, 40, BROWN, bold=True, localise=False)])])


def reward_row(i):
    # Row 0 shows its icon on its own image, the others on a child "Icon".
    if i == 0:
        return node("Item0", rect((0.5, 0.5), (0.5, 0.5), size=(140, 140)),
                    [image(ICON + "20000.png", preserveAspect=True)], [badge("0")], active=False)
    return node("Item%d" % i, rect((0.5, 0.5), (0.5, 0.5), size=(140, 140)), [], [
        node("Icon", STRETCH, [image(ICON + "20001.png", preserveAspect=True)]),
        badge("0")], active=False)


def target_icon(i):
    return node("Target%d" % i, rect((0.5, 0.5), (0.5, 0.5), size=(140, 140)),
                [image(ICON + "2001.png", preserveAspect=True)], active=False)


# Centre height of the bottom buttons: a clear margin under them to the card's edge.
BUTTON_Y = 136


def game_win():
    header = node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(720, 150)),
                  [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 4), size=(-190, -48)), "恭喜过关", 72)])
    stars = [node("Star%d" % i, rect((0.5, 1), (0.5, 1), pos=(x, y), size=(s, s)),
                  [image(TEX + "icon_star.png", preserveAspect=True)])
             for i, (x, y, s) in enumerate([(-210, -330, 96), (210, -330, 96), (-150, -210, 56),
                                            (150, -210, 56)])]
    trophy = node("Trophy", rect((0.5, 1), (0.5, 1), pos=(0, -310), size=(280, 280)), [
        {"type": "SkeletonGraphic", "sprite": TEX + "icon_trophy.png", "color": WHITE,
         "preserveAspect": True, "raycastTarget": False,
         "animations": [{"name": "animation", "duration": 2.0}]}])
    # Well inside the card's rounded corner, clear of the trophy's stars.
    right_level = node("RightLevelBg", rect((1, 1), (1, 1), pos=(-150, -200), size=(170, 72)),
                       [image(TEX + "button_plum.png", sliced=True)], [
        node("RightLevel", rect((0, 0), (1, 1), pos=(0, 3), size=(-28, -14)),
             [text("LV.1", 40, WHITE, bold=True, localise=False)])])
    level = node("Level", rect((0.5, 1), (0.5, 1), pos=(0, -500), size=(700, 96)),
                 [text("Level 1", 68, BROWN, bold=True, localise=False)])
    gains_row = [node("StarGain", rect((0.5, 0.5), (0.5, 0.5), size=(140, 140)),
                      [image(TEX + "icon_star.png", preserveAspect=True)], [badge("+1")])]
    gains_row += [target_icon(i) for i in range(4)] + [reward_row(i) for i in range(3)]
    gains = node("Gains", rect((0.5, 1), (0.5, 1), pos=(0, -690), size=(800, 220)),
                 [image(TEX + "white.png", color=SAND, sliced=True)], [
        node("Label", rect((0.5, 1), (0.5, 1), pos=(0, 4), size=(420, 56)),
             [image(TEX + "white.png", color=CREAM, sliced=True)], [
            node("Text", STRETCH, [text("本关收获", 40, BROWN, bold=True)])]),
        node("Row", rect((0, 0), (1, 1), pos=(0, -14), size=(-20, -40)),
             [{"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": "MiddleCenter",
               "childControlWidth": False, "childControlHeight": False}], gains_row)])
    win_bar = node("WinBar", rect((0.5, 1), (0.5, 1), pos=(0, -880), size=(800, 150)), [], [
        node("Caption", rect((0, 1), (1, 1), pos=(0, -28), size=(0, 56)),
             [text("每赢10关得50金币", 42, BROWN, bold=True)]),
        node("BarBg", rect((0, 0), (0, 0), pos=(330, 44), size=(660, 64)),
             [image(TEX + "bar_bg.png", sliced=True)], [
            node("Fill", rect((0, 0), (1, 1), size=(-12, -12)),
                 [image(TEX + "bar_fill_yellow.png", imageType="Filled", fillMethod="Horizontal",
                        fillOrigin=0, fillAmount=0.3)]),
            node("Num", STRETCH, [text("3/10", 40, WHITE, bold=True, localise=False)])]),
        node("Gift", rect((1, 0), (1, 0), pos=(-66, 48), size=(120, 120)),
             [image(TEX + "icon_gift.png", preserveAspect=True)], [
            node("Coin", rect((1, 0), (1, 0), pos=(-16, 16), size=(56, 56)),
                 [image(TEX + "icon_coin.png", preserveAspect=True)])]),
    ])
    ad_btn = button("AdBtn", rect((0.5, 0), (0.5, 0), pos=(-190, BUTTON_Y), size=(400, 170)),
                    TEX + "button_yellow.png", [
        node("Video", rect((0, 0.5), (0, 0.5), pos=(70, 4), size=(92, 92)),
             [image(LV + "ui_gq_vido.png", preserveAspect=True)]),
        node("Coin", rect((0, 0.5), (0, 0.5), pos=(168, 4), size=(76, 76)),
             [image(TEX + "icon_coin.png", preserveAspect=True)]),
        shadowed("AdGoldNum", rect((0, 0), (1, 0), pos=(90, 85), size=(-200, 120)), "+150", 64,
                 localise=False, align="MiddleCenter")], active=False)
    continue_btn = button("ContinueBtn", rect((0.5, 0), (0.5, 0), pos=(210, BUTTON_Y), size=(340, 170)),
                          TEX + "button_green.png", [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-90, -50)), "继续", 62)],
                          active=False)
    jixu_btn = button("JixuBtn", rect((0.5, 0), (0.5, 0), pos=(0, BUTTON_Y), size=(520, 170)),
                      TEX + "button_green.png", [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-110, -50)), "继续", 68)])
    gold_num = node("goldNum", rect((0.5, 0), (0.5, 0), pos=(-190, BUTTON_Y + 118), size=(400, 50)),
                    [text("看视频多得金币", 36, BROWN, bold=True)])
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 10), size=(900, 1240)),
                [image(TEX + "card.png", sliced=True)],
                [header] + stars + [trophy, right_level, level, gains, win_bar, gold_num, ad_btn,
                                    continue_btn, jixu_btn])
    label = lambda p: {"ref": p + "/Label", "component": "RTLText"}  # noqa: E731
    return node("UIGameWin", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIGameWin", "PopUp": "Card",
         "Level": {"ref": "Card/Level", "component": "RTLText"},
         "RightLevel": {"ref": "Card/RightLevelBg/RightLevel", "component": "RTLText"},
         "Animation": {"ref": "Card/Trophy", "component": "SkeletonGraphic"},
         "goldNum": {"ref": "Card/goldNum", "component": "RTLText"},
         "AdGoldNum": label("Card/AdBtn/AdGoldNum"),
         "AdBtn": "Card/AdBtn", "ContinueBtn": "Card/ContinueBtn", "JixuBtn": "Card/JixuBtn",
         "LvWinProg": {"ref": "Card/WinBar/BarBg/Fill", "component": "Image"},
         "lvWinNum": {"ref": "Card/WinBar/BarBg/Num", "component": "RTLText"},
         "Items": ["Card/Gains/Row/Item%d" % i for i in range(3)],
         "CollectItems": [{"ref": "Card/Gains/Row/Target%d" % i, "component": "Image"}
                          for i in range(4)]},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030AA", raycast=True)]), card])


def counter(name, r, icon, own_icon):
    """One event counter on the bottom bar: the item and its amount on a sunflower pill."""
    comps = [image(icon, preserveAspect=True)] if own_icon else []
    kids = [] if own_icon else [node("Icon", STRETCH, [image(icon, preserveAspect=True)])]
    kids.append(node("Pill", rect((0.5, 0), (0.5, 0), pos=(0, -6), size=(90, 44)),
                     [image(TEX + "white.png", color=SUN, sliced=True)], [
        node("NumText", STRETCH, [text("0", 34, BROWN, bold=True, localise=False)])]))
    return node(name, r, comps, kids, active=False)


def level_reward():
    # A row just above the tray, where the triples clear: the collection counter or row 0 on the
    # left, rows 1 and 2 to its right (row 0 and the collection never show together).
    slot = lambda x: rect((0.5, 0), (0.5, 0), pos=(x, 470), size=(110, 110))  # noqa: E731
    coll = node("CollectItem", slot(-150), [], [
        node("Icon", STRETCH, [image(ICON + "2001.png", preserveAspect=True)]),
        node("Pill", rect((0.5, 0), (0.5, 0), pos=(0, -6), size=(90, 44)),
             [image(TEX + "white.png", color=SUN, sliced=True)], [
            node("CollNum", STRETCH, [text("0", 34, BROWN, bold=True, localise=False)])])],
                active=False)
    rows = [counter("Item0", slot(-150), ICON + "20000.png", True),
            counter("Item1", slot(0), ICON + "20000.png", False),
            counter("Item2", slot(150), ICON + "20001.png", False)]
    return node("LevelReward", STRETCH, [
        {"type": "LevelReward",
         "Items": ["Item%d" % i for i in range(3)],
         "CollectItem": "CollectItem",
         "CollNum": {"ref": "CollectItem/Pill/CollNum", "component": "RTLText"},
         "GetAnimObj": "GetAnimObj"},
    ], [coll] + rows + [node("GetAnimObj", rect((0.5, 0), (0.5, 0), pos=(0, 320), size=(10, 10)))])


def main():
    write("UIPrefab/UIGameWin.prefab", game_win())
    write("UIPrefab/level/LevelReward.prefab", level_reward())


if __name__ == "__main__":
    main()
