#!/usr/bin/env python3
"""Writes the templates of the offer pop-ups:

  assets/Assets/UIPrefab/UIGoldGiftPop.prefab    a coin pack after a lost level
  assets/Assets/UIPrefab/UIEnergyGiftPop.prefab  an energy pack when a retry finds no energy
  assets/Assets/UIPrefab/UIKingGiftPop.prefab    two king packs side by side
  assets/Assets/UIPrefab/UINoAdsGift.prefab      the no-ads pack
  assets/Assets/UIPrefab/UIRookieGif.prefab      the starter pack on offer, with its countdown
  assets/Assets/UIPrefab/UISpecialOffer.prefab   three packs and all three together
  assets/Assets/UIPrefab/UIWeekGift.prefab       the weekend pack

and lists them in tools/templates/panels/offers.json. The buttons say what they do ("购买"):
this build has no store, so a buy button grants its pack. Run from anywhere:
python3 tools/templates/make_offer_templates.py, then make_overlays.py for the registry.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import BROWN, STRETCH, TEX, WHITE, image, node, rect, shadowed, text, write  # noqa
from make_shop_templates import blocker, button, close_button  # noqa: E402

ICON = "Assets/UITexture/level/icon/"
GIFT = "Assets/UITexture/Gift/"
DIM = "#1B103099"
NAMES = ["UIGoldGiftPop", "UIEnergyGiftPop", "UIKingGiftPop", "UINoAdsGift", "UIRookieGif",
         "UISpecialOffer", "UIWeekGift"]
PANELS = {n: "Assets/UIPrefab/%s.prefab" % n for n in NAMES}


def ref(path, component="RTLText"):
    return {"ref": path, "component": component}


def header(title, width=700):
    return node("Header", rect((0.5, 1), (0.5, 1), pos=(0, 30), size=(width, 160)),
                [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 10), size=(-170, -50)), title, 70)])


def badge(name, r, value="50%\nOFF", size=44):
    return node(name, r, [image(GIFT + "badge.png", preserveAspect=True)], [
        node("Text", rect((0, 0), (1, 1), pos=(0, 2), size=(-50, -50)),
             [text(value, size, WHITE, bold=True, localise=False, lineSpacing=0.85)])])


def buy_button(name, r, label="购买", size=64):
    return button(name, r, TEX + "button_green.png", [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 8), size=(-60, -40)), label, size)])


def big_item(name, r, sprite, value, num_name="Num", size=72):
    """A large item: its picture and its count beside it."""
    return node(name, r, [], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(150, 150)),
             [image(sprite, preserveAspect=True)]),
        node(num_name, rect((0, 0), (1, 1), pos=(95, 0), size=(-190, 0)),
             [text(value, size, BROWN, bold=True, align="MiddleLeft", localise=False)]),
    ])


def slot(name, sprite=ICON + "10001.png", value="x1", size=112):
    """An item slot of a gift pop-up: the icon, its count under it in "NumText"."""
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(size, size)),
                [image(sprite, preserveAspect=True)], [
        node("NumText", rect((0.5, 0), (0.5, 0), pos=(0, -30), size=(200, 52)),
             [text(value, 44, BROWN, bold=True, localise=False, wrap=False)])])


def item_rows(prefix, y, width=720):
    """Two rows of two slots on a light band; answers the rows and the slots' paths."""
    rows, slots = [], []
    for r in range(2):
        kids = [slot("Slot%d" % (2 * r + c)) for c in range(2)]
        rows.append(node("Row%d" % r, rect((0.5, 1), (0.5, 1), pos=(0, y - 200 * r), size=(width, 190)),
                         [image(TEX + "white.png", color="#F3E3C8", sliced=True),
                          {"type": "HorizontalLayoutGroup", "spacing": 150,
                           "childAlignment": "UpperCenter", "padding": [0, 0, 24, 0],
                           "childControlWidth": False, "childControlHeight": False,
                           "childForceExpandWidth": False, "childForceExpandHeight": False}],
                         kids))
        slots += ["%sRow%d/Slot%d" % (prefix, r, 2 * r + c) for c in range(2)]
    return rows, ["%sRow%d" % (prefix, r) for r in range(2)], slots


def panel(name, card, fields):
    comps = [{"type": "CanvasGroup"},
             dict({"type": name, "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
                   "CloseBtn": ref("Card/CloseBtn", "Button")}, **fields)]
    return node(name, STRETCH, comps,
                [node("Dim", STRETCH, [image(TEX + "white.png", color=DIM, raycast=True)]), card, blocker()])


def card(size, kids, sprite=TEX + "card.png"):
    return node("Card", rect((0.5, 0.5), (0.5, 0.5), size=size), [image(sprite, sliced=True)],
                kids + [close_button(rect((1, 1), (1, 1), pos=(-30, -30), size=(116, 116)))])


