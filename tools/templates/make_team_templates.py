#!/usr/bin/env python3
"""Writes the team page and the team panels:

  the node "TeamPage" of the main screen (page 3; make_home_templates.py places it): the header
      and the seven views that replace one another: the locked notice, the recommended teams,
      the creation form, the search, the chat with its energy requests, the member view and the
      connecting spinner
  assets/Assets/UIPrefab/UITeamInfo.prefab   a team's details and members, join / leave / edit
  assets/Assets/UIPrefab/UITeamEdit.prefab   the leader's edit of the team
  assets/Assets/UIPrefab/UIUnionLogo.prefab  the logo picker: eight logos in two rows

Run from anywhere: python3 tools/templates/make_team_templates.py (and make_home_templates.py for
the page), then make_overlays.py for the registry (the panels are listed in
tools/templates/panels/teams.json). The art comes from tools/art/make_team_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect, shadowed,  # noqa
                                  text, write)
from make_fail_templates import button, card, close_button, header, panel  # noqa: E402

TEAM = "Assets/UITexture/team/"
PRO = "Assets/UITexture/profile/"
LOGO1 = "Assets/UITexture/TeamsIcon/ui_team_1.png"
MUTED = "#8A6A4F"
NAVY = "#2D4350"
# The page's views sit between the header and the tab bar.
VIEW_TOP = 320
VIEW_BOTTOM = 290


def label_button(name, r, sprite, label, size=50, active=True):
    return button(name, r, sprite, [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), label, size)],
        active=active)


def live_label(name, r, value, size, localise=True):
    """A button label the game rewrites: one text, so no shadow copy is left behind."""
    return node(name, r, [text(value, size, WHITE, "MiddleCenter", True, localise=localise, wrap=False)])


def plain(value, size, color=BROWN, align="MiddleLeft", bold=False, **extra):
    """Text the game fills from data (names, messages, numbers): never localised, never markup."""
    return text(value, size, color, align, bold, localise=False, richText=False, **extra)


def spinner(name="CircleCom", pos=(0, 0), active=False):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=(140, 140)),
                [image(TEX + "spinner.png"), {"type": "CircleAnim"}], active=active)


def notice(name, message, active=False):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=(0, 0), size=(800, 200)),
                [image(TEX + "card.png", sliced=True)], [
        node("Text", rect((0, 0), (1, 1), size=(-60, -40)), [text(message, 46, MUTED, wrap=True)])],
        active=active)


def input_box(name, r, prompt, limit, multi=False, size=46):
    align = "UpperLeft" if multi else "MiddleLeft"
    return node(name, r, [image(PRO + "input_field.png", sliced=True, raycast=True),
                          {"type": "InputField", "textComponent": {"ref": "Text", "component": "RTLText"},
                           "placeholder": "Placeholder", "characterLimit": limit, "multiLine": multi}], [
        node("Placeholder", rect((0, 0), (1, 1), size=(-60, -30)),
             [text(prompt, size, "#B8A48E", align, wrap=multi)]),
        node("Text", rect((0, 0), (1, 1), size=(-60, -30)),
             [plain("", size, NAVY, align, wrap=multi, bestFit=False)]),
    ])


def scroll_list(name, r, spacing, page=True, layout=True):
    grid_rect = rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1))
    if not layout:  # the view places (and recycles) its rows itself
        return node(name, r, [{"type": "RectMask2D"}, image(TEX + "white.png", color="#FFFFFF00", raycast=True),
                              {"type": "CustomScrollRect", "content": "Grid", "horizontal": False,
                               "movementType": "Elastic"}], [node("Grid", grid_rect)])
    return node(name, r, [{"type": "RectMask2D"}, image(TEX + "white.png", color="#FFFFFF00", raycast=True),
                          # A sideways swipe on a page's list still turns the pages.
                          {"type": "CustomScrollRect" if page else "ScrollRect", "content": "Grid",
                           "horizontal": False, "movementType": "Elastic"}], [
        node("Grid", grid_rect,
             [{"type": "VerticalLayoutGroup", "spacing": spacing,
               "padding": [0, 0, 16, 16],
               "childAlignment": "UpperCenter", "childControlWidth": False,
               "childControlHeight": False, "childForceExpandWidth": False,
               "childForceExpandHeight": False},
              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])])


def view_rect():
    return rect((0, 0), (1, 1), pos=(0, (VIEW_BOTTOM - VIEW_TOP) / 2), size=(0, -(VIEW_TOP + VIEW_BOTTOM)))


def group_view(name, comp, children, index):
    # Hidden and out of the way of taps and swipes until the view opens.
    return node(name, view_rect(), [{"type": "CanvasGroup", "alpha": 0, "interactable": False,
                                      "blocksRaycasts": False},
                                    dict({"type": name, "UnionIndex": index,
                                          "ThisCanvasGroup": {"ref": ".", "component": "CanvasGroup"}}, **comp)],
                children)


def active_view(name, comp, children, index):
    return node(name, view_rect(), [dict({"type": name, "UnionIndex": index}, **comp)], children)


def stat(name, icon, x):
    return node(name, rect((0, 0.5), (0, 0.5), pos=(x, -50), size=(190, 64)), [], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(30, 0), size=(56, 56)), [image(TEX + icon, preserveAspect=True)]),
        node("Num", rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)), [plain("0", 40, BROWN, bold=True)]),
    ])


def team_row(join_label):
    """One team in a list: logo, name, members, helps and the join button."""
    return node("Item", rect((0.5, 1), (0.5, 1), size=(940, 210)), [image(TEX + "card.png", sliced=True)], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(110, 0), size=(150, 150)), [image(LOGO1, preserveAspect=True)]),
        node("NameText", rect((0, 0.5), (0, 0.5), pos=(430, 36), size=(420, 70)),
             [plain("", 50, BROWN, bold=True, wrap=False)]),
        stat("People", "icon_team.png", 210 + 95),
        stat("Physical", "icon_energy.png", 420 + 95),
        button("JoinBtn", rect((1, 0.5), (1, 0.5), pos=(-130, 0), size=(220, 120)), TEX + "button_green.png", [
            live_label("ShowText", rect((0, 0), (1, 1), pos=(0, 6), size=(-30, -28)), join_label, 48)]),
    ], active=False)


# --- the views -------------------------------------------------------------------------------------

def unlock_view():
    return active_view("UnionUnlock", {"UnlockDesText": {"ref": "Card/Text", "component": "RTLText"}}, [
        node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(880, 700)), [image(TEX + "card.png", sliced=True)], [
            node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -200), size=(220, 220)),
                 [image(TEX + "icon_lock.png", preserveAspect=True)]),
            node("Text", rect((0, 0.5), (1, 0.5), pos=(0, -80), size=(-120, 120)),
                 [text("关卡 32 解锁公会", 60, BROWN, bold=True, localise=False)]),
            node("Body", rect((0, 0.5), (1, 0.5), pos=(0, -210), size=(-140, 130)),
                 [text("和队友一起聊天、互送体力。", 44, MUTED, wrap=True)]),
        ]),
    ], 0)


def add_view():
    return group_view("UnionAdd", {
        "Grid": {"ref": "List/Grid", "component": "RectTransform"}, "Item": "Item",
        "CircleCom": "CircleCom", "Connection": "Connection", "CreateBtn": "CreateBtn",
        "FoundBtn": "FoundBtn", "scrollView": "List",
        "Buttons": {"CreateTeam": "CreateBtn", "FoundTeam": "FoundBtn"}}, [
        node("Title", rect((0, 1), (1, 1), pos=(0, -40), size=(-120, 80)), [text("推荐公会", 54, BROWN, bold=True)]),
        scroll_list("List", rect((0, 0), (1, 1), pos=(0, 70), size=(0, -220)), 20),
        team_row("加入"),
        label_button("CreateBtn", rect((0.5, 0), (0.5, 0), pos=(-230, 20), size=(420, 140)),
                     TEX + "button_green.png", "创建公会", 52),
        label_button("FoundBtn", rect((0.5, 0), (0.5, 0), pos=(230, 20), size=(420, 140)),
                     TEX + "button_blue.png", "搜索公会", 52),
        spinner(),
        notice("Connection", "网络未连接，请稍后再试"),
    ], 1)


def switch_row(name, y, label, children):
    return node(name, rect((0.5, 1), (0.5, 1), pos=(0, y), size=(820, 120)), [], [
        node("Label", rect((0, 0.5), (0, 0.5), pos=(170, 0), size=(340, 100)),
             [text(label, 46, BROWN, "MiddleLeft", bold=True)]),
    ] + children)


def renamed(n, name):
    n["name"] = name
    return n


def form_children(title, save_label, create=False):
    # The page's parts are always in the tree: their names stay clear of the panels' own.
    kids = [
        header(title),
        renamed(close_button(), "CreateCloseBtn") if create else close_button(),
        node("LogoIcon", rect((0.5, 1), (0.5, 1), pos=(-270, -300), size=(200, 200)), [image(LOGO1, preserveAspect=True)]),
        label_button("LogoBtn", rect((0.5, 1), (0.5, 1), pos=(-270, -440), size=(220, 90)),
                     TEX + "button_blue.png", "更换", 40),
        input_box("EditName", rect((0.5, 1), (0.5, 1), pos=(110, -250), size=(520, 120)), "输入公会名称...", 24),
        input_box("EditIntroduce", rect((0.5, 1), (0.5, 1), pos=(110, -420), size=(520, 190)), "输入公会描述...",
                  200, multi=True, size=40),
        switch_row("Recruit", -600, "招募", [
            button("RecruitBtn", rect((1, 0.5), (1, 0.5), pos=(-150, 0), size=(260, 110)), TEX + "button_yellow.png",
                   [live_label("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-36, -28)), "开启", 46)])]),
        switch_row("Grade", -740, "等级限制", [
            label_button("SubBtn", rect((1, 0.5), (1, 0.5), pos=(-330, 0), size=(110, 110)),
                         TEX + "button_coral.png", "-", 60),
            node("GradeText", rect((1, 0.5), (1, 0.5), pos=(-200, 0), size=(140, 100)),
                 [plain("10", 56, BROWN, "MiddleCenter", bold=True)]),
            label_button("AddBtn", rect((1, 0.5), (1, 0.5), pos=(-70, 0), size=(110, 110)),
                         TEX + "button_green.png", "+", 60),
        ]),
    ]
    if create:
        kids.append(button("SaveBtn", rect((0.5, 0), (0.5, 0), pos=(0, 100), size=(560, 150)), TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (0.55, 1), pos=(20, 6), size=(-20, -28)), save_label, 52),
            node("Coin", rect((0.55, 0.5), (0.55, 0.5), pos=(10, 4), size=(70, 70)), [image(TEX + "icon_coin.png", preserveAspect=True)]),
            live_label("CreateText", rect((0.55, 0), (1, 1), pos=(40, 6), size=(-110, -28)), "500", 52, localise=False),
        ]))
    else:
        kids.append(label_button("SaveBtn", rect((0.5, 0), (0.5, 0), pos=(0, 100), size=(520, 150)),
                                 TEX + "button_green.png", save_label, 56))
    return kids


FORM_FIELDS = {
    "RecruitText": {"ref": "Card/Recruit/RecruitBtn/Label", "component": "RTLText"},
    "GradeText": {"ref": "Card/Grade/GradeText", "component": "RTLText"},
    "EditName": {"ref": "Card/EditName", "component": "InputField"},
    "EditIntroduce": {"ref": "Card/EditIntroduce", "component": "InputField"},
    "LogoIcon": {"ref": "Card/LogoIcon", "component": "Image"},
}


def form_buttons(save, close="Card/CloseBtn"):
    return {"OnClickChangeLogo": "Card/LogoBtn", "OnClickRecruitState": "Card/Recruit/RecruitBtn",
            "OnClickGradeSub": "Card/Grade/SubBtn", "OnClickGradeAdd": "Card/Grade/AddBtn",
            save: "Card/SaveBtn", "OnClickClose": close}


def create_view():
    fields = dict(FORM_FIELDS, CreateText={"ref": "Card/SaveBtn/CreateText", "component": "RTLText"},
                  Buttons=form_buttons("OnClickCreate", "Card/CreateCloseBtn"))
    return active_view("UnionCreate", fields, [
        card((940, 1240), form_children("创建公会", "创建", create=True), pos=(0, 0))], 2)


def found_view():
    return group_view("UnionFound", {
        "Grid": {"ref": "List/Grid", "component": "RectTransform"}, "Item": "Item",
        "FindInput": {"ref": "Search/FindInput", "component": "InputField"},
        "CircleCom": "CircleCom", "Connection": "Connection",
        "Buttons": {"OnClickFind": "Search/FindBtn", "OnClickClose": "Search/FindCloseBtn"}}, [
        node("Search", rect((0, 1), (1, 1), pos=(0, -80), size=(0, 150)), [], [
            input_box("FindInput", rect((0, 0.5), (0, 0.5), pos=(330, 0), size=(560, 120)), "公会ID或名称", 24),
            label_button("FindBtn", rect((1, 0.5), (1, 0.5), pos=(-300, 0), size=(220, 120)),
                         TEX + "button_blue.png", "搜索", 48),
            node("FindCloseBtn", rect((1, 0.5), (1, 0.5), pos=(-100, 0), size=(110, 110)),
                 [image(TEX + "close.png", raycast=True, preserveAspect=True),
                  {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.9}]),
        ]),
        scroll_list("List", rect((0, 0), (1, 1), pos=(0, -90), size=(0, -180)), 20),
        team_row("加入"),
        spinner(),
        notice("Connection", "网络未连接，请稍后再试"),
    ], 3)


def chat_entry(name, right):
    """A message: the name and time over a bubble; the player's own on the right."""
    side = 1 if right else 0
    bubble = TEAM + ("bubble_right.png" if right else "bubble_left.png")
    align = "MiddleRight" if right else "MiddleLeft"
    name_x = -60 if right else 60
    return node(name, rect((0.5, 1), (0.5, 1), size=(1000, 256), pivot=(0.5, 1)), [], [
        node("Name", rect((side, 1), (side, 1), pos=(name_x, -10), size=(520, 50), pivot=(side, 1)),
             [plain("", 36, MUTED, align, bold=True, wrap=False)]),
        node("Time", rect((1 - side, 1), (1 - side, 1), pos=(-name_x * 3.2, -10), size=(260, 50), pivot=(1 - side, 1)),
             [plain("", 32, "#B19A80", "MiddleRight" if not right else "MiddleLeft", wrap=False)]),
        node("Bubble", rect((side, 0), (side, 1), pos=(name_x / 2, 16), size=(780, -86), pivot=(side, 0)),
             [image(bubble, sliced=True)], [
            node("Content", rect((0, 0), (1, 1), size=(-64, -40)),
                 [plain("", 38, BROWN, "UpperLeft", wrap=True, bestFit=False)]),
        ]),
    ], active=False)


