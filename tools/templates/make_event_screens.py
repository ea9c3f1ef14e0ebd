#!/usr/bin/env python3
"""Writes the templates of the collection, season pass and treasure screens:

  assets/Assets/UIPrefab/UICollect.prefab         the collection's milestone list
  assets/Assets/UIPrefab/UICollectDetails.prefab  the collection's rules card
  assets/Assets/UIPrefab/UIPassport.prefab        the season pass (full screen)
  assets/Assets/UIPrefab/UIPassActive.prefab      the pass's activation card
  assets/Assets/UIPrefab/UIPassDetails.prefab     the pass's rules card
  assets/Assets/UIPrefab/UIActTreasure.prefab     the treasure chain (full screen)

Run from anywhere: python3 tools/templates/make_event_screens.py, then make_overlays.py for the
registry (the panels are listed in tools/templates/panels/events.json). The pictures come from
tools/art/make_event_strip_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa: E402
                                  shadowed, text, write)
from make_event_templates import button, close_button  # noqa: E402


def corner_close():
    """The close button of a full-screen panel, well inside the screen's corner."""
    c = close_button()
    c["rect"]["anchoredPosition"] = [-80, -70]
    return c
from make_shop_templates import scroll_list  # noqa: E402

EV = "Assets/UITexture/events/"
ICON = "Assets/UITexture/level/icon/"
BOX1 = "Assets/UITexture/ActBalloon/ui_qq_bx1.png"
BOX3 = "Assets/UITexture/ActBalloon/ui_qq_bx3.png"
MUTED = "#8A6A4A"
BUBBLE = "Assets/UIPrefab/common/GeneralRewardShow"


def mask():
    return node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)])


def dim():
    return node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)])


def ref(path, component):
    return {"ref": path, "component": component}


def header(title, width=700, y=-10):
    return node("Header", rect((0.5, 1), (0.5, 1), pos=(0, y), size=(width, 150)),
                [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), size=(-60, -20)), title, 66)])


def bar(name, r, width, fill_sprite="bar_fill.png", label="0/10"):
    """A milestone bar: the fill grows from the left inside a sunk track, its count on top."""
    return node(name, r, [image(TEX + "bar_bg.png", sliced=True),
                          {"type": "BoxProShowAnim", "ProRect": "Fill", "MinMaxWidth": [40, width],
                           "ProHeight": 40}], [
        node("Fill", rect((0, 0.5), (0, 0.5), size=(40, 40), pivot=(0, 0.5)),
             [image(TEX + fill_sprite, sliced=True)]),
        node("ProText", STRETCH, [text(label, 36, WHITE, bold=True, localise=False, wrap=False)]),
    ])


def time_pill(r, name="TimeText"):
    return node("TimeBar", r, [image(TEX + "bar_bg.png", sliced=True)], [
        node(name, rect((0, 0), (1, 1), size=(-30, 0)),
             [text("--:--", 40, WHITE, bold=True, localise=False, wrap=False)])])


def round_button(name, r, glyph):
    return button(name, r, TEX + "button_blue.png", [
        node("Text", STRETCH, [text(glyph, 60, WHITE, bold=True, localise=False)])])


def reward_head(y):
    """The item being collected, the bar of the milestone in progress and its reward."""
    return node("Head", rect((0.5, 1), (0.5, 1), pos=(0, y), size=(840, 200)),
                [image(TEX + "white.png", "#FFF1DCFF", sliced=True)], [
        node("LeftIcon", rect((0, 0.5), (0, 0.5), pos=(90, 10), size=(130, 130)),
             [image(ICON + "1001.png", preserveAspect=True)]),
        bar("Pro", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 10), size=(480, 52)), 480),
        node("RightIcon", rect((1, 0.5), (1, 0.5), pos=(-90, 10), size=(120, 120)),
             [image(ICON + "10000.png", preserveAspect=True)]),
        time_pill(rect((0.5, 0), (0.5, 0), pos=(0, 8), size=(300, 56))),
    ])


# --- the collection -------------------------------------------------------------------------------


