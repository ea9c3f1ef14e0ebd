#!/usr/bin/env python3
"""Writes the templates of the level screens:

  assets/Assets/UIPrefab/UILevelTarget.prefab   the start pop-up: level caption, goal card, start
  assets/Assets/UIPrefab/UILevel.prefab         the level screen: top bar, collect bar, board, tray
  assets/Assets/UIPrefab/level/GameItem.prefab  one tile: body, face "Icon", shade "Mask"
  assets/Assets/UIPrefab/level/GameLayer.prefab one board layer (its 64 anchors are made in code)

Run from anywhere: python3 tools/templates/make_level_screens.py, then make_overlays.py for the
registry.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, SHADOW, STRETCH, SUN, TEX, WHITE, image, node,  # noqa
                                  rect, shadowed, text, write)
from make_guide_templates import level_guides, level_target_guides  # noqa: E402
from make_offer_templates import level_gift_card  # noqa: E402

LV = "Assets/UITexture/level/"


def button(name, r, sprite, children=(), sliced=True):
    return node(name, r, [image(sprite, sliced=sliced, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": 0.94}], children)


def icon_button(name, r, sprite, icon, icon_size=84):
    return button(name, r, sprite, [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(icon_size, icon_size)),
             [image(icon, preserveAspect=True)])])


def target_cards(r, tiles_y, label_y):
    """The two goal cards of a level's panels: the target list, and "clear every tile"."""
    return [
        node("DefautTarget", r, [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
            node("Grid", STRETCH, [{"type": "HorizontalLayoutGroup", "spacing": 30,
                                    "childAlignment": "MiddleCenter",
                                    "childControlWidth": False, "childControlHeight": False}]),
        ], active=False),
        node("ClearAllTarget", r, [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
            node("Tiles", rect((0.5, 0.5), (0.5, 0.5), pos=(0, tiles_y), size=(360, 150)), [], [
                node("T%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(-90 + 90 * i, 6 * (i % 2)),
                                     size=(112, 122)),
                     [image(LV + "tile_base.png")], [
                    node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 6), size=(84, 84)),
                         [image(LV + "icon/%d.png" % (1001 + i), preserveAspect=True)])])
                for i in range(3)]),
            node("Label", rect((0.5, 0), (0.5, 0), pos=(0, label_y), size=(700, 64)),
                 [text("消除所有方块", 46, BROWN, bold=True)]),
        ], active=False),
    ]


def level_target():
    row = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(170, 190)), [], [
        node("Slot", rect((0.5, 1), (0.5, 1), pos=(0, -70), size=(136, 148)),
             [image(LV + "tray_slot.png")]),
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -66), size=(104, 104)),
             [image(LV + "icon/2001.png", preserveAspect=True)]),
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 22), size=(160, 50)),
             [text("x0", 44, BROWN, bold=True, localise=False)]),
    ], active=False)
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(880, 860)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(700, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("LevelText", rect((0, 0), (1, 1), size=(-60, -20)), "关卡 1", 72,
                     localise=False)]),
        node("Goal", rect((0.5, 1), (0.5, 1), pos=(0, -220), size=(700, 70)),
             [text("目标", 52, BROWN, bold=True)]),
        # The goal, whichever of its two forms the level shows: the first level's tutorial
        # lifts it whole.
        node("Targets", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(760, 300)), [], [
            *target_cards(STRETCH, tiles_y=40, label_y=50),
        ]),
        button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 130), size=(520, 170)),
               TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "开始", 72)]),
        node("Cost", rect((0.5, 0), (0.5, 0), pos=(190, 215), size=(96, 96)),
             [image(TEX + "icon_energy.png", preserveAspect=True)]),
        node("CloseBtn", rect((1, 1), (1, 1), pos=(-20, -20), size=(110, 110)),
             [image(TEX + "close.png", raycast=True, preserveAspect=True),
              {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
               "pressedScale": 0.9}]),
    ])
    return node("UILevelTarget", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILevelTarget", "PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
         "LevelText": {"ref": "Card/Header/LevelText/Label", "component": "RTLText"},
         "ClearAllTarget": "Card/Targets/ClearAllTarget", "DefautTarget": "Card/Targets/DefautTarget",
         "Grid": "Card/Targets/DefautTarget/Grid", "Item": "Item",
         "StartBtn": {"ref": "Card/StartBtn", "component": "Button"},
         "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"}},
    ], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B103099", raycast=True)]),
        card,
        row,
        level_gift_card(),
        node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)]),
        level_target_guides(),
    ])


