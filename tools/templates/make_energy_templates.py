#!/usr/bin/env python3
"""Writes the template of the home screen's energy refill panel:

  assets/Assets/UIPrefab/UIFreeEnergyJoin.prefab  a refill to the cap for coins and one energy
                                                  for a video, one row each in a column that
                                                  the team-gift row will join

and lists it in tools/templates/panels/energy.json. Run from anywhere:
python3 tools/templates/make_energy_templates.py, then make_overlays.py for the registry.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import BROWN, STRETCH, TEX, image, node, rect, shadowed, text, write  # noqa
from make_shop_templates import DIM, blocker, button, close_button, label_pair, price_button  # noqa

PANELS = {"UIFreeEnergyJoin": "Assets/UIPrefab/UIFreeEnergyJoin.prefab"}
ROW_W, ROW_H = 800, 270


def energy_badge(amount_name, amount):
    # The energy icon with the amount the row gives under it.
    return node("Badge", rect((0, 0.5), (0, 0.5), pos=(130, 10), size=(200, 230)), [], [
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -75), size=(140, 140)),
             [image(TEX + "ui_icon_tx1.png", preserveAspect=True)]),
        label_pair("NumBox", rect((0, 0), (1, 0), pos=(0, 36), size=(0, 70)), amount, 60,
                   name=amount_name, color=BROWN),
    ])


def row(name, badge, caption, btn):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(ROW_W, ROW_H)),
                [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
        badge,
        # Over the right part of the row, the button under it.
        node("Caption", rect((0, 1), (1, 1), pos=(120, -62), size=(-280, 84)),
             [text(caption, 44, BROWN, bold=True, wrap=True)]),
        btn,
    ])


def free_energy_join():
    refill = row("RefillRow", energy_badge("Num", "+5"), "补满体力",
                 price_button("RefillBtn", rect((1, 0), (1, 0), pos=(-280, 80), size=(400, 130)),
                              TEX + "button_green.png", "Price"))
    video = row("VideoRow", energy_badge("Num", "+1"), "看视频得1点体力",
                button("AdBtn", rect((1, 0), (1, 0), pos=(-280, 80), size=(400, 130)),
                       TEX + "button_yellow.png", [
                    node("Video", rect((0, 0.5), (0, 0.5), pos=(80, 6), size=(90, 90)),
                         [image("Assets/UITexture/level/ui_gq_vido.png", preserveAspect=True)]),
                    shadowed("Label", rect((0, 0), (1, 1), pos=(45, 6), size=(-130, -30)), "免费",
                             56)]))
    rows = node("Rows", rect((0.5, 1), (0.5, 1), pos=(0, -425), size=(ROW_W, 2 * ROW_H + 40)),
                [{"type": "VerticalLayoutGroup", "spacing": 40, "childAlignment": "UpperCenter",
                  "childControlWidth": False, "childControlHeight": False,
                  "childForceExpandWidth": False, "childForceExpandHeight": False}],
                [refill, video])
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), size=(900, 780)),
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
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        blocker()])


def main():
    write("UIPrefab/UIFreeEnergyJoin.prefab", free_energy_join())
    panels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels", "energy.json")
    with open(panels, "w", encoding="utf-8") as f:
        json.dump(PANELS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
