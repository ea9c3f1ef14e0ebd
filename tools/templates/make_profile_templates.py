#!/usr/bin/env python3
"""Writes the profile and settings panels:

  assets/Assets/UIPrefab/UISet.prefab       the settings card: four switches, rename, language,
                                            the two sign-ins, support, privacy and terms, the team
                                            buttons, rating, the player id and the version
  assets/Assets/UIPrefab/UIName.prefab      the rename dialog: input, tip line, OK with its grey cover
  assets/Assets/UIPrefab/UIScoring.prefab   the rating pop-up
  assets/Assets/UIPrefab/UIPrivacy.prefab   the privacy consent
  assets/Assets/UIPrefab/UILanguage.prefab  the picker of the nineteen languages, two columns

Run from anywhere: python3 tools/templates/make_profile_templates.py, then make_overlays.py for
the registry (the panels are listed in tools/templates/panels/profile.json). The art comes from
tools/art/make_profile_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, STRETCH, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)
from make_fail_templates import button, card, close_button, header, panel  # noqa

PRO = "Assets/UITexture/profile/"
MUTED = "#8A6A4F"


def label_button(name, r, sprite, label, size=50, active=True, children=()):
    return button(name, r, sprite, [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), label, size)]
        + list(children), active=active)


def icon_button(name, r, sprite, icon, label, size=46):
    """A coloured button with a white icon on its left and a one-line label."""
    w = r["sizeDelta"][0]
    return button(name, r, sprite, [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(62, 4), size=(64, 64)),
             [image(icon, preserveAspect=True)]),
        shadowed("Label", rect((0, 0), (1, 1), pos=(40, 6), size=(-130, -28)), label, size),
    ])


def switch(name, y, icon, label):
    """One settings switch across the card: an icon, the label and the sliding toggle."""
    knob = node("Knob", rect((0.5, 0.5), (0.5, 0.5), pos=(-36, 0), size=(72, 72)),
                [image(PRO + "toggle_knob.png", preserveAspect=True)])
    toggle = node("Toggle", rect((1, 0.5), (1, 0.5), pos=(-96, 0), size=(152, 88)),
                  [image(PRO + "toggle_track_off.png", raycast=True),
                   {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                    "pressedScale": 0.96},
                   {"type": "SetToggleAnim", "SlideImg": {"ref": "Knob", "component": "RectTransform"},
                    "OnImg": "OnTrack", "LeftPos": -36, "RightPos": 36, "Time": 0.2,
                    "EaseVal": "OutBack"}], [
        node("OnTrack", STRETCH, [image(PRO + "toggle_track_on.png")]),
        knob,
    ])
    return node(name, rect((0.5, 1), (0.5, 1), pos=(0, y), size=(820, 112)),
                [image(TEX + "white.png", color="#F3E4CC")], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(64, 0), size=(62, 62)),
             [image(PRO + icon, color=BROWN, preserveAspect=True)]),
        node("Label", rect((0, 0), (1, 1), pos=(-30, 0), size=(-380, -16)),
             [text(label, 46, BROWN, "MiddleLeft", bold=True, wrap=False)]),
        toggle,
    ])


def small_link(name, x, label):
    return node(name, rect((0.5, 1), (0.5, 1), pos=(x, -1010), size=(270, 90)),
                [image(TEX + "white.png", color="#00000000", raycast=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.94}], [
        node("Label", STRETCH, [text(label, 36, BLUE_TEXT, bold=True, wrap=False)]),
        node("Line", rect((0.15, 0), (0.85, 0), pos=(0, 14), size=(0, 4)),
             [image(TEX + "white.png", color="#4FA3E066")]),
    ])


BLUE_TEXT = "#2F7FC0"


def settings():
    body = card((920, 1600), [
        header("设置"),
        close_button(),
        switch("Music", -170, "icon_music.png", "音乐"),
        switch("Sound", -290, "icon_sound.png", "音效"),
        switch("Hint", -410, "icon_hint.png", "提示"),
        switch("Notice", -530, "icon_notice.png", "通知"),
        icon_button("NameBtn", rect((0.5, 1), (0.5, 1), pos=(-210, -690), size=(400, 130)),
                    TEX + "button_blue.png", PRO + "icon_pen.png", "修改名字"),
        icon_button("LangBtn", rect((0.5, 1), (0.5, 1), pos=(210, -690), size=(400, 130)),
                    TEX + "button_blue.png", PRO + "icon_globe.png", "语言"),
        button("FaceBookBtn", rect((0.5, 1), (0.5, 1), pos=(-210, -840), size=(400, 130)),
               TEX + "button_plum.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), "FaceBook", 46,
                     localise=False)]),
        button("GoogleBtn", rect((0.5, 1), (0.5, 1), pos=(210, -840), size=(400, 130)),
               TEX + "button_grey.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), "Google", 46,
                     localise=False)]),
        small_link("HelpBtn", -290, "联系我们"),
        small_link("PrivacyBtn", 0, "隐私政策"),
        small_link("TermsBtn", 290, "用户协议"),
        # The team row and the rating button share a column; the rating button drops below the
        # team row once teams open (the panel moves it).
        node("Links", rect((0.5, 1), (0.5, 1), pos=(0, -850), size=(0, 0)), [], [
            node("TeamAllBtn", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -291), size=(620, 130)), [], [
                label_button("TeamBtn", STRETCH, TEX + "button_blue.png", "寻找队伍"),
                label_button("LeaveTeamBtn", STRETCH, TEX + "button_coral.png", "离开队伍",
                             active=False),
            ], active=False),
            label_button("ScoreBtn", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -291), size=(620, 130)),
                         TEX + "button_green.png", "给我们评分", 52),
        ]),
        node("IdRow", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(800, 90)), [], [
            node("UserID", rect((0, 0), (1, 1), pos=(-70, 0), size=(-140, 0)),
                 [text("ID:0", 40, BROWN, "MiddleLeft", bold=True, localise=False, wrap=False)]),
            button("CopyBtn", rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(180, 90)),
                   TEX + "button_yellow.png", [
                node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(56, 56)),
                     [image(PRO + "icon_copy.png", preserveAspect=True)])]),
        ]),
        node("VersionText", rect((0.5, 0), (0.5, 0), pos=(0, 50), size=(800, 60)),
             [text("V1.0.0", 34, MUTED, localise=False, wrap=False)]),
    ], pos=(0, -40))
    fields = {
        "UpMaskBtn": "UpMaskBtn",
        "MusicBtn": {"ref": "Card/Music/Toggle", "component": "SetToggleAnim"},
        "SoundBtn": {"ref": "Card/Sound/Toggle", "component": "SetToggleAnim"},
        "HintBtn": {"ref": "Card/Hint/Toggle", "component": "SetToggleAnim"},
        "NotBtn": {"ref": "Card/Notice/Toggle", "component": "SetToggleAnim"},
        "TeamBtn": "Card/Links/TeamAllBtn/TeamBtn",
        "LeaveTeamBtn": "Card/Links/TeamAllBtn/LeaveTeamBtn",
        "TeamAllBtn": "Card/Links/TeamAllBtn",
        "ScoreBtnRect": {"ref": "Card/Links/ScoreBtn", "component": "RectTransform"},
        "UserID": {"ref": "Card/IdRow/UserID", "component": "RTLText"},
        "VersionText": {"ref": "Card/VersionText", "component": "RTLText"},
        "FaceBookText": {"ref": "Card/FaceBookBtn/Label/Label", "component": "RTLText"},
        "Buttons": {
            "OnClickClose": "Card/CloseBtn", "OnClickMusicBtn": "Card/Music/Toggle",
            "OnClickSoundBtn": "Card/Sound/Toggle", "OnClickHintBtn": "Card/Hint/Toggle",
            "OnClickNoticeBtn": "Card/Notice/Toggle", "OnClickFacebook": "Card/FaceBookBtn",
            "OnClickGoogleBtn": "Card/GoogleBtn", "OnClickNameBtn": "Card/NameBtn",
            "OnClickLangBtn": "Card/LangBtn", "OnClickTeam": "Card/Links/TeamAllBtn/TeamBtn",
            "OnClickLeaveTeam": "Card/Links/TeamAllBtn/LeaveTeamBtn",
            "OnClickHelpBtn": "Card/HelpBtn", "OnClickScoreBtn": "Card/Links/ScoreBtn",
            "OnClickUserTerms": "Card/TermsBtn", "OnClickPrivacy": "Card/PrivacyBtn",
            "OnClickCopyBtn": "Card/IdRow/CopyBtn",
        },
    }
    return panel("UISet", fields, body)


def rename():
    field = node("NameText", rect((0.5, 1), (0.5, 1), pos=(0, -300), size=(700, 130)),
                 [image(PRO + "input_field.png", sliced=True, raycast=True),
                  {"type": "InputField", "textComponent": {"ref": "Text", "component": "RTLText"},
                   "placeholder": "Placeholder", "characterLimit": 24}], [
        node("Placeholder", rect((0, 0), (1, 1), size=(-60, -20)),
             [text("输入名字", 48, "#B8A48E", wrap=False)]),
        node("Text", rect((0, 0), (1, 1), size=(-60, -20)),
             [text("", 52, "#658191", bold=True, localise=False, wrap=False)]),
    ])
    ok_rect = rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(520, 140))
    ok = label_button("SureBtn", ok_rect, TEX + "button_green.png", "确定", 58)
    # A sibling over the button, not a child: a tap on a child would still reach the button.
    gray = node("SureBtnGray", ok_rect, [image(TEX + "button_grey.png", sliced=True, raycast=True)], [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), "确定", 58)])
    body = card((860, 760), [
        header("修改名字"),
        close_button(),
        field,
        node("TipsText", rect((0.5, 1), (0.5, 1), pos=(0, -430), size=(760, 90)),
             [text("请输入新名字", 42, "#C0563F", bold=True, wrap=False)]),
        ok,
        gray,
    ])
    fields = {
        "UpMaskBtn": "UpMaskBtn",
        "NameText": {"ref": "Card/NameText", "component": "InputField"},
        "TipsText": {"ref": "Card/TipsText", "component": "RTLText"},
        "ShowText": {"ref": "Card/NameText/Text", "component": "RTLText"},
        "SureBtnGray": "Card/SureBtnGray",
        "Buttons": {"OnClickSure": "Card/SureBtn", "OnClickClose": "Card/CloseBtn"},
    }
    return panel("UIName", fields, body)


def scoring():
    stars = [node("Star%d" % i, rect((0.5, 1), (0.5, 1), pos=(-220 + 110 * i, -290), size=(100, 100)),
                  [image(TEX + "icon_star.png", preserveAspect=True)]) for i in range(5)]
    body = card((860, 860), [
        header("给我们评分"),
        close_button(),
        *stars,
        node("Title", rect((0.5, 1), (0.5, 1), pos=(0, -410), size=(760, 90)),
             [text("喜欢我们的游戏吗？", 52, BROWN, bold=True, wrap=False)]),
        node("Body", rect((0.5, 1), (0.5, 1), pos=(0, -520), size=(740, 130)),
             [text("你的评分能帮助我们把游戏做得更好！", 42, BROWN, wrap=True)]),
        label_button("NormalBtn", rect((0.5, 0), (0.5, 0), pos=(-190, 110), size=(340, 130)),
                     TEX + "button_blue.png", "一般"),
        label_button("GreatBtn", rect((0.5, 0), (0.5, 0), pos=(190, 110), size=(340, 130)),
                     TEX + "button_green.png", "很棒"),
    ])
    fields = {"PopUp": "Card", "UpMaskBtn": "UpMaskBtn",
              "Buttons": {"OnClickClose": "Card/CloseBtn", "OnClickNormalBtn": "Card/NormalBtn",
                          "OnClickGreatBtn": "Card/GreatBtn"}}
    return panel("UIScoring", fields, body)


def privacy():
    body = card((860, 900), [
        header("隐私政策"),
        node("Body", rect((0.5, 1), (0.5, 1), pos=(0, -360), size=(740, 360)),
             [text("我们会保存你的游戏进度和设置，并用它们改进游戏和广告。点击同意即表示你接受我们的隐私政策。",
                   42, BROWN, wrap=True)]),
        small_link("PrivacyBtn", 0, "隐私政策"),
        label_button("AgreeBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(520, 140)),
                     TEX + "button_green.png", "同意", 58),
    ])
    body["children"][2]["rect"]["anchoredPosition"] = [0, -600]
    fields = {"UpMaskBtn": "UpMaskBtn",
              "Buttons": {"OnClickPrivacyBtn": "Card/PrivacyBtn", "OnClickAgree": "Card/AgreeBtn"}}
    return panel("UIPrivacy", fields, body)


def language():
    item = node("Item", rect((0, 1), (0, 1), size=(380, 110)),
                [image(TEX + "white.png", color="#F3E4CC", raycast=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.95}], [
        node("language", rect((0, 0), (1, 1), pos=(-20, 0), size=(-120, -10)),
             [text("English", 44, BROWN, "MiddleLeft", bold=True, localise=False, wrap=False)]),
        node("GetImg", rect((1, 0.5), (1, 0.5), pos=(-54, 0), size=(64, 64)),
             [image(PRO + "icon_check.png", color="#5CB85C", preserveAspect=True)], active=False),
    ], active=False)
    grid = node("Grid", rect((0.5, 1), (0.5, 1), pos=(0, -170), size=(790, 1130), pivot=(0.5, 1)),
                [{"type": "GridLayoutGroup", "cellSize": [385, 104], "spacing2": [20, 8],
                  "constraint": "FixedColumnCount", "constraintCount": 2,
                  "childAlignment": "UpperCenter"}])
    body = card((880, 1400), [
        header("选择语言"),
        close_button(),
        grid,
        item,
    ], pos=(0, -20))
    fields = {"UpMaskBtn": "UpMaskBtn", "Grid": "Card/Grid", "Item": "Card/Item",
              "Buttons": {"OnClickClose": "Card/CloseBtn"}}
    return panel("UILanguage", fields, body)


def main():
    write("UIPrefab/UISet.prefab", settings())
    write("UIPrefab/UIName.prefab", rename())
    write("UIPrefab/UIScoring.prefab", scoring())
    write("UIPrefab/UIPrivacy.prefab", privacy())
    write("UIPrefab/UILanguage.prefab", language())
    print("wrote UISet, UIName, UIScoring, UIPrivacy, UILanguage")


if __name__ == "__main__":
    main()
