#!/usr/bin/env python3
"""Writes the templates of the reward pop-up and the shop panels:

  assets/Assets/UIPrefab/UIReward.prefab         the reward pop-up: a burst of light, a ribbon,
                                                 up to three rows of floating items, a claim button
  assets/Assets/UIPrefab/UILevelShop.prefab      the in-level coin shop: one row per coin pack
  assets/Assets/UIPrefab/UIPropsPurchase.prefab  one booster (quantity 1-100) or an energy refill

and lists them in tools/templates/panels/shop.json. Run from anywhere:
python3 tools/templates/make_shop_templates.py, then make_overlays.py for the registry.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect, shadowed,  # noqa
                                  text, write)

ICON = "Assets/UITexture/level/icon/"
SHOP = "Assets/UITexture/shop/"
DIM = "#1B103099"
PANELS = {
    "UIReward": "Assets/UIPrefab/UIReward.prefab",
    "UILevelShop": "Assets/UIPrefab/UILevelShop.prefab",
    "UIPropsPurchase": "Assets/UIPrefab/UIPropsPurchase.prefab",
}


def button(name, r, sprite, children=(), pressed=0.94):
    return node(name, r, [image(sprite, sliced=True, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": pressed}], children)


def close_button(r):
    return node("CloseBtn", r, [image(TEX + "close.png", raycast=True, preserveAspect=True),
                                {"type": "Button",
                                 "targetGraphic": {"ref": ".", "component": "Image"},
                                 "pressedScale": 0.9}])


def label_pair(holder, r, value, size, name="Label", color=WHITE, localise=False):
    """A text with a soft shadow copy; the text itself is named `name` (code finds it)."""
    return node(holder, r, [], [
        node("Shadow", rect((0, 0), (1, 1), pos=(0, -4)),
             [text(value, size, "#00000055", bold=True, localise=localise)]),
        node(name, STRETCH, [text(value, size, color, bold=True, localise=localise)]),
    ])


def blocker():
    return node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)])


# --- the reward pop-up --------------------------------------------------------------------------


def reward_item():
    # The outer object flies at closing; its first child floats while the pop-up is shown.
    inner = node("Float", rect((0.5, 0.5), (0.5, 0.5), size=(230, 250)),
                 [{"type": "UIRewardItemAnim", "ItemRect": ".", "FloatEase": "InOutSine",
                   "SpeedMultiple": 0.07}], [
        # An ivory tile, like the ones on the board, carries the item.
        node("Bg", rect((0.5, 1), (0.5, 1), pos=(0, -98), size=(180, 196)),
             [image("Assets/UITexture/level/tile_base.png")]),
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -90), size=(144, 144)),
             [image(ICON + "10001.png", preserveAspect=True)]),
        label_pair("NumBox", rect((0.5, 0), (0.5, 0), pos=(0, 26), size=(230, 66)), "x1", 56,
                   name="Num"),
    ])
    return node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(230, 250)), [], [inner], active=False)


def reward_popup():
    row = node("GridH", rect((0.5, 0.5), (0.5, 0.5), size=(900, 260)),
               [{"type": "HorizontalLayoutGroup", "spacing": 50, "childAlignment": "MiddleCenter",
                 "childControlWidth": False, "childControlHeight": False}], active=False)
    grid = node("Grid", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(960, 860)),
                [{"type": "VerticalLayoutGroup", "spacing": 30, "childAlignment": "MiddleCenter",
                  "childControlWidth": False, "childControlHeight": False}])
    title = node("Title", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 560), size=(820, 170)),
                 [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Text", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "恭喜获得", 80)])
    glow = node("Glow", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(1300, 1300)),
                [image(SHOP + "reward_glow.png")])
    claim = button("ClaimBtn", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -520), size=(480, 170)),
                   TEX + "button_green.png",
                   [shadowed("Label", rect((0, 0), (1, 1), pos=(0, 8), size=(-60, -40)), "领取", 72)])
    hint = node("Hint", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -660), size=(900, 70)),
                [text("点击任意处继续", 44, "#FFFFFFDD")])
    dim = node("Dim", STRETCH, [image(TEX + "white.png", color="#140A28CC", raycast=True),
                                {"type": "Button",
                                 "targetGraphic": {"ref": ".", "component": "Image"},
                                 "pressedScale": 1}])
    return node("UIReward", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIReward", "UpMaskBtn": "UpMaskBtn", "Grid": "Grid", "GridH": "GridH",
         "Item": "Item", "AlphaObj": ["Title", "Dim", "Glow", "ClaimBtn", "Hint"],
         "CloseBtns": [{"ref": "Dim", "component": "Button"},
                       {"ref": "ClaimBtn", "component": "Button"}]},
    ], [dim, glow, title, grid, claim, hint, row, reward_item(), blocker()])


# --- the in-level coin shop ---------------------------------------------------------------------


def gold_item():
    inner = node("Body", rect((0, 0), (1, 1)), [{"type": "ShopItemAnim"}], [
        node("Bg", STRETCH, [image(TEX + "white.png", color="#F6E6CB", sliced=True)]),
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(100, 0), size=(140, 140)),
             [image(ICON + "10000.png", preserveAspect=True)]),
        node("Name", rect((0, 0.5), (0, 0.5), pos=(345, 36), size=(330, 56)),
             [text("一小堆金币", 40, "#9A6B43", localise=False)]),
        node("Num", rect((0, 0.5), (0, 0.5), pos=(345, -22), size=(330, 80)),
             [text("500", 64, BROWN, bold=True, localise=False)]),
        button("BuyBtn", rect((1, 0.5), (1, 0.5), pos=(-160, 0), size=(280, 130)),
               TEX + "button_green.png",
               [label_pair("PriceBox", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "$0.99",
                           54, name="Price")]),
    ])
    return node("GoldItem", rect((0.5, 0.5), (0.5, 0.5), size=(840, 168)), [], [inner],
                active=False)


def level_shop():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=(940, 1460)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 20), size=(700, 160)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "金币商店",
                     76)]),
        node("Grid", rect((0.5, 1), (0.5, 1), pos=(0, -160), size=(860, 1230), pivot=(0.5, 1)),
             [{"type": "VerticalLayoutGroup", "spacing": 32, "childAlignment": "UpperCenter",
               "childControlWidth": False, "childControlHeight": False}]),
        close_button(rect((1, 1), (1, 1), pos=(-24, -24), size=(116, 116))),
    ])
    return node("UILevelShop", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILevelShop", "PopUp": "Card", "Grid": "Card/Grid", "GoldItem": "GoldItem",
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}, "EaseIndex": 27},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        gold_item()])


# --- one booster or an energy refill -------------------------------------------------------------


def price_button(name, r, sprite, price_name):
    return button(name, r, sprite, [
        node("Coin", rect((0, 0.5), (0, 0.5), pos=(90, 6), size=(92, 92)),
             [image(TEX + "icon_coin.png", preserveAspect=True)]),
        label_pair("PriceBox", rect((0, 0), (1, 1), pos=(50, 6), size=(-150, -30)), "900", 64,
                   name=price_name, color="#ECE29E"),
    ])


def props_purchase():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=(900, 1140)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 20), size=(660, 160)),
             [image(TEX + "card_header.png", sliced=True)], [
            label_pair("TitleBox", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "锤子",
                       76, name="Title")]),
        node("Slot", rect((0.5, 1), (0.5, 1), pos=(0, -340), size=(320, 300)),
             [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), size=(240, 240)),
                 [image(ICON + "10001.png", preserveAspect=True)])]),
        node("Desc", rect((0.5, 1), (0.5, 1), pos=(0, -560), size=(780, 110)),
             [text("敲掉你选中的一组方块", 48, BROWN, localise=False)]),
        node("Count", rect((0.5, 1), (0.5, 1), pos=(0, -710), size=(600, 130)), [], [
            button("LeftBtn", rect((0, 0.5), (0, 0.5), pos=(70, 0), size=(130, 130)),
                   TEX + "button_blue.png",
                   [shadowed("Label", rect((0, 0), (1, 1), pos=(0, 8)), "-", 84, localise=False)]),
            node("NumBg", rect((0.5, 0.5), (0.5, 0.5), size=(260, 110)),
                 [image(TEX + "white.png", color="#C9A47A", sliced=True)], [
                node("Num", STRETCH, [text("1", 64, WHITE, bold=True, localise=False)])]),
            button("RightBtn", rect((1, 0.5), (1, 0.5), pos=(-70, 0), size=(130, 130)),
                   TEX + "button_blue.png",
                   [shadowed("Label", rect((0, 0), (1, 1), pos=(0, 8)), "+", 84, localise=False)]),
        ]),
        price_button("BuyBtn", rect((0.5, 0), (0.5, 0), pos=(0, 140), size=(520, 170)),
                     TEX + "button_green.png", "Price"),
        button("ADBtn", rect((0.5, 0), (0.5, 0), pos=(-200, 170), size=(360, 170)),
               TEX + "button_yellow.png", [
            node("Video", rect((0, 0.5), (0, 0.5), pos=(90, 6), size=(100, 100)),
                 [image("Assets/UITexture/level/ui_gq_vido.png", preserveAspect=True)]),
            shadowed("Label", rect((0, 0), (1, 1), pos=(50, 6), size=(-150, -30)), "+1", 64,
                     localise=False)]),
        price_button("BuyBtn1", rect((0.5, 0), (0.5, 0), pos=(200, 170), size=(360, 170)),
                     TEX + "button_green.png", "Price1"),
        close_button(rect((1, 1), (1, 1), pos=(-24, -24), size=(116, 116))),
    ])
    return node("UIPropsPurchase", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIPropsPurchase", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
         "PropsIcon": {"ref": "Card/Slot/Icon", "component": "Image"},
         "PropsName": {"ref": "Card/Header/TitleBox/Title", "component": "RTLText"},
         "PropsDesc": {"ref": "Card/Desc", "component": "RTLText"},
         "PropsNumText": {"ref": "Card/Count/NumBg/Num", "component": "RTLText"},
         "PriceText": {"ref": "Card/BuyBtn/PriceBox/Price", "component": "RTLText"},
         "PriceText1": {"ref": "Card/BuyBtn1/PriceBox/Price1", "component": "RTLText"},
         "LeftBtn": {"ref": "Card/Count/LeftBtn", "component": "Button"},
         "RightBtn": {"ref": "Card/Count/RightBtn", "component": "Button"},
         "BuyBtn": {"ref": "Card/BuyBtn", "component": "Button"},
         "ADBtn": {"ref": "Card/ADBtn", "component": "Button"},
         "BuyBtn1": {"ref": "Card/BuyBtn1", "component": "Button"},
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        blocker()])


def main():
    write("UIPrefab/UIReward.prefab", reward_popup())
    write("UIPrefab/UILevelShop.prefab", level_shop())
    write("UIPrefab/UIPropsPurchase.prefab", props_purchase())
    panels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels", "shop.json")
    with open(panels, "w", encoding="utf-8") as f:
        json.dump(PANELS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
