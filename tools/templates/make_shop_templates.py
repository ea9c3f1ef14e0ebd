#!/usr/bin/env python3
"""Writes the templates of the reward pop-up and the shop panels:

  assets/Assets/UIPrefab/UIReward.prefab         the reward pop-up: a burst of light, a ribbon,
                                                 up to three rows of floating items, a claim button
  assets/Assets/UIPrefab/UILevelShop.prefab      the in-level shop: two packs, two coin rows and
                                                 "more", which lists the whole shop table
  assets/Assets/UIPrefab/UIShop.prefab           the main screen's shop page on its own (the
                                                 main screen places shop_page() as its page 0)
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


# --- shop items, shared by the shop page and the in-level shop -----------------------------------

GOLD = "#FFE07A"
PRICE = "$0.99"


def sparkle(name, r, color="#FFE9A0FF"):
    return node(name, r, [{"type": "ParticleSystem", "duration": 1.6, "loop": True,
                           "playOnAwake": True, "count": 10, "speed": 60, "startSize": 18,
                           "startColor": color, "raycastTarget": False}])


def price_tag(name, r, sprite=TEX + "button_green.png"):
    return button(name, r, sprite, [
        label_pair("PriceBox", rect((0, 0), (1, 1), pos=(0, 6), size=(-30, -30)), PRICE, 54,
                   name="Price")])


def props_item():
    # One item of a pack: a cream tile, the icon and the count under it. Tapping it does nothing.
    return node("PropsItem", rect((0.5, 0.5), (0.5, 0.5), size=(150, 170)), [
        image(TEX + "white.png", color="#FFFFFF00", raycast=True),
        {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 1},
    ], [
        node("Tile", rect((0.5, 1), (0.5, 1), pos=(0, -62), size=(124, 124)),
             [image(TEX + "white.png", color="#FFF6E5", sliced=True)]),
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -62), size=(104, 104)),
             [image(ICON + "10001.png", preserveAspect=True)]),
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 22), size=(150, 48)),
             [text("x2", 40, BROWN, bold=True, localise=False)]),
    ], active=False)


def gift_item(width=960):
    """A pack card: ribbon with its name, the coins it holds, four items and a price button."""
    inner = node("Body", rect((0, 0), (1, 1)), [{"type": "ShopItemAnim"}], [
        node("Bg", STRETCH, [image(TEX + "card.png", sliced=True)]),
        node("Ribbon", rect((0, 1), (1, 1), pos=(0, -50), size=(-40, 84)),
             [image(TEX + "button_plum.png", sliced=True)], [
            label_pair("NameBox", rect((0, 0), (1, 1), pos=(0, 4), size=(-60, -16)), "新手礼包",
                       50, name="GiftName")]),
        node("Coin", rect((0, 1), (0, 1), pos=(90, -160), size=(110, 110)),
             [image(ICON + "10000.png", preserveAspect=True)]),
        node("GoldNum", rect((0, 1), (0, 1), pos=(360, -160), size=(400, 80)),
             [text("1 k", 64, BROWN, bold=True, align="MiddleLeft", localise=False)]),
        node("Group1", rect((0, 0), (1, 0), pos=(-120, 105), size=(-300, 180)), [], [
            node("Grid", STRETCH, [{"type": "HorizontalLayoutGroup", "spacing": 8,
                                    "childAlignment": "MiddleCenter",
                                    "childControlWidth": False, "childControlHeight": False,
                                    "childForceExpandWidth": False,
                                    "childForceExpandHeight": False}])]),
        price_tag("BuyBtn", rect((1, 0), (1, 0), pos=(-145, 110), size=(240, 120))),
        sparkle("Sparkle", rect((1, 1), (1, 1), pos=(-120, -170), size=(160, 120))),
    ])
    return node("GiftItem", rect((0.5, 0.5), (0.5, 0.5), size=(width, 400)), [], [inner],
                active=False)


def gold_item(width=960):
    inner = node("Body", rect((0, 0), (1, 1)), [{"type": "ShopItemAnim"}], [
        node("Bg", STRETCH, [image(TEX + "card.png", sliced=True)]),
        node("Halo", rect((0, 0.5), (0, 0.5), pos=(110, 0), size=(150, 150)),
             [image(TEX + "white.png", color="#FFE7B0FF", sliced=True)]),
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(110, 0), size=(130, 130)),
             [image(ICON + "10000.png", preserveAspect=True)]),
        node("GoldName", rect((0, 0.5), (0, 0.5), pos=(370, 34), size=(330, 56)),
             [text("一小堆金币", 40, "#9A6B43", align="MiddleLeft", localise=False)]),
        node("Num", rect((0, 0.5), (0, 0.5), pos=(370, -24), size=(330, 80)),
             [text("500", 66, BROWN, bold=True, align="MiddleLeft", localise=False)]),
        button("ADBtn", rect((1, 0.5), (1, 0.5), pos=(-420, 0), size=(120, 110)),
               TEX + "button_yellow.png", [
            node("Video", rect((0.5, 0.5), (0.5, 0.5), size=(80, 80)),
                 [image("Assets/UITexture/level/ui_gq_vido.png", preserveAspect=True)])]),
        price_tag("BuyBtn", rect((1, 0.5), (1, 0.5), pos=(-145, 0), size=(240, 120))),
    ])
    return node("GoldItem", rect((0.5, 0.5), (0.5, 0.5), size=(width, 190)), [], [inner],
                active=False)


def more_item(width=960):
    inner = button("Body", rect((0, 0), (1, 1)), TEX + "button_blue.png", [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-80, -30)), "查看更多", 56),
    ], pressed=0.97)
    inner["components"].append({"type": "ShopItemAnim"})
    return node("MoreItem", rect((0.5, 0.5), (0.5, 0.5), size=(width, 130)), [], [inner],
                active=False)


def pass_item(width=960):
    inner = node("Body", rect((0, 0), (1, 1)), [], [
        node("Bg", STRETCH, [image(TEX + "button_plum.png", sliced=True)]),
        node("Halo", rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(170, 170)),
             [image(TEX + "white.png", color="#FFFFFF33", sliced=True)]),
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(140, 140)),
             [image(TEX + "icon_star.png", preserveAspect=True)]),
        label_pair("TitleBox", rect((0, 0.5), (0, 0.5), pos=(420, 36), size=(400, 70)), "黄金通行证",
                   54, name="Title", color=GOLD),
        node("Desc", rect((0, 0.5), (0, 0.5), pos=(420, -36), size=(400, 60)),
             [text("解锁双倍赛季奖励", 38, WHITE)]),
        button("ActiveBtn", rect((1, 0.5), (1, 0.5), pos=(-145, 0), size=(240, 120)),
               TEX + "button_yellow.png",
               [shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-30, -30)), "激活", 54)]),
        sparkle("Sparkle", rect((0, 0.5), (0, 0.5), pos=(130, 0), size=(180, 180))),
    ])
    return node("PassItem", rect((0.5, 0.5), (0.5, 0.5), size=(width, 230)), [], [inner],
                active=False)


def scroll_list(name, r, spacing, padding):
    return node(name, r, [{"type": "RectMask2D"}, image(TEX + "white.png", color="#FFFFFF00", raycast=True),
                          {"type": "ScrollRect", "content": "Grid", "horizontal": False,
                           "movementType": "Elastic"}], [
        node("Grid", rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)),
             [{"type": "VerticalLayoutGroup", "spacing": spacing, "padding": padding,
               "childAlignment": "UpperCenter", "childControlWidth": False,
               "childControlHeight": False, "childForceExpandWidth": False,
               "childForceExpandHeight": False},
              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])])


# --- the shop page (page 0 of the main screen) ------------------------------------------------------

# The coin row the page's and the in-level shop's watch-ad buttons grant: the smallest coin pack.
AD_GOLD_ROW = 6


def shop_page():
    """The page node; the main screen's template places it first among its pages."""
    header = node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(760, 150)),
                  [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "商店", 80)])
    ad = button("ADBtnObj", rect((1, 1), (1, 1), pos=(-110, -150), size=(150, 150)),
                TEX + "button_yellow.png", [
        node("Coin", rect((0.5, 0.5), (0.5, 0.5), pos=(-16, 12), size=(92, 92)),
             [image(TEX + "icon_coin.png", preserveAspect=True)]),
        node("Video", rect((0.5, 0.5), (0.5, 0.5), pos=(30, -30), size=(70, 70)),
             [image("Assets/UITexture/level/ui_gq_vido.png", preserveAspect=True)]),
    ])
    # Between the header and the tab bar.
    listing = scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -20), size=(0, -520)), 28,
                          [0, 0, 20, 40])
    return node("ShopPage", STRETCH, [
        {"type": "UIShop", "UpMaskBtn": "PageMask", "Grid": "Scroll/Grid",
         "scrollRect": {"ref": "Scroll", "component": "ScrollRect"},
         "PassItem": "Templates/PassItem", "GiftItem": "Templates/GiftItem",
         "GoldItem": "Templates/GoldItem", "PropsItem": "Templates/PropsItem",
         "MoreItem": "Templates/MoreItem", "ADBtnObj": "ADBtnObj", "ADGoldIndex": AD_GOLD_ROW},
    ], [
        node("Backdrop", STRETCH, [image(TEX + "white.png", "#FFF1DCE6", sliced=True)]),
        listing, header, ad,
        node("Templates", STRETCH, [], [pass_item(), gift_item(), gold_item(), props_item(),
                                        more_item()], active=False),
        # Off until the page is entered; a name of its own so that it is never taken for the
        # blocker of whatever panel is open over the main screen.
        node("PageMask", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)],
             active=False),
    ])