def one_pack(name, title, first_icon, first_value):
    rows, row_paths, slot_paths = item_rows("Card/", -470)
    kids = [header(title),
            badge("Badge", rect((0, 1), (0, 1), pos=(110, -120), size=(220, 220))),
            big_item("First", rect((0.5, 1), (0.5, 1), pos=(0, -280), size=(560, 180)),
                     first_icon, first_value, "NumText", 96)] + rows + [
            buy_button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(480, 170)))]
    return panel(name, card((900, 1080), kids), {
        "DiscountText": ref("Card/Badge/Text"), "NumText": ref("Card/First/NumText"),
        "HGridItem": row_paths, "GridItem": slot_paths, "GetBtn": ref("Card/GetBtn", "Button")})


def king_half(side, x):
    suffix = "" if side == 0 else "2"
    base = "Card/Half%d/" % side
    rows, row_paths, slot_paths = item_rows(base, -410, width=440)
    for r in rows:
        r["components"][1]["spacing"] = 70
    half = node("Half%d" % side, rect((0.5, 1), (0.5, 1), pos=(x, -170), size=(470, 980), pivot=(0.5, 1)),
                [image(TEX + "white.png", color="#FBEBD1", sliced=True)], [
        big_item("Gold", rect((0.5, 1), (0.5, 1), pos=(0, -80), size=(440, 140)),
                 TEX + "icon_coin.png", "1500", "Num", 72),
        big_item("Energy", rect((0.5, 1), (0.5, 1), pos=(0, -220), size=(440, 140)),
                 ICON + "10005.png", "30min", "Num", 64),
    ] + rows + [buy_button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 90), size=(380, 150)), size=58)])
    fields = {"GoldNumText" + suffix: ref(base + "Gold/Num"),
              "EnergyNumText" + suffix: ref(base + "Energy/Num"),
              "HGridItem" + suffix: row_paths, "GridItem" + suffix: slot_paths,
              "GetBtn" + suffix: ref(base + "GetBtn", "Button")}
    return half, fields


def king():
    left, lf = king_half(0, -250)
    right, rf = king_half(1, 250)
    kids = [header("国王礼包"), left, right]
    return panel("UIKingGiftPop", card((1040, 1240), kids), dict(lf, **rf))


def no_ads():
    kids = [header("去广告礼包"),
            node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -250), size=(200, 200)),
                 [image("Assets/UITexture/events/noads.png", preserveAspect=True)]),
            node("Desc", rect((0.5, 1), (0.5, 1), pos=(0, -400), size=(780, 80)),
                 [text("永久移除广告", 52, BROWN, bold=True)]),
            node("Items", rect((0.5, 1), (0.5, 1), pos=(0, -560), size=(760, 200)),
                 [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
                node("GoldIcon", rect((0.5, 0.5), (0.5, 0.5), pos=(-250, 20), size=(110, 110)),
                     [image(TEX + "icon_coin.png", preserveAspect=True)]),
                node("Gold", rect((0.5, 0.5), (0.5, 0.5), pos=(-250, -62), size=(220, 56)),
                     [text("2000", 46, BROWN, bold=True, localise=False)]),
                node("Icon1", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(110, 110)),
                     [image(ICON + "10001.png", preserveAspect=True)]),
                node("Num1", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -62), size=(220, 56)),
                     [text("2", 46, BROWN, bold=True, localise=False)]),
                node("Icon2", rect((0.5, 0.5), (0.5, 0.5), pos=(250, 20), size=(110, 110)),
                     [image(ICON + "10002.png", preserveAspect=True)]),
                node("Num2", rect((0.5, 0.5), (0.5, 0.5), pos=(250, -62), size=(220, 56)),
                     [text("2", 46, BROWN, bold=True, localise=False)]),
            ]),
            node("BuyOne", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(480, 170)), [], [
                buy_button("GetBtn", STRETCH)]),
            node("BuyAllBtns", rect((0.5, 0), (0.5, 0), pos=(0, 200), size=(760, 240)), [], [
                node("Hint", rect((0.5, 1), (0.5, 1), pos=(0, -20), size=(760, 60)),
                     [text("限时特惠", 44, "#FF6B5B", bold=True)]),
                buy_button("GetAllBtn", rect((0.5, 0), (0.5, 0), pos=(0, 95), size=(480, 170))),
            ], active=False)]
    return panel("UINoAdsGift", card((900, 1160), kids), {
        "gold": ref("Card/Items/Gold"), "num1": ref("Card/Items/Num1"), "num2": ref("Card/Items/Num2"),
        "icon1": ref("Card/Items/Icon1", "Image"), "icon2": ref("Card/Items/Icon2", "Image"),
        "buyBtn": "Card/BuyOne", "BuyAllBtns": "Card/BuyAllBtns",
        "GetBtn": ref("Card/BuyOne/GetBtn", "Button"), "GetAllBtn": ref("Card/BuyAllBtns/GetAllBtn", "Button")})


