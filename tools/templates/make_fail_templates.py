#!/usr/bin/env python3
"""Writes the templates of the three panels of a lost level:

  assets/Assets/UIPrefab/UIGameFail.prefab    out of space: continue for coins or a video
  assets/Assets/UIPrefab/UIGameFail2.prefab   give up? the event rewards this level would lose
  assets/Assets/UIPrefab/UIGameFail3.prefab   level failed: the targets, retry for one energy

Run from anywhere: python3 tools/templates/make_fail_templates.py, then make_overlays.py for the
registry (the panels are listed in tools/templates/panels/fail.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, STRETCH, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)
from make_guide_templates import fail_guides  # noqa: E402
from make_level_screens import target_cards  # noqa: E402

LV = "Assets/UITexture/level/"
CORAL = "#FF6B5B"


def one_line(n):
    """Button labels shrink to fit on one line instead of wrapping."""
    for c in n["components"]:
        if c["type"] == "RTLText":
            c["wrap"] = False
    for child in n["children"]:
        one_line(child)
    return n


def button(name, r, sprite, children=(), active=True):
    return one_line(node(name, r, [image(sprite, sliced=True, raycast=True),
                                   {"type": "Button",
                                    "targetGraphic": {"ref": ".", "component": "Image"},
                                    "pressedScale": 0.94}], children, active=active))


def close_button():
    return node("CloseBtn", rect((1, 1), (1, 1), pos=(-20, -20), size=(110, 110)),
                [image(TEX + "close.png", raycast=True, preserveAspect=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.9}])


def header(title, localise=True):
    return node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(700, 150)),
                [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 4), size=(-170, -48)), title, 68,
                 localise=localise)])


def card(size, children, pos=(0, 40)):
    return node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=size),
                [image(TEX + "card.png", sliced=True)], children)


def panel(name, fields, body, extra=()):
    return node(name, STRETCH, [{"type": "CanvasGroup"}, dict({"type": name}, **fields)], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)]),
        body,
    ] + list(extra) + [
        node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)]),
    ])


def price_row(name, r, icon, value):
    """An icon with a bold number beside it, for the price on a button."""
    return node(name, r, [], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(36, 0), size=(72, 72)),
             [image(icon, preserveAspect=True)]),
        shadowed("Price", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), value, 60,
                 localise=False),
    ])


def pay_button(name, pos, label, icon, value):
    """A green button: the action on the left, a divider, the price on the right."""
    return button(name, rect((0.5, 0), (0.5, 0), pos=pos, size=(620, 170)),
                  TEX + "button_green.png", [
        shadowed("Label", rect((0, 0), (0.58, 1), pos=(20, 6), size=(-90, -50)), label, 56),
        node("Divider", rect((0.58, 0.5), (0.58, 0.5), pos=(0, 4), size=(4, 100)),
             [image(TEX + "white.png", color="#FFFFFF66")]),
        price_row("Cost", rect((0.58, 0), (1, 1), pos=(0, 6), size=(-10, -30)), icon, value),
    ])


def full_tray():
    """Seven tiles in the tray: why the level stopped."""
    faces = [1001, 1004, 1007, 1002, 1009, 1005, 1012]
    return node("Tray", rect((0.5, 1), (0.5, 1), pos=(0, -215), size=(800, 150)),
                [image(LV + "tray.png", sliced=True)], [
        node("T%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(-330 + 110 * i, 2), size=(100, 110)),
             [image(LV + "tile_base.png")], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 6), size=(76, 76)),
                 [image(LV + "icon/%d.png" % f, preserveAspect=True)])])
        for i, f in enumerate(faces)])


def game_fail():
    body = card((880, 940), [
        header("没有空位了"),
        full_tray(),
        node("Tip", rect((0.5, 1), (0.5, 1), pos=(0, -365), size=(760, 120)),
             [text("继续游戏，托盘里的方块都会退回棋盘", 46, BROWN, bold=True, wrap=True)]),
        pay_button("PlayBtn", (0, 310), "继续", TEX + "icon_coin.png", "900"),
        button("adBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(620, 170)),
               TEX + "button_yellow.png", [
            node("Icon", rect((0, 0.5), (0, 0.5), pos=(80, 4), size=(96, 96)),
                 [image(LV + "ui_gq_vido.png", preserveAspect=True)]),
            # Clear of the video icon on the left and of the button's rounded right end.
            shadowed("Label", rect((0, 0), (1, 1), pos=(70, 6), size=(-250, -50)), "看视频继续",
                     50),
        ]),
        close_button(),
    ])
    return panel("UIGameFail", {
        "PopUp": "Card", "UpMaskBtn": "UpMaskBtn", "GoldNum": 900,
        "PriceText": {"ref": "Card/PlayBtn/Cost/Price/Label", "component": "RTLText"},
        "adBtn": "Card/adBtn",
        "PlayBtn": {"ref": "Card/PlayBtn", "component": "Button"},
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
    }, body, [fail_guides()])


def reward_row(name, icon, pos, active=False, icon_back=None):
    parts = []
    if icon_back:
        parts.append(node("Back", rect((0.5, 1), (0.5, 1), pos=(0, -70), size=(130, 130)),
                          [image(icon_back, preserveAspect=True)]))
    parts += [
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -70), size=(110, 110)),
             [image(icon, preserveAspect=True)]),
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 30), size=(200, 56)),
             [text("+0", 48, CORAL, bold=True, localise=False)]),
    ]
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=(220, 220)),
                [image(TEX + "white.png", color="#F3E3C8", sliced=True)], parts, active=active)


def game_fail2():
    # Only the rows of earned rewards show; the layout keeps them centred.
    rows = node("Rewards", rect((0.5, 1), (0.5, 1), pos=(0, -460), size=(760, 240)),
                [{"type": "HorizontalLayoutGroup", "spacing": 36, "childAlignment": "MiddleCenter",
                  "childControlWidth": False, "childControlHeight": False}], [
        reward_row("CollectItem", TEX + "icon_gift.png", (-250, 0)),
        reward_row("Item0", LV + "icon/20000.png", (0, 0)),
        reward_row("Item1", LV + "icon/20001.png", (250, 0)),
    ])
    body = card((880, 1080), [
        header("确定放弃吗？"),
        node("Tip", rect((0.5, 1), (0.5, 1), pos=(0, -230), size=(760, 120)),
             [text("放弃后，本关已获得的活动奖励将会失去", 46, BROWN, bold=True, wrap=True)]),
        rows,
        pay_button("PlayBtn", (0, 320), "继续", TEX + "icon_coin.png", "900"),
        button("CloseBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(620, 170)),
               TEX + "button_coral.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "放弃", 64)]),
    ])
    return panel("UIGameFail2", {
        "PopUp": "Card", "UpMaskBtn": "UpMaskBtn", "GoldNum": 900,
        "Items": ["Card/Rewards/Item0", "Card/Rewards/Item1"],
        "CollectItem": "Card/Rewards/CollectItem",
        "CollectNum": {"ref": "Card/Rewards/CollectItem/Num", "component": "RTLText"},
        "PriceText": {"ref": "Card/PlayBtn/Cost/Price/Label", "component": "RTLText"},
        "PlayBtn": {"ref": "Card/PlayBtn", "component": "Button"},
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
    }, body)


def game_fail3():
    row = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(170, 190)), [], [
        node("Slot", rect((0.5, 1), (0.5, 1), pos=(0, -70), size=(136, 148)),
             [image(LV + "tray_slot.png")]),
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -66), size=(104, 104)),
             [image(LV + "icon/2001.png", preserveAspect=True)]),
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 22), size=(160, 50)),
             [text("x0", 44, BROWN, bold=True, localise=False)]),
    ], active=False)
    body = card((880, 940), [
        header("关卡 1", localise=False),
        node("Failed", rect((0.5, 1), (0.5, 1), pos=(0, -200), size=(700, 80)), [], [
            node("Energy", rect((0, 0.5), (0, 0.5), pos=(170, 0), size=(80, 80)),
                 [image(TEX + "icon_energy.png", preserveAspect=True)]),
            node("Label", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)),
                 [text("挑战失败", 60, CORAL, bold=True)]),
        ]),
        node("Goal", rect((0.5, 1), (0.5, 1), pos=(0, -280), size=(700, 64)),
             [text("目标", 48, BROWN, bold=True)]),
        *target_cards(rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=(760, 260)), tiles_y=36,
                      label_y=40),
        button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 130), size=(560, 170)),
               TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (0.58, 1), pos=(24, 6), size=(-72, -44)), "重试", 68),
            node("Divider", rect((0.58, 0.5), (0.58, 0.5), pos=(0, 4), size=(4, 100)),
                 [image(TEX + "white.png", color="#FFFFFF66")]),
            price_row("Cost", rect((0.58, 0), (1, 1), pos=(0, 6), size=(-10, -30)),
                      TEX + "icon_energy.png", "-1"),
        ]),
        close_button(),
    ])
    return panel("UIGameFail3", {
        "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
        "LevelText": {"ref": "Card/Header/Title/Label", "component": "RTLText"},
        "ClearAllTarget": "Card/ClearAllTarget", "DefautTarget": "Card/DefautTarget",
        "Grid": "Card/DefautTarget/Grid", "Item": "Item",
        "StartBtn": {"ref": "Card/StartBtn", "component": "Button"},
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
    }, body, [row])


def main():
    write("UIPrefab/UIGameFail.prefab", game_fail())
    write("UIPrefab/UIGameFail2.prefab", game_fail2())
    write("UIPrefab/UIGameFail3.prefab", game_fail3())


if __name__ == "__main__":
    main()