def collect_row():
    dot = lambda name, colour, label: node(name, rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(96, 96)),
                                           [image(TEX + "white.png", colour, sliced=True)], [
        node(label, STRETCH, [text("1", 46, WHITE, bold=True, localise=False)])])
    line = lambda name, y, h: node(name, rect((0, 0.5), (0, 0.5), pos=(80, y), size=(14, h)),
                                   [image(TEX + "white.png", "#E0C9A6FF")], active=False)
    return node("Item", rect((0.5, 1), (0.5, 1), size=(800, 150)), [], [
        line("Pro1", 0, 170), line("Pro2", -45, 80), line("Pro3", 45, 80),
        button("BG1", rect((0, 0.5), (1, 0.5), pos=(70, 0), size=(-150, 130)), TEX + "card.png", [
            node("Glow", rect((1, 0.5), (1, 0.5), pos=(-110, 0), size=(150, 150)),
                 [image(EV + "button_round.png", "#FFE27AFF")], active=False),
            node("Icon", rect((1, 0.5), (1, 0.5), pos=(-110, 8), size=(100, 100)),
                 [image(ICON + "10000.png", preserveAspect=True)]),
            node("RewardNum", rect((1, 0.5), (1, 0.5), pos=(-110, -44), size=(160, 44)),
                 [text("x50", 34, BROWN, bold=True, localise=False, wrap=False)]),
            node("Name", rect((0, 0.5), (0, 0.5), pos=(270, 0), size=(320, 60)),
                 [text("里程碑奖励", 40, MUTED, bold=True, align="MiddleLeft", wrap=False)]),
            node("FinishImg", rect((1, 0.5), (1, 0.5), pos=(-110, 0), size=(180, 60)),
                 [image(TEX + "button_green.png", sliced=True)], [
                node("Text", STRETCH, [text("已领取", 34, WHITE, bold=True, wrap=False)])], active=False),
            node("UnlockImg", rect((0, 0.5), (0, 0.5), pos=(66, 0), size=(72, 72)),
                 [image(TEX + "icon_lock.png", preserveAspect=True)], active=False),
        ]),
        node("FinishCom", rect((0, 0), (1, 1)), [], [dot("Dot", "#5CB85CFF", "FinishIndex")], active=False),
        node("NoFinishCom", rect((0, 0), (1, 1)), [], [dot("Dot", "#C9B79CFF", "NoFinishIndex")]),
    ], active=False)


def collect_panel():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -20), size=(940, 1560)),
                [image(TEX + "card.png", sliced=True)], [
        header("收集活动"),
        reward_head(-180),
        scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -190), size=(-40, -440)), 16,
                    [0, 0, 10, 30]),
        round_button("DetailBtn", rect((0, 1), (0, 1), pos=(70, -70), size=(100, 100)), "?"),
        close_button(),
    ])
    fields = {
        "type": "UICollect", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
        "TimeText": ref("Card/Head/TimeBar/TimeText", "RTLText"),
        "ProText": ref("Card/Head/Pro/ProText", "RTLText"),
        "LeftIcon": ref("Card/Head/LeftIcon", "Image"), "RightIcon": ref("Card/Head/RightIcon", "Image"),
        "Grid": "Card/Scroll/Grid", "Item": "Templates/Item",
        "scrollRect": ref("Card/Scroll", "ScrollRect"),
        "BoxProShowAnim": ref("Card/Head/Pro", "BoxProShowAnim"),
        "CloseBtn": ref("Card/CloseBtn", "Button"), "DetailBtn": ref("Card/DetailBtn", "Button"),
    }
    return node("UICollect", STRETCH, [{"type": "CanvasGroup"}, fields], [
        dim(), card, node("Templates", STRETCH, [], [collect_row()], active=False), mask()])


def collect_details():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(900, 1240)),
                [image(TEX + "card.png", sliced=True)], [
        header("收集规则"),
        reward_head(-180),
        node("Describe", rect((0.5, 1), (0.5, 1), pos=(0, -640), size=(760, 420)),
             [text("通关关卡收集图中的物品，集满即可领取奖励。每4天开始新一轮收集。", 46, BROWN,
                   bold=True, wrap=True, bestFit=False)]),
        button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(520, 170)),
               TEX + "button_green.png", [
            shadowed("BtnText", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "开始", 72)]),
        node("FingerCom", rect((0.5, 0), (0.5, 0), pos=(170, 70), size=(120, 120)),
             [image(TEX + "icon_star.png", preserveAspect=True)], active=False),
        close_button(),
    ])
    fields = {
        "type": "UICollectDetails", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
        "FingerCom": "Card/FingerCom", "TimeText": ref("Card/Head/TimeBar/TimeText", "RTLText"),
        "ProText": ref("Card/Head/Pro/ProText", "RTLText"),
        "LeftIcon": ref("Card/Head/LeftIcon", "Image"), "RightIcon": ref("Card/Head/RightIcon", "Image"),
        "BoxProShowAnim": ref("Card/Head/Pro", "BoxProShowAnim"),
        "CloseBtn": ref("Card/CloseBtn", "Button"), "StartBtn": ref("Card/StartBtn", "Button"),
    }
    return node("UICollectDetails", STRETCH, [{"type": "CanvasGroup"}, fields], [dim(), card, mask()])