def clock(r, value="00:00"):
    return node("Clock", r, [image(TEX + "bar_bg.png", sliced=True)], [
        node("Time", rect((0, 0), (1, 1), pos=(0, 0), size=(-40, -8)),
             [text(value, 44, WHITE, bold=True, localise=False, wrap=False)])])


def home_slot(name, r, sprite, value, icon_size, num_size, active=True, tile=True):
    """A home offer slot: a tile (or none) with the item's picture; the count hangs under the
    picture, so a hidden picture takes its count with it."""
    w, h = r["sizeDelta"]
    num = node("Num", rect((0.5, 0), (0.5, 0), pos=(0, -(h - icon_size) / 2 + num_size / 2 - 4),
                           size=(w, num_size + 8)),
               [text(value, num_size, BROWN, bold=True, localise=False, wrap=False)])
    icon = node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 10), size=(icon_size, icon_size)),
                [image(sprite, preserveAspect=True)], [num], active=active)
    return node(name, r, [image(GIFT + "slot.png", sliced=True)] if tile else [], [icon])


def rookie():
    larges = [home_slot("Large%d" % i, rect((0.5, 1), (0.5, 1), pos=(-150 + 300 * i, -420), size=(280, 250)),
                        TEX + "icon_coin.png" if i == 0 else ICON + "10005.png", "800", 170, 52, tile=False)
              for i in range(2)]
    smalls = [home_slot("Small%d" % i, rect((0.5, 1), (0.5, 1), pos=(-291 + 194 * i, -690), size=(180, 190)),
                        ICON + "10001.png", "x1", 110, 44) for i in range(4)]
    kids = [header("新手礼包"),
            badge("Badge", rect((0, 1), (0, 1), pos=(110, -120), size=(220, 220))),
            node("Rebate", rect((0.5, 1), (0.5, 1), pos=(0, -190), size=(360, 70)),
                 [image(TEX + "bar_bg.png", sliced=True, color="#FF6B5B")], [
                node("Text", rect((0, 0), (1, 1), size=(-30, -6)),
                     [text("50% OFF", 42, WHITE, bold=True, localise=False, wrap=False)])]),
            clock(rect((0.5, 0), (0.5, 0), pos=(0, 300), size=(320, 70))),
            buy_button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 130), size=(480, 170)))] + larges + smalls
    return panel("UIRookieGif", card((940, 1240), kids, sprite=GIFT + "rooKie/ui_gift_xslb_frame1.png"), {
        "bg": ref("Card", "Image"), "Tile": ref("Card/Header/Title/Label"),
        "discountNum": ref("Card/Badge/Text"), "rebatenum": ref("Card/Rebate/Text"),
        "time": ref("Card/Clock/Time"), "GetBtn": ref("Card/GetBtn", "Button"),
        "leftIcon": [ref("Card/Large%d/Icon" % i, "Image") for i in range(2)],
        "leftNum": [ref("Card/Large%d/Icon/Num" % i) for i in range(2)],
        "rightIcon": [ref("Card/Small%d/Icon" % i, "Image") for i in range(4)],
        "rightNum": [ref("Card/Small%d/Icon/Num" % i) for i in range(4)]})


def special():
    cols, fields = [], {}
    for c, key in enumerate(("left", "center", "right")):
        x = -320 + 320 * c
        col = "Col%d" % c
        slots = [home_slot("Slot%d" % i, rect((0.5, 1), (0.5, 1), pos=(0, -130 - 205 * i), size=(220, 190)),
                           TEX + "icon_coin.png" if i == 0 else ICON + "10001.png", "x1", 110, 44)
                 for i in range(3)]
        cols.append(node(col, rect((0.5, 1), (0.5, 1), pos=(x, -240), size=(290, 820), pivot=(0.5, 1)),
                         [image(TEX + "white.png", color="#FBEBD1", sliced=True)],
                         slots + [buy_button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 40), size=(250, 130)), size=50)]))
        fields[key + "Icon"] = [ref("Card/%s/Slot%d/Icon" % (col, i), "Image") for i in range(3)]
        fields[key + "Num"] = [ref("Card/%s/Slot%d/Icon/Num" % (col, i)) for i in range(3)]
    kids = [header("特惠礼包"), clock(rect((0.5, 1), (0.5, 1), pos=(0, -175), size=(320, 64)))] + cols + [
        badge("Badge", rect((0, 0), (0, 0), pos=(190, 150), size=(200, 200)), size=40),
        buy_button("GetAllBtn", rect((0.5, 0), (0.5, 0), pos=(60, 150), size=(520, 170)), "全部购买")]
    fields.update({"time": ref("Card/Clock/Time"), "rebatenum": ref("Card/Badge/Text"),
                   "GetBtns": [ref("Card/Col%d/GetBtn" % c, "Button") for c in range(3)] +
                              [ref("Card/GetAllBtn", "Button")]})
    return panel("UISpecialOffer", card((1020, 1460), kids), fields)