def tips_entry():
    return node("TipsItem", rect((0.5, 1), (0.5, 1), size=(1000, 110), pivot=(0.5, 1)), [], [
        node("Pill", rect((0.5, 0.5), (0.5, 0.5), size=(760, 76)), [image(TEX + "tips_bg.png", color="#6B442399", sliced=True)], [
            node("Content", rect((0, 0), (1, 1), size=(-40, 0)), [plain("", 34, WHITE, "MiddleCenter", wrap=False)]),
        ]),
    ], active=False)


def request_entry(name, right):
    """An energy request: progress of the helps and the help button."""
    side = 1 if right else 0
    bubble = TEAM + ("bubble_right.png" if right else "bubble_left.png")
    name_x = -60 if right else 60
    return node(name, rect((0.5, 1), (0.5, 1), size=(1000, 330), pivot=(0.5, 1)), [], [
        node("Name", rect((side, 1), (side, 1), pos=(name_x, -10), size=(520, 50), pivot=(side, 1)),
             [plain("", 36, MUTED, "MiddleRight" if right else "MiddleLeft", bold=True, wrap=False)]),
        node("Bubble", rect((side, 0), (side, 1), pos=(name_x / 2, 16), size=(780, -86), pivot=(side, 0)),
             [image(bubble, sliced=True)], [
            node("Icon", rect((0, 1), (0, 1), pos=(70, -60), size=(76, 76)), [image(TEX + "icon_energy.png", preserveAspect=True)]),
            node("Title", rect((0, 1), (0, 1), pos=(330, -60), size=(420, 70)), [text("请求体力", 44, BROWN, "MiddleLeft", bold=True)]),
            node("ProBg", rect((0, 0), (0, 0), pos=(40 + 294, 70), size=(588, 44)), [image(TEX + "bar_bg.png", sliced=True)], [
                node("ProImg", rect((0, 0), (0, 1), size=(0, 0), pivot=(0, 0.5)), [image(TEX + "bar_fill.png", sliced=True)]),
                node("ProText", STRETCH, [plain("0/5", 34, WHITE, "MiddleCenter", bold=True)]),
            ]),
            button("HelpBtn", rect((1, 0.5), (1, 0.5), pos=(-95, -10), size=(160, 100)), TEX + "button_green.png", [
                live_label("HelpText", rect((0, 0), (1, 1), pos=(0, 5), size=(-20, -24)), "帮助", 40, localise=False)]),
        ]),
    ], active=False)