# --- the season pass ----------------------------------------------------------------------------------


def reward_cell(name, x, premium):
    kids = [
        button("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 60), size=(150, 150)),
               ICON + "10000.png"),
        node("NumText", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -40), size=(240, 50)),
             [text("x50", 40, BROWN, bold=True, localise=False, wrap=False)]),
        button("GetBtn", rect((0.5, 0), (0.5, 0), pos=(0, 60), size=(240, 96)), TEX + "button_green.png", [
            node("GetText", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -20)),
                 [text("领取", 44, WHITE, bold=True, wrap=False)])]),
        node("FinishImg", rect((0.5, 0), (0.5, 0), pos=(0, 60), size=(90, 90)),
             [image(TEX + "white.png", "#5CB85CFF", sliced=True)], [
            node("Text", STRETCH, [text("✓", 60, WHITE, bold=True, localise=False)])], active=False),
    ]
    # The Icon is an image and a button: its own picture is set through the Image.
    kids[0]["components"][0]["preserveAspect"] = True
    kids[0]["components"][0]["sliced"] = False
    kids[0]["components"][0].pop("imageType", None)
    if premium:
        kids.append(node("Unlock", rect((0.5, 0.5), (0.5, 0.5), pos=(60, 110), size=(80, 80)),
                         [image(TEX + "icon_lock.png", preserveAspect=True)]))
    colour = "#FFE9B8FF" if premium else "#E4F1FBFF"
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=(x, 0), size=(380, 380)),
                [image(TEX + "white.png", colour, sliced=True)], kids)