def slide_in(target, shown_y, hidden_y, duration=0.3):
    # A heads-up part that slides to shown_y from hidden_y (above the screen) when the level opens.
    return {"type": "UIMainAnim", "AnimCom": target, "StartV2": [0, shown_y],
            "EndV2": [0, hidden_y], "directionAnim": 0, "duration": duration}


def drop_in(n):
    # Bottom buttons drop in from below each time the level screen opens.
    n["components"].append({"type": "UILevelEnableAnim"})
    return n


# The four booster buttons along the bottom bar, left to right.
BOOSTERS = [("LoupeBtn", 10001, -360), ("AlignBtn", 10002, -120), ("ColorBallBtn", 10004, 120),
            ("UndoBtn", 10003, 360)]


def booster_button(name, pid, x):
    # Count badge top right; with none held a price tag under the button; a lock while locked.
    n = icon_button(name, rect((0.5, 0.5), (0.5, 0.5), pos=(x, 0), size=(170, 170)),
                    TEX + "button_blue.png", LV + "icon/%d.png" % pid, 124)
    n["children"] += [
        node("RedDot", rect((1, 1), (1, 1), pos=(-14, -14), size=(64, 64)),
             [image(TEX + "red_dot.png")],
             [node("Num", STRETCH, [text("0", 40, WHITE, bold=True, localise=False)])]),
        node("GoldObj", rect((0.5, 0), (0.5, 0), pos=(0, 4), size=(150, 52)),
             [image(TEX + "bar_bg.png", sliced=True)], [
            node("GoldIcon", rect((0, 0.5), (0, 0.5), pos=(24, 0), size=(48, 48)),
                 [image(TEX + "icon_coin.png", preserveAspect=True)]),
            node("AdIcon", rect((0, 0.5), (0, 0.5), pos=(24, 0), size=(48, 48)),
                 [image(LV + "ui_gq_vido.png", preserveAspect=True)], active=False),
            node("goldNum", rect((0, 0), (1, 1), pos=(22, 0), size=(-56, 0)),
                 [text("0", 34, WHITE, bold=True, localise=False)]),
        ], active=False),
        node("UnlockImg", STRETCH,
             [image(TEX + "button_grey.png", color="#2A2050C8", sliced=True)], [
            node("Lock", rect((0.5, 0.5), (0.5, 0.5), size=(84, 84)),
                 [image(TEX + "icon_lock.png", preserveAspect=True)])], active=False),
    ]
    n["components"] += [
        {"type": "UILevelPropsEvent", "PropsId": pid,
         "NumText": {"ref": "RedDot/Num", "component": "RTLText"}, "RedDot": "RedDot",
         "UnlockImg": "UnlockImg", "UnlockImgRect": {"ref": "UnlockImg/Lock", "component": "RectTransform"},
         "GoldObj": "GoldObj", "GoldIcon": "GoldObj/GoldIcon", "AdIcon": "GoldObj/AdIcon",
         "goldNum": {"ref": "GoldObj/goldNum", "component": "RTLText"}},
        {"type": "UILevelEnableAnim"},
    ]
    return n


def hammer_effect():
    # Dims the level screen while it waits for a pick; the board is lifted above it in code.
    emitter = node("ItemEmitter", rect((0.5, 0.5), (0.5, 0.5), size=(40, 40)), [
        {"type": "LineRenderer", "color": "#FFF3A0FF", "startWidth": 10, "endWidth": 4},
        {"type": "ShakeLight", "m_MaxnoiseRange": 26},
    ], [node("Acceptor", rect((0.5, 0.5), (0.5, 0.5), size=(20, 20)))], active=False)
    return node("Props10001AnimMask", STRETCH, [
        {"type": "Canvas", "overrideSorting": True, "sortingOrder": 20},
        {"type": "LevelPropsAnim10001", "Mask": "Mask", "PropsObj": "PropsObj",
         "ChuiXiaLiZi": "ChuiXiaLiZi", "ItemSuiKai": "ItemSuiKai", "ItemEmitter": "ItemEmitter",
         "FingerObj": "FingerObj"},
    ], [
        node("Mask", STRETCH, [image(TEX + "white.png", color="#14102ACC", raycast=True),
                               {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                                "pressedScale": 1}], [
            node("Hint", rect((0.5, 0), (0.5, 0), pos=(0, 420), size=(900, 90)),
                 [text("请点击未遮挡方块", 46, WHITE, bold=True)])]),
        node("PropsObj", rect((0.5, 0.5), (0.5, 0.5), size=(220, 220)),
             [image(LV + "icon/10001.png", preserveAspect=True)], active=False),
        node("ChuiXiaLiZi", rect((0.5, 0.5), (0.5, 0.5), size=(240, 240)), [
            {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": True,
             "count": 18, "speed": 420, "startSize": 30, "startColor": "#FFE27AFF"}], active=False),
        node("ItemSuiKai", rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)), [
            {"type": "ParticleSystem", "duration": 0.7, "loop": False, "playOnAwake": True,
             "count": 14, "speed": 300, "startSize": 24, "startColor": "#FFFFFFEE"}], active=False),
        emitter,
        node("FingerObj", rect((0.5, 0.5), (0.5, 0.5), size=(120, 120)),
             [image(TEX + "icon_heart.png", preserveAspect=True)], active=False),
    ], active=False)