def chat_view():
    send_bar = node("Bottom", rect((0, 0), (1, 0), pos=(0, 80), size=(0, 150)), [], [
        input_box("MsgInput", rect((0, 0.5), (0, 0.5), pos=(380, 0), size=(680, 120)), "输入消息...", 120),
        button("PhyBtn", rect((1, 0.5), (1, 0.5), pos=(-170, 0), size=(280, 120)), TEX + "button_yellow.png", [
            node("Icon", rect((0, 0.5), (0, 0.5), pos=(56, 4), size=(72, 72)), [image(TEX + "icon_energy.png", preserveAspect=True)]),
            shadowed("Label", rect((0, 0), (1, 1), pos=(40, 6), size=(-100, -28)), "求助", 46),
            node("EnergyTime", STRETCH, [{"type": "UnionEnergyTime", "GrayImg": "GrayImg",
                                          "TimeText": {"ref": "GrayImg/EnergyTimeText", "component": "RTLText"}}], [
                node("GrayImg", STRETCH, [image(TEX + "button_grey.png", sliced=True, raycast=True)], [
                    node("EnergyTimeText", rect((0, 0), (1, 1), pos=(0, 4), size=(-20, -24)),
                         [plain("", 44, WHITE, "MiddleCenter", bold=True)]),
                ], active=False),
            ]),
        ]),
    ])
    head = node("UnionInfo", rect((0, 1), (1, 1), pos=(0, -70), size=(-80, 130)), [image(TEX + "card.png", sliced=True)], [
        node("Logo", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(104, 104)), [image(LOGO1, preserveAspect=True)]),
        node("Name", rect((0, 0), (1, 1), pos=(-20, 0), size=(-400, 0)), [plain("", 50, BROWN, bold=True, wrap=False)]),
        label_button("InfoBtn", rect((1, 0.5), (1, 0.5), pos=(-120, 0), size=(200, 96)), TEX + "button_blue.png", "详情", 42),
    ])
    return group_view("UnionMassage", {
        "Grid": {"ref": "Chat/Grid", "component": "RectTransform"},
        "scroll": {"ref": "Chat", "component": "CustomScrollRect"},
        "InfoItemLeft": "InfoItemLeft", "InfoItemRight": "InfoItemRight", "TipsItem": "TipsItem",
        "PhyItemLeft": "PhyItemLeft", "PhyItemRight": "PhyItemRight",
        "MsgInput": {"ref": "Bottom/MsgInput", "component": "InputField"},
        "UnionInfo": "UnionInfo", "CircleCom": "CircleCom", "Connection": "Connection",
        "InfoBtn": "UnionInfo/InfoBtn", "PhyBtn": "Bottom/PhyBtn",
        "Buttons": {"RequestPhysical": "Bottom/PhyBtn", "OnClickDetails": "UnionInfo/InfoBtn"}}, [
        head,
        # Newest first: the first entry sits at the bottom, where scroll position 0 is.
        scroll_list("Chat", rect((0, 0), (1, 1), pos=(0, 20), size=(0, -320)), 12, layout=False),
        send_bar,
        chat_entry("InfoItemLeft", False), chat_entry("InfoItemRight", True), tips_entry(),
        request_entry("PhyItemLeft", False), request_entry("PhyItemRight", True),
        spinner(),
        notice("Connection", "网络未连接，请稍后再试"),
    ], 4)