def pass_row():
    tier = node("Item2", STRETCH, [], [
        reward_cell("LeftCom", -250, False),
        node("Pro", rect((0.5, 0.5), (0.5, 0.5), size=(110, 380)), [], [
            node("ProImg", rect((0.5, 0), (0.5, 1), size=(20, 0)), [image(TEX + "white.png", "#F5A623FF")]),
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), size=(100, 100)),
                 [image("Assets/UITexture/passport/ui_pass_bz_1.png", preserveAspect=True)]),
            node("Num", rect((0.5, 0.5), (0.5, 0.5), size=(100, 100)),
                 [image(TEX + "white.png", "#C9B79CFF", sliced=True)], [
                node("Text", STRETCH, [text("", 48, WHITE, bold=True, localise=False)])]),
        ]),
        reward_cell("RightCom", 250, True),
    ])
    head = node("Item1", STRETCH, [], [
        node("Free", rect((0.5, 0.5), (0.5, 0.5), pos=(-250, 0), size=(380, 120)),
             [image(TEX + "button_blue.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -20)), "免费", 56)]),
        node("Pay", rect((0.5, 0.5), (0.5, 0.5), pos=(250, 0), size=(380, 120)),
             [image(TEX + "button_yellow.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -20)), "高级", 56)]),
    ])
    return node("Row", rect((0.5, 1), (0.5, 1), size=(1000, 400)), [], [head, tier], active=False)


def passport_panel():
    top = node("Top", rect((0, 1), (1, 1), pos=(0, -60), size=(0, 520), pivot=(0.5, 1)),
               [image(TEX + "card.png", sliced=True)], [
        node("Ticket", rect((0, 1), (0, 1), pos=(130, -130), size=(170, 170)),
             [image(EV + "ticket.png", preserveAspect=True)]),
        node("Title", rect((0.5, 1), (0.5, 1), pos=(40, -100), size=(560, 90)),
             [text("通行证", 70, BROWN, bold=True, wrap=False)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(40, -190), size=(360, 64))),
        node("Key", rect((0, 0), (0, 0), pos=(110, 230), size=(110, 110)),
             [image(EV + "key.png", preserveAspect=True)], [
            node("TaskNumText", rect((1, 0), (1, 0), pos=(-6, 14), size=(70, 56)),
                 [image(TEX + "white.png", "#7E57C2FF", sliced=True)] + [], [
                node("Text", STRETCH, [text("2", 38, WHITE, bold=True, localise=False)])])]),
        bar("Pro", rect((0.5, 0), (0.5, 0), pos=(-40, 230), size=(560, 56)), 560, "bar_fill_yellow.png", "0/3"),
        button("ActiveBtn", rect((1, 0), (1, 0), pos=(-170, 230), size=(240, 110)), TEX + "button_coral.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 5), size=(-20, -26)), "激活", 50)]),
        node("Hint", rect((0.5, 0), (0.5, 0), pos=(0, 80), size=(900, 80)),
             [text("每通关一关获得1把钥匙，钥匙打开下一层奖励。", 38, MUTED, bold=True)]),
        round_button("DetailBtn", rect((1, 1), (1, 1), pos=(-210, -90), size=(100, 100)), "?"),
        corner_close(),
    ])
    listing = node("List", rect((0, 0), (1, 1), pos=(0, -330), size=(0, -660)), [
        {"type": "RectMask2D"}, image(TEX + "white.png", "#FFFFFF00", raycast=True),
        {"type": "VirtualScroll", "content": "Grid", "horizontal": False, "vertical": True,
         "Item": "/Templates/Row", "ItemSize": [1000, 400], "Spacing": 20,
         "Padding": {"left": 0, "right": 0, "top": 20, "bottom": 40}},
    ], [node("Grid", rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)))])
    fields = {
        "type": "UIPassport", "UpMaskBtn": "UpMaskBtn", "Grid": "List/Grid",
        "TaskProText": ref("Top/Pro/ProText", "RTLText"),
        "TaskNumText": ref("Top/Key/TaskNumText/Text", "RTLText"),
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "ActiveBtn": ref("Top/ActiveBtn", "Button"), "CloseBtn": ref("Top/CloseBtn", "Button"),
        "DetailBtn": ref("Top/DetailBtn", "Button"), "VScrollRect": ref("List", "VirtualScroll"),
        "BoxProShowAnim": ref("Top/Pro", "BoxProShowAnim"),
        "GeneralReward": ref("GeneralReward", "GeneralRewardShow"),
    }
    return node("UIPassport", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image(TEX + "white.png", "#FFF6E5FF", sliced=True, raycast=True)]),
        listing, top,
        node("Templates", STRETCH, [], [pass_row()], active=False),
        {"template": BUBBLE, "name": "GeneralReward"},
        mask()])


def pass_active():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(880, 1100)),
                [image(TEX + "card.png", sliced=True)], [
        header("激活通行证"),
        node("Ticket", rect((0.5, 1), (0.5, 1), pos=(0, -320), size=(260, 260)),
             [image(EV + "ticket.png", preserveAspect=True)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(0, -500), size=(380, 70))),
        node("Describe", rect((0.5, 1), (0.5, 1), pos=(0, -680), size=(760, 260)),
             [text("激活后可领取所有高级奖励，体力上限提高到8。", 46, BROWN, bold=True, wrap=True,
                   bestFit=False)]),
        button("ActiveBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(520, 170)),
               TEX + "button_green.png", [
            shadowed("BtnText", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "激活", 72)]),
        close_button(),
    ])
    fields = {"type": "UIPassActive", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
              "TimeText": ref("Card/TimeBar/TimeText", "RTLText"),
              "ActiveBtn": ref("Card/ActiveBtn", "Button"), "CloseBtn": ref("Card/CloseBtn", "Button")}
    return node("UIPassActive", STRETCH, [{"type": "CanvasGroup"}, fields], [dim(), card, mask()])


