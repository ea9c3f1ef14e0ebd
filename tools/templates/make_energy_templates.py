#!/usr/bin/env python3
"""Writes the template of the home screen's energy refill panel:

  assets/Assets/UIPrefab/UIFreeEnergyJoin.prefab  a refill to the cap for coins, one energy for
                                                  a video and the team gifts waiting, one row
                                                  each in a column
  assets/Assets/UIPrefab/UIFreeEnergy.prefab      the gift list: the gifts team mates sent, one
                                                  energy each, and the ways to ask for more

and lists it in tools/templates/panels/energy.json. Run from anywhere:
python3 tools/templates/make_energy_templates.py, then make_overlays.py for the registry.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
WHITE_TEXT = "#FFFFFF"
from make_start_templates import BROWN, STRETCH, TEX, image, node, rect, shadowed, text, write  # noqa
from make_shop_templates import DIM, blocker, button, close_button, label_pair, price_button  # noqa

PANELS = {"UIFreeEnergyJoin": "Assets/UIPrefab/UIFreeEnergyJoin.prefab",
          "UIFreeEnergy": "Assets/UIPrefab/UIFreeEnergy.prefab"}
ROW_W, ROW_H = 800, 230
ROW_GAP = 30
GIFT_W, GIFT_H = 806, 170  # a gift row; a claimed one folds to this width and no height


def energy_badge(amount_name, amount, icon=TEX + "ui_icon_tx1.png"):
    # The row's icon with the amount it gives (or waits) under it.
    return node("Badge", rect((0, 0.5), (0, 0.5), pos=(130, 6), size=(200, 210)), [], [
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -65), size=(120, 120)),
             [image(icon, preserveAspect=True)]),
        label_pair("NumBox", rect((0, 0), (1, 0), pos=(0, 34), size=(0, 66)), amount, 56,
                   name=amount_name, color=BROWN),
    ])


def row(name, badge, caption, btn):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(ROW_W, ROW_H)),
                [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
        badge,
        # Over the right part of the row, the button under it.
        node("Caption", rect((0, 1), (1, 1), pos=(120, -52), size=(-280, 80)),
             [text(caption, 44, BROWN, bold=True, wrap=True)]),
        btn,
    ])


def free_energy_join():
    refill = row("RefillRow", energy_badge("Num", "+5"), "补满体力",
                 price_button("RefillBtn", rect((1, 0), (1, 0), pos=(-280, 72), size=(400, 124)),
                              TEX + "button_green.png", "Price"))
    video = row("VideoRow", energy_badge("Num", "+1"), "看视频得1点体力",
                button("AdBtn", rect((1, 0), (1, 0), pos=(-280, 72), size=(400, 124)),
                       TEX + "button_yellow.png", [
                    node("Video", rect((0, 0.5), (0, 0.5), pos=(80, 6), size=(90, 90)),
                         [image("Assets/UITexture/level/ui_gq_vido.png", preserveAspect=True)]),
                    shadowed("Label", rect((0, 0), (1, 1), pos=(45, 6), size=(-130, -30)), "免费",
                             56)]))
    gifts = row("GiftRow", energy_badge("Free", "0", TEX + "icon_gift.png"), "队友送的体力",
                button("CheckBtn", rect((1, 0), (1, 0), pos=(-280, 72), size=(400, 124)),
                       TEX + "button_blue.png", [
                    shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "查看",
                             56)]))
    rows = node("Rows", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(ROW_W, 3 * ROW_H + 2 * ROW_GAP),
                             pivot=(0.5, 1)),
                [{"type": "VerticalLayoutGroup", "spacing": ROW_GAP, "childAlignment": "UpperCenter",
                  "childControlWidth": False, "childControlHeight": False,
                  "childForceExpandWidth": False, "childForceExpandHeight": False}],
                [refill, video, gifts])
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), size=(900, 150 + 3 * ROW_H + 2 * ROW_GAP + 60)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 20), size=(660, 160)),
             [image(TEX + "card_header.png", sliced=True)], [
            label_pair("TitleBox", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "获取体力",
                       72, localise=True)]),
        rows,
        close_button(rect((1, 1), (1, 1), pos=(-24, -24), size=(116, 116))),
    ])
    return node("UIFreeEnergyJoin", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIFreeEnergyJoin", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
         "NumText": {"ref": "Card/Rows/RefillRow/Badge/NumBox/Num", "component": "RTLText"},
         "PriceText": {"ref": "Card/Rows/RefillRow/RefillBtn/PriceBox/Price", "component": "RTLText"},
         "BuyBtn": {"ref": "Card/Rows/RefillRow/RefillBtn", "component": "Button"},
         "AdBtn": {"ref": "Card/Rows/VideoRow/AdBtn", "component": "Button"},
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
         "FreeText": {"ref": "Card/Rows/GiftRow/Badge/NumBox/Free", "component": "RTLText"},
         "CheckBtn": {"ref": "Card/Rows/GiftRow/CheckBtn", "component": "Button"}},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        blocker()])


def gift_row():
    # The first child is the body that slides; the outer row keeps the place in the list.
    body = node("Body", rect((0.5, 0.5), (0.5, 0.5), size=(GIFT_W, GIFT_H)),
                [image("Assets/UITexture/Rank/ui_ph_floortext.png", sliced=True)], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(90, 0), size=(110, 110)),
             [image(TEX + "icon_gift.png", preserveAspect=True)]),
        # The sender's name is another player's text: plain, never localised.
        node("Name", rect((0, 0.5), (1, 0.5), pos=(170, 26), size=(-480, 64), pivot=(0, 0.5)),
             [text("Player", 46, BROWN, align="MiddleLeft", bold=True, localise=False,
                   richText=False, wrap=False)]),
        node("Describe", rect((0, 0.5), (1, 0.5), pos=(170, -34), size=(-480, 50), pivot=(0, 0.5)),
             [text("送你1点体力", 36, "#8A6A4A", align="MiddleLeft", wrap=False)]),
        button("AddBtn", rect((1, 0.5), (1, 0.5), pos=(-150, 0), size=(250, 110)),
               TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-30, -26)), "领取", 50)]),
    ])
    return node("Item", rect((0.5, 1), (0.5, 1), size=(GIFT_W, GIFT_H)), [], [body], active=False)


def wide_button(name, y, sprite, label):
    return button(name, rect((0.5, 0), (0.5, 0), pos=(0, y), size=(620, 140)), sprite, [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), label, 56)])


def note(name, value):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(700, 200)),
                [text(value, 48, BROWN, bold=True, wrap=True)])


def free_energy():
    card_h = 1400
    list_box = node("Scroll", rect((0, 0), (1, 1), pos=(0, 70), size=(-60, -560)), [
        {"type": "RectMask2D"}, image(TEX + "white.png", color="#FFFFFF00", raycast=True),
        {"type": "ScrollRect", "content": "Grid", "horizontal": False, "movementType": "Elastic"}], [
        node("Grid", rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)),
             [{"type": "VerticalLayoutGroup", "spacing": 16, "padding": [0, 0, 10, 20],
               "childAlignment": "UpperCenter", "childControlWidth": False,
               "childControlHeight": False, "childForceExpandWidth": False,
               "childForceExpandHeight": False},
              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])])
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), size=(900, card_h)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 20), size=(660, 160)),
             [image(TEX + "card_header.png", sliced=True)], [
            label_pair("TitleBox", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "免费体力",
                       72, localise=True)]),
        node("Waiting", rect((0.5, 1), (0.5, 1), pos=(0, -170), size=(700, 70)), [], [
            node("Caption", rect((0, 0), (1, 1), pos=(-50, 0)),
                 [text("待领取", 46, "#8A6A4A", bold=True, wrap=False)]),
            node("Badge", rect((1, 0.5), (1, 0.5), pos=(-170, 0), size=(110, 70)),
                 [image(TEX + "button_yellow.png", sliced=True)], [
                node("FreeNum", rect((0, 0), (1, 1), pos=(0, 3)),
                     [text("0", 46, WHITE_TEXT, bold=True, localise=False, wrap=False)])]),
        ]),
        # State 1: the gifts.
        node("Group2", STRETCH, [], [list_box], active=False),
        # State 3: nothing waiting.
        node("Group1", STRETCH, [], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 260), size=(220, 220)),
                 [image(TEX + "icon_gift.png", preserveAspect=True, color="#FFFFFFB0")]),
            note("Text", "还没有队友送来体力"),
        ], active=False),
        # States 1 and 3: ask team mates, or buy.
        node("Group3", STRETCH, [], [
            wide_button("RequestBtn", 250, TEX + "button_blue.png", "向队友求助"),
            wide_button("BuyBtn", 90, TEX + "button_green.png", "购买体力"),
        ], active=False),
        # State 4: not in a team.
        node("Group4", STRETCH, [], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 260), size=(220, 220)),
                 [image(TEX + "icon_team.png", preserveAspect=True)]),
            note("Text", "加入队伍后，队友可以送你体力"),
            wide_button("JoinBtn", 120, TEX + "button_green.png", "加入队伍"),
        ], active=False),
        node("CircleCom", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 60), size=(150, 150)),
             [image(TEX + "spinner.png"), {"type": "CircleAnim"}], active=False),
        close_button(rect((1, 1), (1, 1), pos=(-24, -24), size=(116, 116))),
    ])
    fields = {"type": "UIFreeEnergy", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
              "FreeNum": {"ref": "Card/Waiting/Badge/FreeNum", "component": "RTLText"},
              "Group1": "Card/Group1", "Group2": "Card/Group2", "Group3": "Card/Group3",
              "Group4": "Card/Group4", "Grid": "Card/Group2/Scroll/Grid", "Item": "Templates/Item",
              "CircleCom": "Card/CircleCom",
              "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
              "RequestBtn": {"ref": "Card/Group3/RequestBtn", "component": "Button"},
              "JoinBtn": {"ref": "Card/Group4/JoinBtn", "component": "Button"},
              "BuyBtn": {"ref": "Card/Group3/BuyBtn", "component": "Button"}}
    return node("UIFreeEnergy", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        node("Templates", STRETCH, [], [gift_row()], active=False), blocker()])


def main():
    write("UIPrefab/UIFreeEnergyJoin.prefab", free_energy_join())
    write("UIPrefab/UIFreeEnergy.prefab", free_energy())
    panels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels", "energy.json")
    with open(panels, "w", encoding="utf-8") as f:
        json.dump(PANELS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