def shuffle_effect():
    return node("PropsAnim10002", rect((0.5, 0.5), (0.5, 0.5), size=(300, 300)),
                [{"type": "LevelPropsAnim10002"}, image(LV + "shuffle_fx.png", preserveAspect=True)],
                active=False)


def colour_ball_effect():
    ball = node("LiziItem", rect((0.5, 0.5), (0.5, 0.5), size=(90, 90)),
                [image(LV + "icon/10004.png", preserveAspect=True)], [
        node("ParticleSystem10004", rect((0.5, 0.5), (0.5, 0.5), size=(120, 120)), [
            {"type": "ParticleSystem", "duration": 0.5, "loop": True, "playOnAwake": True,
             "count": 8, "speed": 120, "startSize": 20, "startColor": "#FFD75EFF"}])], active=False)
    return node("PropsAnim10004", rect((0.5, 0.5), (0.5, 0.5), size=(260, 260)),
                [{"type": "LevelPropsAnim"}], [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), size=(220, 220)),
             [image(LV + "icon/10004.png", preserveAspect=True)]),
        node("Lizi", STRETCH, [], [ball]),
        node("zakai_diaoluo", rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)), [
            {"type": "ParticleSystem", "duration": 0.8, "loop": False, "playOnAwake": True,
             "count": 18, "speed": 260, "startSize": 26, "startColor": "#FF9E5BFF"}], active=False),
    ], active=False)


def null_panel():
    # Swallows every tap on the screens below while a presentation runs.
    return node("UINull", STRETCH, [
        {"type": "CanvasGroup"}, {"type": "UINull"},
        image(TEX + "white.png", color="#FFFFFF00", raycast=True)])


# A part of the level screen that the first level's tutorial lifts keeps a canvas of its own,
# drawn with the screen until then.
BELOW_MASK = {"type": "Canvas", "overrideSorting": False, "sortingOrder": 102}

PLACE_STEP = 120


def place_x(i):
    # Centre of tray place i (0 to 7) on the tray's middle.
    return (i - 3.5) * PLACE_STEP


