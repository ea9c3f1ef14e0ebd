#!/usr/bin/env python3
"""Writes the templates of the king levels and the activity reward panel:

  assets/Assets/UIPrefab/UILevelKing.prefab       the king screen: king, bomb and fuse, countdown,
                                                  the board and the tray
  assets/Assets/UIPrefab/UILevelKingExit.prefab   quit the king level?
  assets/Assets/UIPrefab/UILevelKingFail.prefab   the bomb went off: free retry or home
  assets/Assets/UIPrefab/UISaveKing.prefab        the entry panel with today's tries
  assets/Assets/UIPrefab/UIActivityReward.prefab  the general event reward panel

The skeletal animations are the engine's stand-ins: named animations with their lengths. The
fuse animation lasts 6.6 s; the king screen plays it at a speed that spans the whole fuse.

Run from anywhere: python3 tools/templates/make_king_templates.py, then make_overlays.py for the
registry (the panels are listed in tools/templates/panels/king.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fail_templates import button, card, close_button, header, panel  # noqa: E402
from make_level_screens import slide_in  # noqa: E402
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa: E402
                                  shadowed, text, write)

LV = "Assets/UITexture/level/"
KING = "Assets/UITexture/king/"
FUSE_SECONDS = 6.6


def skeleton(name, r, sprite, anims, active=True):
    return node(name, r, [{"type": "SkeletonGraphic", "sprite": KING + sprite, "color": WHITE,
                           "preserveAspect": True, "raycastTarget": False,
                           "animations": [{"name": n, "duration": d} for n, d in anims]}],
                active=active)


def ref(path, component):
    return {"ref": path, "component": component}


def king_bar():
    # The king on the left, the bomb beside him and the fuse running right to the flame.
    # The rope starts under the bomb's cap; the flame and its glow ride its burning end.
    fuse = node("Fuse", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(1040, 120)), [], [
        node("FuseRope", rect((0.5, 0.5), (0.5, 0.5), pos=(-45, 0), size=(480, 36),
                              pivot=(0, 0.5)),
             [image(KING + "fuse.png", imageType="Filled", fillMethod="Horizontal",
                    fillOrigin=0, fillAmount=1)]),
        skeleton("FireAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(435, 4), size=(150, 150)),
                 "fire.png", [("fire", 0.6)]),
        skeleton("FlameAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(435, 22), size=(72, 96)),
                 "flame.png", [("fire", 0.4)]),
    ])
    bomb = node("BoomRect", rect((0.5, 0.5), (0.5, 0.5), pos=(-90, 20), size=(230, 230)), [], [
        skeleton("BoomAnim", STRETCH, "bomb.png", [("animation", FUSE_SECONDS)]),
        node("BombAnim", rect((0.5, 0.5), (0.5, 0.5), size=(460, 460)),
             [image(KING + "boom.png", preserveAspect=True),
              {"type": "ParticleSystem", "duration": 0.8, "loop": False, "playOnAwake": True,
               "count": 24, "speed": 520, "startSize": 34, "startColor": "#FFB347FF"}],
             active=False),
    ])
    kings = [
        skeleton("NormalAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(-360, 30), size=(260, 260)),
                 "king_idle.png", [("idle", 1.2)]),
        skeleton("SuccessAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(-360, 30), size=(260, 260)),
                 "king_win.png", [("win", 1.5)], active=False),
        skeleton("FailAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(-360, 30), size=(260, 260)),
                 "king_lose.png", [("lose", 1.0)], active=False),
    ]
    bar = node("TimeBar", rect((0.5, 0), (0.5, 0), pos=(0, 70), size=(1000, 96)),
               [image(TEX + "bar_bg.png", sliced=True)], [
        node("ProRectImg", rect((0, 0.5), (0, 0.5), size=(1000, 96), pivot=(0, 0.5)),
             [image(TEX + "bar_fill_yellow.png", sliced=True)]),
        shadowed("CountDown", STRETCH, "剩余时间:90s", 50, localise=False),
    ])
    return node("KingBar", rect((0.5, 1), (0.5, 1), pos=(0, -420), size=(1040, 460)),
                [image(TEX + "white.png", color="#3B2A5E99", sliced=True),
                 slide_in(".", -420, 300, 0.35)],
                kings + [fuse, bomb, bar])


def level_king():
    top = node("Top", rect((0, 1), (1, 1), pos=(0, -110), size=(0, 140)),
               [slide_in(".", -110, 240)], [
        node("Title", rect((0.5, 0.5), (0.5, 0.5), size=(560, 110)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Label", rect((0, 0), (1, 1), size=(-40, -16)), "拯救国王", 58)]),
        node("SetBtn", rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(120, 120)),
             [image(TEX + "button_blue.png", sliced=True, raycast=True),
              {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
               "pressedScale": 0.94}],
             [node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(80, 80)),
                   [image(TEX + "icon_settings.png", preserveAspect=True)])]),
    ])
    board = node("ShowContent", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -150), size=(960, 960)), [], [
        node("GameKingContainer", rect((0.5, 0.5), (0.5, 0.5), size=(896, 896)),
             [{"type": "GameKingContainer"}])])
    board["rect"]["scale"] = [0.92, 0.92, 1]
    slots = [node("P%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(-434 + 124 * i, 0),
                                  size=(112, 122))) for i in range(8)]
    tray_bg = node("TrayBg", rect((0.5, 0), (0.5, 0), pos=(0, 170), size=(1010, 200)),
                   [image(LV + "tray.png", sliced=True)],
                   [node("S%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(-372 + 124 * i, 0),
                                        size=(118, 130)), [image(LV + "tray_slot.png")])
                    for i in range(7)])
    tray = node("Tray", rect((0.5, 0), (0.5, 0), pos=(62, 170), size=(1010, 200)), [], slots)
    lizi = [node("Lizi%d" % i, rect((0.5, 0), (0.5, 0), pos=(0, 170), size=(160, 160)),
                 [image(TEX + "icon_star.png", preserveAspect=True)], active=False)
            for i in range(3)]
    bar = "KingBar/"
    return node("UILevelKing", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILevelKing",
         "MainAnims": [ref("Top", "UIMainAnim"), ref("KingBar", "UIMainAnim")],
         "ShowContent": "ShowContent",
         "CountDownText": ref(bar + "TimeBar/CountDown/Label", "RTLText"),
         "ProRectImg": ref(bar + "TimeBar/ProRectImg", "RectTransform"),
         "BoomAnim": ref(bar + "BoomRect/BoomAnim", "SkeletonGraphic"),
         "NormalAnim": ref(bar + "NormalAnim", "SkeletonGraphic"),
         "SuccessAnim": ref(bar + "SuccessAnim", "SkeletonGraphic"),
         "FailAnim": ref(bar + "FailAnim", "SkeletonGraphic"),
         "FireAnim": ref(bar + "Fuse/FireAnim", "SkeletonGraphic"),
         "FlameAnim": ref(bar + "Fuse/FlameAnim", "SkeletonGraphic"),
         "BombAnim": bar + "BoomRect/BombAnim",
         "BoomRect": ref(bar + "BoomRect", "RectTransform"),
         "FuseRope": ref(bar + "Fuse/FuseRope", "RectTransform"),
         "SetBtn": ref("Top/SetBtn", "Button"),
         "Tray": "Tray",
         "MatchClearLizi": ["Lizi%d" % i for i in range(3)]},
    ], [node("Backdrop", STRETCH, [image("Assets/UITexture/bg/sky_garden.png")]),
        node("BoardBg", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -170), size=(940, 900)),
             [image(TEX + "white.png", color="#FFFFFF40", sliced=True)]),
        top, king_bar(), board, tray_bg, tray] + lizi)


def label_button(name, r, sprite, label):
    return button(name, r, sprite, [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), label, 60)])


def picture(sprite, pos, size=(260, 260)):
    return node("Picture", rect((0.5, 1), (0.5, 1), pos=pos, size=size),
                [image(KING + sprite, preserveAspect=True)])


def body_text(value, y, name="ShowText"):
    return node(name, rect((0.5, 1), (0.5, 1), pos=(0, y), size=(760, 150)),
                [text(value, 46, BROWN, bold=True, wrap=True)])


def king_exit():
    body = card((880, 1000), [
        header("退出挑战"),
        picture("king_idle.png", (0, -300)),
        body_text("现在退出，本次挑战机会不会返还", -520),
        label_button("CloseBtn", rect((0.5, 0), (0.5, 0), pos=(0, 250), size=(620, 150)),
                     TEX + "button_green.png", "继续游戏"),
        label_button("ExitBtn", rect((0.5, 0), (0.5, 0), pos=(0, 80), size=(620, 150)),
                     TEX + "button_coral.png", "退出"),
    ])
    return panel("UILevelKingExit", {"PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
                                     "CloseBtn": ref("Card/CloseBtn", "Button"),
                                     "ExitBtn": ref("Card/ExitBtn", "Button")}, body)


def king_fail():
    body = card((880, 1040), [
        header("挑战失败"),
        picture("king_lose.png", (0, -320), (320, 320)),
        body_text("炸弹爆炸了！", -580),
        label_button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 260), size=(620, 150)),
                     TEX + "button_green.png", "免费重试"),
        label_button("CloseBtn", rect((0.5, 0), (0.5, 0), pos=(0, 90), size=(620, 150)),
                     TEX + "button_coral.png", "返回主页"),
    ])
    return panel("UILevelKingFail", {"PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
                                     "StartBtn": ref("Card/StartBtn", "Button"),
                                     "CloseBtn": ref("Card/CloseBtn", "Button")}, body)


def save_king():
    tries = node("Tries", rect((0.5, 0), (0.5, 0), pos=(0, 290), size=(620, 100)),
                 [image(TEX + "white.png", color="#F3E3C8", sliced=True)], [
        node("Label", rect((0, 0), (0.62, 1), size=(-20, 0)),
             [text("今日次数", 46, BROWN, bold=True, wrap=False)]),
        node("ShowText", rect((0.62, 0), (1, 1), size=(-20, 0)),
             [text("3/3", 56, "#E0661F", bold=True, localise=False)]),
    ])
    body = card((880, 1180), [
        header("拯救国王"),
        picture("king_idle.png", (-110, -270)),
        node("Bomb", rect((0.5, 1), (0.5, 1), pos=(150, -300), size=(200, 200)),
             [image(KING + "bomb.png", preserveAspect=True)], [
            node("Flame", rect((1, 1), (1, 1), pos=(-24, -8), size=(60, 80)),
                 [image(KING + "flame.png", preserveAspect=True)])]),
        body_text("在炸弹爆炸前清空棋盘！每消除一组方块，时间增加3秒。", -530, "DescribeText"),
        tries,
        label_button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(560, 160)),
                     TEX + "button_green.png", "开始"),
        close_button(),
    ])
    return panel("UISaveKing", {"PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
                                "ShowText": ref("Card/Tries/ShowText", "RTLText"),
                                "DescribeText": ref("Card/DescribeText", "RTLText"),
                                "BtnText": ref("Card/StartBtn/Label/Label", "RTLText"),
                                "StartBtn": ref("Card/StartBtn", "Button"),
                                "CloseBtn": ref("Card/CloseBtn", "Button")}, body)


def activity_reward():
    body = card((880, 900), [
        header("活动奖励"),
        node("Gift", rect((0.5, 1), (0.5, 1), pos=(0, -330), size=(280, 280)),
             [image(TEX + "icon_gift.png", preserveAspect=True)]),
        label_button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(560, 160)),
                     TEX + "button_green.png", "领取"),
    ])
    return panel("UIActivityReward", {"PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
                                      "StartBtn": ref("Card/StartBtn", "Button")}, body)


def main():
    write("UIPrefab/UILevelKing.prefab", level_king())
    write("UIPrefab/UILevelKingExit.prefab", king_exit())
    write("UIPrefab/UILevelKingFail.prefab", king_fail())
    write("UIPrefab/UISaveKing.prefab", save_king())
    write("UIPrefab/UIActivityReward.prefab", activity_reward())


if __name__ == "__main__":
    main()