def member_view():
    return active_view("UnionTeam", {"Buttons": {"OnClickClose": "Card/TeamCloseBtn",
                                                 "OnClickLeave": "Card/TeamLeaveBtn"}}, [
        card((900, 600), [renamed(close_button(), "TeamCloseBtn"),
                          label_button("TeamLeaveBtn", rect((0.5, 0), (0.5, 0), pos=(0, 100), size=(420, 140)),
                                       TEX + "button_coral.png", "离开公会", 50)], pos=(0, 0))], 5)


def refresh_view():
    return active_view("UnionRefresh", {"CircleCom": "CircleCom"}, [spinner()], 6)


def team_page():
    """The page node; the main screen's template places it fourth among its pages."""
    views = [unlock_view(), add_view(), create_view(), found_view(), chat_view(), member_view(), refresh_view()]
    page_header = node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(760, 150)),
                       [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "队伍", 80)])
    guide = node("Guide1", rect((0.5, 0), (0.5, 0), pos=(-230, 420), size=(160, 160)),
                 [image(TEX + "icon_team.png", preserveAspect=True)], active=False)
    return node("TeamPage", STRETCH, [
        {"type": "UITeams"},
        {"type": "UnionGuide", "Guide1": "Guide1"},
    ], [
        node("Backdrop", STRETCH, [image(TEX + "white.png", "#E8F6FFE6", sliced=True)]),
        page_header,
    ] + views + [guide])