def week():
    cells = [home_slot("Slot%d" % i, rect((0.5, 1), (0.5, 1), pos=(-250 + 250 * (i % 3), -330 - 250 * (i // 3)),
                                          size=(230, 230)),
                       TEX + "icon_coin.png" if i == 0 else ICON + "10001.png", "x1", 130, 46)
             for i in range(6)]
    kids = [header("每周礼包"),
            badge("Badge", rect((0, 1), (0, 1), pos=(110, -120), size=(220, 220))),
            clock(rect((0.5, 1), (0.5, 1), pos=(0, -170), size=(320, 70))),
            buy_button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(480, 170)))] + cells
    return panel("UIWeekGift", card((900, 1140), kids), {
        "Tile": ref("Card/Header/Title/Label"), "rebatenum": ref("Card/Badge/Text"),
        "time": ref("Card/Clock/Time"), "GetBtn": ref("Card/GetBtn", "Button"),
        "propIcons": [ref("Card/Slot%d/Icon" % i, "Image") for i in range(6)],
        "propNums": [ref("Card/Slot%d/Icon/Num" % i) for i in range(6)]})


def level_gift_card():
    """The starter pack under the level start card: a holder that drops in (to EndVal with the
    card, to DefaultEndVal, below the screen, without it) and the card itself."""
    tops = [home_slot("Top%d" % i, rect((0, 0.5), (0, 0.5), pos=(100 + 140 * i, -30), size=(130, 170)),
                      TEX + "icon_coin.png" if i == 0 else ICON + "10005.png", "800", 100, 38, tile=False)
            for i in range(2)]
    bottoms = [home_slot("Bottom%d" % i, rect((0, 0.5), (0, 0.5), pos=(360 + 106 * i, -30), size=(98, 130)),
                         ICON + "10001.png", "x1", 68, 32) for i in range(4)]
    card = node("Card", STRETCH, [image(GIFT + "rooKie/ui_gift_xslb_frame1.png", sliced=True)], [
        node("Tile", rect((0, 1), (0, 1), pos=(310, -52), size=(380, 64)),
             [text("新手礼包", 46, BROWN, bold=True, align="MiddleLeft")]),
        clock(rect((1, 1), (1, 1), pos=(-170, -52), size=(240, 56))),
        badge("Badge", rect((0, 1), (0, 1), pos=(36, -26), size=(130, 130)), size=28),
        buy_button("GetBtn", rect((1, 0.5), (1, 0.5), pos=(-120, -30), size=(190, 120)), size=46),
    ] + tops + bottoms, active=False)
    return node("GiftHolder", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -1800), size=(960, 300)), [
        {"type": "UILevelEnableAnim", "IsAuto": False, "StartVal": -1800, "EndVal": -640, "Time": 0.6},
        {"type": "LevelGift", "enableAnim": {"ref": ".", "component": "UILevelEnableAnim"},
         "Card": "Card", "Tile": ref("Card/Tile"), "time": ref("Card/Clock/Time"),
         "rebatenum": ref("Card/Badge/Text"), "GetBtn": ref("Card/GetBtn", "Button"),
         "topIcon": [ref("Card/Top%d/Icon" % i, "Image") for i in range(2)],
         "topNum": [ref("Card/Top%d/Icon/Num" % i) for i in range(2)],
         "bottomIcon": [ref("Card/Bottom%d/Icon" % i, "Image") for i in range(4)],
         "bottomNum": [ref("Card/Bottom%d/Icon/Num" % i) for i in range(4)],
         "EndVal": -640, "DefaultEndVal": -1800},
    ], [card])


def main():
    write("UIPrefab/UIGoldGiftPop.prefab", one_pack("UIGoldGiftPop", "金币礼包", TEX + "icon_coin.png", "1000"))
    write("UIPrefab/UIEnergyGiftPop.prefab", one_pack("UIEnergyGiftPop", "体力礼包", ICON + "10005.png", "30m"))
    write("UIPrefab/UIKingGiftPop.prefab", king())
    write("UIPrefab/UINoAdsGift.prefab", no_ads())
    write("UIPrefab/UIRookieGif.prefab", rookie())
    write("UIPrefab/UISpecialOffer.prefab", special())
    write("UIPrefab/UIWeekGift.prefab", week())
    panels = os.path.join(os.path.dirname(os.path.abspath(__file__)), "panels", "offers.json")
    with open(panels, "w", encoding="utf-8") as f:
        json.dump(PANELS, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
