#!/usr/bin/env python3
"""Writes the templates of the trophy cup's ranking, the flying race and plant growth:

  assets/Assets/UIPrefab/UITrophy.prefab      the cup's ranking (full screen)
  assets/Assets/UIPrefab/UIActFly.prefab      the flying race: five planes on a track (full screen)
  assets/Assets/UIPrefab/UIBrelmPlant.prefab  the plant, its water bar and three boxes

Run from anywhere: python3 tools/templates/make_race_screens.py, then make_overlays.py for the
registry (the panels are listed in tools/templates/panels/race_events.json). The pictures come
from tools/art/make_race_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa: E402
                                  shadowed, text, write)
from make_event_screens import (BUBBLE, EV, ICON, bar, corner_close, dim, mask, ref,  # noqa: E402
                                round_button, time_pill)
from make_event_templates import button, close_button  # noqa: E402
from make_shop_templates import scroll_list  # noqa: E402

TEAM = "Assets/UITexture/Act_Team/"
FLY = "Assets/UITexture/ActFly/"
BALLOON = "Assets/UITexture/ActBalloon/"
SKY = "Assets/UITexture/bg/sky_garden.png"
ROW_COLOUR = "#2D4350"

# The race's track: the scale's height, and where a plane stands on step 0 and how far the top
# of the scale lies above what a plane can reach (the panel works the step height out of these).
TRACK_H = 1739
BOTTOM_POS = 89


def top_bar(title, icon):
    return node("Top", rect((0, 1), (1, 1), pos=(0, -40), size=(0, 520), pivot=(0.5, 1)), [], [
        node("Emblem", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(230, 230)),
             [image(EV + "emblem_bg.png", preserveAspect=True)], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(150, 150)),
                 [image(icon, preserveAspect=True)])]),
        node("Title", rect((0.5, 1), (0.5, 1), pos=(0, -330), size=(760, 110)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), size=(-60, -20)), title, 66)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(0, -450), size=(380, 70))),
        corner_close(),
    ])


# --- the trophy cup's ranking --------------------------------------------------------------------


def rank_row():
    body = node("Body", STRETCH, [image(TEAM + "ui_hd_floortext.png", sliced=True)], [
        node("Bg2", rect((0, 0.5), (0, 0.5), pos=(90, 0), size=(110, 110)),
             [image(TEX + "white.png", "#FFFFFF00", sliced=True)]),
        node("RankNum", rect((0, 0.5), (0, 0.5), pos=(90, 0), size=(110, 80)),
             [text("4", 52, ROW_COLOUR, bold=True, localise=False, wrap=False)]),
        node("RankIcon", rect((0, 0.5), (0, 0.5), pos=(90, 0), size=(110, 110)),
             [image(TEAM + "ui_hd_ph1.png", preserveAspect=True)], active=False),
        node("CityIcon", rect((0, 0.5), (0, 0.5), pos=(200, 0), size=(72, 54)),
             [image("Assets/UITexture/CityIcon/cn.png", preserveAspect=True)]),
        node("Name", rect((0, 0.5), (0, 0.5), pos=(420, 0), size=(340, 70)),
             [text("Player", 42, ROW_COLOUR, align="MiddleLeft", bold=True, localise=False,
                   wrap=False)]),
        node("Cup", rect((1, 0.5), (1, 0.5), pos=(-300, 0), size=(64, 64)),
             [image(TEX + "icon_trophy.png", preserveAspect=True)]),
        node("NumText2", rect((1, 0.5), (1, 0.5), pos=(-215, 0), size=(110, 64)),
             [text("0", 44, ROW_COLOUR, align="MiddleLeft", bold=True, localise=False, wrap=False)]),
        node("RewardBtn", rect((1, 0.5), (1, 0.5), pos=(-85, 0), size=(120, 120)),
             [image(BALLOON + "ui_qq_bx1.png", raycast=True, preserveAspect=True),
              {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
               "pressedScale": 0.92}]),
    ])
    return node("Item", rect((0.5, 1), (0.5, 1), size=(960, 178)), [], [body], active=False)


def trophy_panel():
    listing = scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -270), size=(-60, -620)), 20,
                          [0, 0, 10, 30])
    fields = {
        "type": "UITrophy", "UpMaskBtn": "UpMaskBtn", "Grid": "Scroll/Grid",
        "Item": "Templates/Item", "CircleCom": "CircleCom",
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "scrollRect": ref("Scroll", "ScrollRect"),
        "GeneralReward": ref("GeneralReward", "GeneralRewardShow"),
        "DetailBtn": ref("Top/DetailBtn", "Button"),
        "CloseBtn": ref("Top/CloseBtn", "Button"),
    }
    top = top_bar("奖杯赛", TEX + "icon_trophy.png")
    top["children"].append(round_button("DetailBtn", rect((0, 1), (0, 1), pos=(90, -70), size=(100, 100)), "?"))
    return node("UITrophy", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image(SKY, raycast=True)]),
        node("Shade", STRETCH, [image(TEX + "white.png", "#3B241455")]),
        node("Board", rect((0, 0), (1, 1), pos=(0, -250), size=(-30, -560)),
             [image(TEX + "card.png", sliced=True)]),
        listing, top,
        node("CircleCom", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -200), size=(120, 120)),
             [image(TEX + "spinner.png", preserveAspect=True)], active=False),
        node("Templates", STRETCH, [], [rank_row()], active=False),
        {"template": BUBBLE, "name": "GeneralReward"},
        mask()])


# --- the flying race ----------------------------------------------------------------------------


def plane_column(i):
    sprite = FLY + ("ui_fx_bt.png" if i == 0 else "ui_fx_plane.png")
    return node("Plane%d" % i, rect((0, 0), (0, 0), size=(190, TRACK_H)), [{"type": "UIActFlyItem"}], [
        node("Trail", rect((0.5, 0), (0.5, 1), pos=(0, 0), size=(6, -120)),
             [image(TEX + "white.png", "#FFFFFF55")]),
        node("Aircraft", rect((0.5, 0), (0.5, 0), pos=(0, BOTTOM_POS), size=(150, 150), pivot=(0.5, 0)),
             [image(sprite, preserveAspect=True)]),
        node("Img", rect((0.5, 0), (0.5, 0), pos=(10, 760), size=(96, 96)),
             [image(FLY + "ui_fx_flag.png", preserveAspect=True)], active=False),
        node("Icon", rect((0.5, 0), (0.5, 0), pos=(-62, 40), size=(50, 38)),
             [image("Assets/UITexture/CityIcon/cn.png", preserveAspect=True)], active=False),
        node("Name", rect((0.5, 0), (0.5, 0), pos=(18, 40), size=(150, 50)),
             [text("", 32, WHITE, bold=True, localise=False, wrap=False)]),
    ])


def fly_panel():
    grid = lambda name, cell, count: {"type": "GridLayoutGroup", "cellSize": [cell, TRACK_H],
                                      "constraint": "FixedRowCount", "constraintCount": 1,
                                      "childAlignment": "LowerCenter"}
    track = node("Track", rect((0, 0), (1, 0), pos=(0, 0), size=(0, TRACK_H), pivot=(0.5, 0)), [], [
        node("ImgGrid", rect((0, 0), (0, 0), pos=(50, 0), size=(32, TRACK_H), pivot=(0, 0)),
             [grid("ImgGrid", 32, 1)], [
            node("Scale", rect((0, 0), (0, 0), size=(32, TRACK_H)),
                 [image(FLY + "ui_fx_track.png", sliced=True)])]),
        node("Finish", rect((0, 0), (1, 0), pos=(40, BOTTOM_POS + 7 * 70 + 160), size=(-120, 8)),
             [image(TEX + "white.png", "#FFFFFFAA")]),
        node("AircraftGrid", rect((0.5, 0), (0.5, 0), pos=(30, 0), size=(950, TRACK_H), pivot=(0.5, 0)),
             [grid("AircraftGrid", 190, 5)], [plane_column(i) for i in range(5)]),
    ])
    top = top_bar("飞行竞赛", EV + "plane.png")
    top["children"].append(round_button("StartBtn", rect((0, 1), (0, 1), pos=(90, -70), size=(100, 100)), "?"))
    fields = {
        "type": "UIActFly", "UpMaskBtn": "UpMaskBtn",
        "ImgGrid": "Track/ImgGrid", "AircraftGrid": "Track/AircraftGrid",
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "CloseBtn": ref("Top/CloseBtn", "Button"), "StartBtn": ref("Top/StartBtn", "Button"),
    }
    return node("UIActFly", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image(SKY, raycast=True)]),
        node("Shade", STRETCH, [image(TEX + "white.png", "#1B305033")]),
        track, top, mask()])


# --- plant growth ---------------------------------------------------------------------------------


def plant_box(i, x):
    sprite = BALLOON + ("ui_qq_bx1.png", "ui_qq_bx2.png", "ui_qq_bx3.png")[i]
    return node("Box%d" % (i + 1), rect((0, 0.5), (0, 0.5), pos=(x, 120), size=(130, 150)),
                [image(TEX + "white.png", "#FFFFFF00", raycast=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.92},
                 {"type": "BoxFinishShowAnim"}], [
        node("BoxLizi", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(150, 150)),
             [image(EV + "button_round.png", "#FFE27AFF")], active=False),
        node("BoxIcon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(110, 110)),
             [image(sprite, preserveAspect=True)]),
        node("IconAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 24), size=(124, 124)),
             [image(sprite, preserveAspect=True)], active=False),
        node("FinishImg", rect((0.5, 0.5), (0.5, 0.5), pos=(34, 0), size=(56, 56)),
             [image(TEX + "button_green.png", sliced=True)], [
            node("Text", STRETCH, [text("✓", 40, WHITE, bold=True, localise=False)])], active=False),
        node("BoxText", rect((0.5, 0), (0.5, 0), pos=(0, -2), size=(130, 40)),
             [text("200", 32, BROWN, bold=True, localise=False, wrap=False)]),
    ])


def plant_panel():
    bar_w = 660
    water = node("Water", rect((0.5, 1), (0.5, 1), pos=(0, -830), size=(360, 80)), [], [
        node("Drop", rect((0, 0.5), (0, 0.5), pos=(60, 0), size=(76, 76)),
             [image(ICON + "20000.png", preserveAspect=True)]),
        node("PropsNumText", rect((0, 0.5), (0, 0.5), pos=(210, 0), size=(200, 70)),
             [text("0", 52, BROWN, align="MiddleLeft", bold=True, localise=False, wrap=False)]),
    ])
    progress = node("Progress", rect((0.5, 1), (0.5, 1), pos=(0, -1090), size=(bar_w, 60)), [], [
        bar("Bar", STRETCH, bar_w, label=""),
    ] + [plant_box(i, bar_w * (i + 1) / 3.0) for i in range(3)])
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=(900, 1480)),
                [image(TEX + "card.png", sliced=True, raycast=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(700, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), size=(-60, -20)), "植物成长", 66)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(0, -200), size=(400, 76))),
        node("Pot", rect((0.5, 1), (0.5, 1), pos=(0, -520), size=(500, 500)),
             [image(EV + "emblem_bg.png", "#FFFFFF66", preserveAspect=True)], [
            node("PlantIcon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 10), size=(400, 400)),
                 [image(BALLOON + "ui_qq_icon1.png", preserveAspect=True)])]),
        water, progress,
        button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(520, 160)),
               TEX + "button_green.png", [
            shadowed("BtnText", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "开始", 70,
                     localise=False)]),
        round_button("DetailBtn", rect((0, 1), (0, 1), pos=(80, -80), size=(100, 100)), "?"),
        close_button(),
    ])
    bg = dim()
    bg["components"].append({"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                             "pressedScale": 1})
    bar_fields = [c for c in progress["children"][0]["components"] if c["type"] == "BoxProShowAnim"]
    assert bar_fields
    fields = {
        "type": "UIBrelmPlant", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn", "TimeBar": "Card/TimeBar",
        "TimeText": ref("Card/TimeBar/TimeText", "RTLText"),
        "BtnText": ref("Card/StartBtn/BtnText/Label", "RTLText"),
        "PropsNumText": ref("Card/Water/PropsNumText", "RTLText"),
        "PlantIcon": ref("Card/Pot/PlantIcon", "Image"),
        "BoxProShowAnim": ref("Card/Progress/Bar", "BoxProShowAnim"),
        "Box1": ref("Card/Progress/Box1", "BoxFinishShowAnim"),
        "Box2": ref("Card/Progress/Box2", "BoxFinishShowAnim"),
        "Box3": ref("Card/Progress/Box3", "BoxFinishShowAnim"),
        "GeneralReward": ref("Card/GeneralReward", "GeneralRewardShow"),
        "StartBtn": ref("Card/StartBtn", "Button"), "CloseBtn": ref("Card/CloseBtn", "Button"),
        "DetailBtn": ref("Card/DetailBtn", "Button"), "MaskBtn": ref("Dim", "Button"),
    }
    card["children"].append({"template": BUBBLE, "name": "GeneralReward"})
    return node("UIBrelmPlant", STRETCH, [{"type": "CanvasGroup"}, fields], [bg, card, mask()])


def main():
    docs = {"UITrophy": trophy_panel(), "UIActFly": fly_panel(), "UIBrelmPlant": plant_panel()}
    for name, doc in docs.items():
        write("UIPrefab/%s.prefab" % name, doc)
    print("make_race_screens: %d templates" % len(docs))


if __name__ == "__main__":
    main()