# --- the panels --------------------------------------------------------------------------------------

def info_stat(name, label, x, y):
    return node(name + "Box", rect((0.5, 1), (0.5, 1), pos=(x, y), size=(280, 120)), [image(TEX + "white.png", "#F3E4CC", sliced=True)], [
        node("Label", rect((0, 1), (1, 1), pos=(0, -28), size=(-20, 44)), [text(label, 32, MUTED)]),
        node(name, rect((0, 0), (1, 0), pos=(0, 34), size=(-20, 56)), [plain("0", 44, BROWN, "MiddleCenter", bold=True)]),
    ])


def member_row():
    body = node("Body", STRETCH, [image(TEX + "white.png", "#FFF1DC", sliced=True)], [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(70, 0), size=(90, 90)), [image(TEX + "icon_star.png", preserveAspect=True)]),
        node("RankNum", rect((0, 0.5), (0, 0.5), pos=(70, 0), size=(100, 80)), [plain("4", 46, BROWN, "MiddleCenter", bold=True)]),
        node("Name", rect((0, 0.5), (0, 0.5), pos=(380, 0), size=(440, 80)), [plain("", 44, NAVY, wrap=False)]),
        node("LvIcon", rect((1, 0.5), (1, 0.5), pos=(-170, 0), size=(60, 60)), [image(TEX + "icon_star.png", preserveAspect=True)]),
        node("LevelNum", rect((1, 0.5), (1, 0.5), pos=(-80, 0), size=(110, 80)), [plain("1", 42, BROWN, "MiddleCenter", bold=True)]),
    ])
    return node("Item", rect((0.5, 1), (0.5, 1), size=(820, 120)), [], [body], active=False)