def shop_page_alone():
    # The page on its own, for tests and looking at it without the main screen around it.
    return node("UIShop", STRETCH, [{"type": "CanvasGroup"}], [shop_page()])


# --- the in-level shop -------------------------------------------------------------------------------


def level_shop():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -20), size=(980, 1640)),
                [image(TEX + "card.png", sliced=True)], [
        scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -60), size=(-30, -170)), 24,
                    [0, 0, 20, 30]),
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 20), size=(700, 160)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), pos=(0, 10), size=(-160, -50)), "商店", 76)]),
        close_button(rect((1, 1), (1, 1), pos=(-24, -24), size=(116, 116))),
    ])
    width = 900
    return node("UILevelShop", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILevelShop", "PopUp": "Card", "Grid": "Card/Scroll/Grid",
         "scrollRect": {"ref": "Card/Scroll", "component": "ScrollRect"},
         "GiftItem": "Templates/GiftItem", "GoldItem": "Templates/GoldItem",
         "MoreItem": "Templates/MoreItem", "PropsItem": "Templates/PropsItem",
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}, "EaseIndex": 27,
         "ADGoldIndex": AD_GOLD_ROW},
    ], [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card,
        node("Templates", STRETCH, [], [gift_item(width), gold_item(width), more_item(width),
                                        props_item()], active=False)])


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
    write("UIPrefab/UIShop.prefab", shop_page_alone())
    panels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels", "shop.json")
    with open(panels, "w", encoding="utf-8") as f:
        json.dump(PANELS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