def level_screen():
    top = node("Top", rect((0, 1), (1, 1), pos=(0, -80), size=(0, 160)), [slide_in(".", -80, 240)], [
        node("Level", rect((0.5, 0.5), (0.5, 0.5), size=(300, 110)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("LevelText", rect((0, 0), (1, 1), size=(-30, -16)), "LV.1", 58,
                     localise=False)]),
        # The "+" sits inside the bar's end, clear of the level banner.
        node("Coin", rect((0, 0.5), (0, 0.5), pos=(185, 0), size=(290, 84)),
             [image(TEX + "bar_bg.png", sliced=True)], [
            node("Icon", rect((0, 0.5), (0, 0.5), pos=(10, 0), size=(96, 96)),
                 [image(TEX + "icon_coin.png", preserveAspect=True)]),
            node("GoldNum", rect((0, 0), (1, 1), pos=(-8, 0), size=(-140, 0)),
                 [text("0", 46, WHITE, bold=True, localise=False)]),
            icon_button("BuyGoldBtn", rect((1, 0.5), (1, 0.5), pos=(-40, 0), size=(66, 66)),
                        TEX + "button_green.png", TEX + "icon_plus.png", 44),
        ]),
        # Under the coin bar, left of the goal card: the banner keeps the middle to itself.
        icon_button("AdGold", rect((0, 0.5), (0, 0.5), pos=(90, -150), size=(110, 110)),
                    TEX + "button_yellow.png", LV + "ui_gq_vido.png", 80),
        icon_button("SetBtn", rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(120, 120)),
                    TEX + "button_blue.png", TEX + "icon_settings.png", 80),
        icon_button("RookieBtn", rect((1, 0.5), (1, 0.5), pos=(-230, 0), size=(120, 120)),
                    TEX + "button_plum.png", TEX + "icon_gift.png", 80),
    ])
    counter = lambda i: node(  # noqa: E731
        "CollectItem%d" % i, rect((0.5, 0.5), (0.5, 0.5), size=(150, 130)),
        [{"type": "CollectItem", "icon": {"ref": "Icon", "component": "Image"},
          "num": {"ref": "Num", "component": "RTLText"}, "ok": {"ref": "Ok", "component": "Image"}}],
        [node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 10), size=(96, 96)),
              [image(LV + "icon/2001.png", preserveAspect=True)]),
         node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 14), size=(140, 50)),
              [text("x0", 40, BROWN, bold=True, localise=False)]),
         node("Ok", rect((1, 0), (1, 0), pos=(-24, 24), size=(56, 56)),
              [image(TEX + "toggle_on.png", preserveAspect=True)], active=False)],
        active=False)
    collect = node("CollectTarget", rect((0.5, 1), (0.5, 1), pos=(0, -260), size=(760, 150)),
                   [image(TEX + "card.png", sliced=True), dict(BELOW_MASK),
                    slide_in(".", -260, 200, 0.35),
                    {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter",
                     "childControlWidth": False, "childControlHeight": False},
                    {"type": "CollectTarget",
                     "CollectItems": [{"ref": "CollectItem%d" % i, "component": "CollectItem"}
                                      for i in range(4)],
                     "ClearTarget": "ClearTarget"}],
                   [counter(i) for i in range(4)] + [
                       node("ClearTarget", rect((0.5, 0.5), (0.5, 0.5), size=(700, 110)), [], [
                           node("Label", STRETCH, [text("消除所有方块", 50, BROWN, bold=True)])],
                            active=False)])
    board = node("ShowContent", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(960, 960)),
                 [dict(BELOW_MASK)], [
        node("GameContainer", rect((0.5, 0.5), (0.5, 0.5), size=(896, 896)),
             [{"type": "GameContainer"}])])
    # Eight places side by side: the seven of every level and the extra one, which the add-place
    # button holds until it is bought, so the button never lies on a tile.
    slots = [node("P%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(place_x(i), 0), size=(112, 122)))
             for i in range(8)]
    tray_bg = node("TrayBg", rect((0.5, 0), (0.5, 0), pos=(0, 300), size=(1010, 200)),
                   [image(LV + "tray.png", sliced=True)],
                   [node("S%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(place_x(i), 0),
                                        size=(114, 128)), [image(LV + "tray_slot.png")])
                    for i in range(8)])
    # A short burst of sparkles where each cleared tile was; it draws nothing once it has run.
    lizi = [node("Lizi%d" % i, rect((0.5, 0), (0.5, 0), pos=(0, 300), size=(160, 160)),
                 [{"type": "ParticleSystem", "duration": 0.45, "loop": False, "playOnAwake": True,
                   "count": 14, "speed": 320, "startSize": 34, "startColor": "#FFD24AFF"}],
                 active=False) for i in range(3)]
    # The sparkles keep an order of their own above the screen, which the first level's
    # tutorial raises above its mask.
    clear_fx = node("ClearFx", STRETCH, [{"type": "Canvas", "overrideSorting": True,
                                          "sortingOrder": 109}], lizi)
    finish = node("GameFinish", rect((0.5, 0), (0.5, 0), pos=(0, 300), size=(1010, 200)),
                  [dict(BELOW_MASK), {"type": "GameFinish",
                    "MatchClearLizi": ["../ClearFx/Lizi%d" % i for i in range(3)],
                    "AddPos": {"ref": "../AddPos", "component": "Image"},
                    "ADIcon": "../AddPos/ADIcon", "NumDot": "../AddPos/NumDot",
                    "num": {"ref": "../AddPos/NumDot/Num", "component": "RTLText"}}], slots)
    addpos = node("AddPos", rect((0.5, 0), (0.5, 0), pos=(place_x(7), 300), size=(112, 122)),
                  [image(LV + "ui_gq_vido.png", raycast=True, preserveAspect=True),
                   {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                    "pressedScale": 0.94}], [
        node("ADIcon", rect((0, 1), (0, 1), pos=(14, -14), size=(44, 44)),
             [image(TEX + "icon_plus.png", preserveAspect=True)]),
        node("NumDot", rect((1, 1), (1, 1), pos=(-10, -10), size=(52, 52)),
             [image(TEX + "red_dot.png")],
             [node("Num", STRETCH, [text("1", 30, WHITE, bold=True, localise=False)])],
             active=False)])
    bottom = node("BottomBg", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(1080, 220)),
                  [image(TEX + "white.png", color="#3B2A5ECC", sliced=True)],
                  [booster_button(name, pid, x) for name, pid, x in BOOSTERS])
    debug = [node("ShowDebugText%s" % s, rect((0, 1), (1, 1), pos=(0, -180 - 40 * i), size=(0, 40)),
                  [text("", 26, WHITE, localise=False, align="MiddleLeft")], active=False)
             for i, s in enumerate(["", "1", "2"])]
    return node("UILevel", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILevel",
         "LevelText": {"ref": "Top/Level/LevelText/Label", "component": "RTLText"},
         "GoldNum": {"ref": "Top/Coin/GoldNum", "component": "RTLText"},
         "ShowDebugText": {"ref": "ShowDebugText", "component": "RTLText"},
         "ShowDebugText1": {"ref": "ShowDebugText1", "component": "RTLText"},
         "ShowDebugText2": {"ref": "ShowDebugText2", "component": "RTLText"},
         "ShowContent": "ShowContent", "AdGold": "Top/AdGold", "RookieBtn": "Top/RookieBtn",
         "BottomBg": {"ref": "BottomBg", "component": "RectTransform"},
         "SetBtn": {"ref": "Top/SetBtn", "component": "Button"},
         "BuyGoldBtn": {"ref": "Top/Coin/BuyGoldBtn", "component": "Button"},
         "AdGoldBtn": {"ref": "Top/AdGold", "component": "Button"},
         "UndoBtn": {"ref": "BottomBg/UndoBtn", "component": "Button"},
         "LoupeBtn": {"ref": "BottomBg/LoupeBtn", "component": "Button"},
         "AlignBtn": {"ref": "BottomBg/AlignBtn", "component": "Button"},
         "ColorBallBtn": {"ref": "BottomBg/ColorBallBtn", "component": "Button"},
         "MainAnims": [{"ref": "Top", "component": "UIMainAnim"},
                       {"ref": "CollectTarget", "component": "UIMainAnim"}]},
    ], [node("Backdrop", STRETCH, [image("Assets/UITexture/bg/sky_garden.png")]),
        node("BoardBg", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(980, 980)),
             [image(TEX + "white.png", color="#FFFFFF40", sliced=True)]),
        top, collect, board, bottom, tray_bg, finish, addpos, clear_fx] + debug + [level_guides()])