def team_info():
    body = card((960, 1640), [
        header("公会信息"),
        close_button(),
        node("LogoIcon", rect((0.5, 1), (0.5, 1), pos=(-300, -260), size=(180, 180)), [image(LOGO1, preserveAspect=True)]),
        node("TeamName", rect((0.5, 1), (0.5, 1), pos=(90, -220), size=(560, 80)), [plain("xxx", 56, BROWN, bold=True, wrap=False)]),
        node("IDText", rect((0.5, 1), (0.5, 1), pos=(90, -290), size=(560, 56)), [plain("ID:xxxxxx", 38, MUTED, wrap=False)]),
        node("DescText", rect((0.5, 1), (0.5, 1), pos=(0, -420), size=(820, 130)), [plain("", 38, BROWN, "UpperLeft", wrap=True, truncate=True, bestFit=False)]),
        info_stat("MemberText", "成员", -290, -560),
        info_stat("ScoreText", "积分", 0, -560),
        info_stat("StateText", "招募", 290, -560),
        info_stat("GradeLimit", "等级限制", -145, -690),
        info_stat("HelpNum", "帮助次数", 145, -690),
        scroll_list("List", rect((0.5, 0), (0.5, 0), pos=(0, 540), size=(840, 560)), 10, page=False),
        member_row(),
        spinner(pos=(0, -180)),
        label_button("EditBtn", rect((0.5, 0), (0.5, 0), pos=(-280, 120), size=(400, 140)), TEX + "button_blue.png", "编辑", 52, active=False),
        label_button("LeaveBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(400, 140)), TEX + "button_coral.png", "离开公会", 52, active=False),
        label_button("JoinBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(460, 140)), TEX + "button_green.png", "加入", 56, active=False),
    ], pos=(0, 0))
    fields = {
        "UpMaskBtn": "UpMaskBtn",
        "Grid": {"ref": "Card/List/Grid", "component": "RectTransform"}, "Item": "Card/Item",
        "LogoIcon": {"ref": "Card/LogoIcon", "component": "Image"},
        "CircleCom": "Card/CircleCom",
        "EditBtn": "Card/EditBtn", "LeaveBtn": "Card/LeaveBtn", "JoinBtn": "Card/JoinBtn",
        "Buttons": {"OnClickClose": "Card/CloseBtn", "OnClickEdit": "Card/EditBtn",
                    "OnClickLeave": "Card/LeaveBtn", "OnClickJoin": "Card/JoinBtn"},
    }
    for name in ("TeamName", "IDText", "DescText"):
        fields[name] = {"ref": "Card/" + name, "component": "RTLText"}
    for name in ("MemberText", "ScoreText", "StateText", "GradeLimit", "HelpNum"):
        fields[name] = {"ref": "Card/%sBox/%s" % (name, name), "component": "RTLText"}
    return panel("UITeamInfo", fields, body)


def team_edit():
    fields = dict(FORM_FIELDS, UpMaskBtn="UpMaskBtn", Buttons=form_buttons("OnClickCreateChange"))
    return panel("UITeamEdit", fields, card((940, 1240), form_children("编辑公会", "保存"), pos=(0, 0)))


def logo_picker():
    cell = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(180, 180)),
                [image(TEX + "white.png", "#FFFFFF00", raycast=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.92}], [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)), [image(LOGO1, preserveAspect=True)]),
        node("GetImg", STRETCH, [image(TEAM + "logo_ring.png")], active=False),
    ], active=False)
    grid = node("Grid", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 40), size=(820, 400)),
                [{"type": "GridLayoutGroup", "cellSize": [180, 180], "spacing2": [26, 30],
                  "constraint": "FixedColumnCount", "constraintCount": 4, "childAlignment": "MiddleCenter"}])
    body = card((900, 900), [
        header("选择徽标"), close_button(), grid, cell,
        label_button("SureBtn", rect((0.5, 0), (0.5, 0), pos=(0, 100), size=(460, 140)), TEX + "button_green.png", "确定", 56),
    ], pos=(0, 0))
    fields = {"UpMaskBtn": "UpMaskBtn", "Grid": {"ref": "Card/Grid", "component": "RectTransform"},
              "Item": "Card/Item", "Buttons": {"OnClickSure": "Card/SureBtn", "OnClickClose": "Card/CloseBtn"}}
    return panel("UIUnionLogo", fields, body)


def main():
    write("UIPrefab/UITeamInfo.prefab", team_info())
    write("UIPrefab/UITeamEdit.prefab", team_edit())
    write("UIPrefab/UIUnionLogo.prefab", logo_picker())
    print("wrote UITeamInfo, UITeamEdit, UIUnionLogo (the page comes with make_home_templates.py)")


if __name__ == "__main__":
    main()