def pass_details():
    lines = ["每通关一关获得1把钥匙。", "集满钥匙打开下一层，每层都有免费奖励。",
             "激活通行证后还可领取高级奖励。", "赛季持续15天，结束后休息2天再开始新赛季。"]
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(880, 1100)),
                [image(TEX + "card.png", sliced=True)], [header("通行证规则")] + [
        node("Line%d" % i, rect((0.5, 1), (0.5, 1), pos=(0, -240 - 190 * i), size=(760, 170)),
             [text(s, 44, BROWN, bold=True, wrap=True, bestFit=False)]) for i, s in enumerate(lines)
    ] + [close_button()])
    fields = {"type": "UIPassDetails", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
              "CloseBtn": ref("Card/CloseBtn", "Button")}
    return node("UIPassDetails", STRETCH, [{"type": "CanvasGroup"}, fields], [dim(), card, mask()])


# --- the treasure chain -------------------------------------------------------------------------------


def treasure_card(name, priced):
    item = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(150, 170)), [], [
        button("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -65), size=(120, 120)), ICON + "10000.png"),
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 22), size=(160, 44)),
             [text("x1", 36, BROWN, bold=True, localise=False, wrap=False)]),
    ], active=False)
    item["children"][0]["components"][0].pop("imageType", None)
    item["children"][0]["components"][0]["preserveAspect"] = True
    price = "0.99" if priced else "免费"
    inner = node("Body", STRETCH, [image(TEX + "card.png", sliced=True)], [
        node("Chest", rect((0, 0.5), (0, 0.5), pos=(110, 20), size=(150, 150)),
             [image(EV + "chest.png", preserveAspect=True)]),
        item,
        node("Grid", rect((0.5, 0.5), (0.5, 0.5), pos=(-10, 20), size=(520, 180)), [
            {"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": "MiddleCenter",
             "childControlWidth": False, "childControlHeight": False,
             "childForceExpandWidth": False, "childForceExpandHeight": False}]),
        button("GetBtn", rect((1, 0.5), (1, 0.5), pos=(-140, 0), size=(220, 120)),
               TEX + ("button_yellow.png" if priced else "button_green.png"), [
            node("Price", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -20)),
                 [text(price, 48, WHITE, bold=True, localise=not priced, wrap=False)])]),
        node("Unlock", rect((1, 0.5), (1, 0.5), pos=(-140, 60), size=(80, 80)),
             [image(TEX + "icon_lock.png", preserveAspect=True)], active=False),
    ])
    return node(name, rect((0.5, 1), (0.5, 1), size=(960, 388)), [], [inner], active=False)


def treasure_panel():
    top = node("Top", rect((0, 1), (1, 1), pos=(0, -60), size=(0, 560), pivot=(0.5, 1)), [], [
        node("Chest", rect((0.5, 1), (0.5, 1), pos=(0, -170), size=(280, 280)),
             [image(EV + "chest.png", preserveAspect=True)]),
        node("Title", rect((0.5, 1), (0.5, 1), pos=(0, -360), size=(760, 110)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), size=(-60, -20)), "宝藏之路", 66)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(0, -480), size=(380, 70))),
        corner_close(),
    ])
    grid = node("Grid", rect((0.5, 1), (0.5, 1), pos=(0, -670), size=(960, 1164), pivot=(0.5, 1)), [
        {"type": "VerticalLayoutGroup", "spacing": 0, "childAlignment": "UpperCenter",
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False}])
    fields = {
        "type": "UIActTreasure", "UpMaskBtn": "UpMaskBtn", "Grid": "Grid",
        "Item": "Templates/Item", "Item2": "Templates/Item2",
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "GeneralReward": ref("GeneralReward", "GeneralRewardShow"),
        "CloseBtn": ref("Top/CloseBtn", "Button"),
    }
    return node("UIActTreasure", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image("Assets/UITexture/bg/sky_garden.png", raycast=True)]),
        node("Shade", STRETCH, [image(TEX + "white.png", "#3B241455")]),
        top, grid,
        node("Templates", STRETCH, [], [treasure_card("Item", False), treasure_card("Item2", True)],
             active=False),
        {"template": BUBBLE, "name": "GeneralReward"},
        mask()])


def main():
    docs = {"UICollect": collect_panel(), "UICollectDetails": collect_details(),
            "UIPassport": passport_panel(), "UIPassActive": pass_active(),
            "UIPassDetails": pass_details(), "UIActTreasure": treasure_panel()}
    for name, doc in docs.items():
        write("UIPrefab/%s.prefab" % name, doc)
    print("make_event_screens: %d templates" % len(docs))


if __name__ == "__main__":
    main()