def game_item():
    return node("GameItem", rect((0.5, 0.5), (0.5, 0.5), size=(112, 122)), [
        image(LV + "tile_base.png", raycast=True),
        {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
         "pressedScale": 1},
        {"type": "GameItem", "bg": {"ref": ".", "component": "Image"},
         "Icon": {"ref": "Icon", "component": "Image"}, "mask": "Mask",
         "Button": {"ref": ".", "component": "Button"}},
    ], [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 7), size=(88, 88)),
             [image(LV + "icon/1001.png", preserveAspect=True)]),
        node("Mask", rect((0, 0), (1, 1)), [image(LV + "tile_base.png", color="#1E143C8C")],
             active=False),
    ])


def game_layer():
    return node("GameLayer", rect((0.5, 0.5), (0.5, 0.5), size=(896, 896)),
                [{"type": "GameLayer"}])


def main():
    write("UIPrefab/UILevelTarget.prefab", level_target())
    write("UIPrefab/UILevel.prefab", level_screen())
    write("UIPrefab/level/Props10001AnimMask.prefab", hammer_effect())
    write("UIPrefab/level/PropsAnim10002.prefab", shuffle_effect())
    write("UIPrefab/level/PropsAnim10004.prefab", colour_ball_effect())
    write("UIPrefab/UINull.prefab", null_panel())
    write("UIPrefab/level/GameItem.prefab", game_item())
    write("UIPrefab/level/GameLayer.prefab", game_layer())


if __name__ == "__main__":
    main()
