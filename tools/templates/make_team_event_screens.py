#!/usr/bin/env python3
"""Writes the templates of the two team events' full-screen panels:

  assets/Assets/UIPrefab/UIActTeam.prefab   the team badge ranking: the player's team or all teams
  assets/Assets/UIPrefab/UIRoadRace.prefab  the road race: the team, the fuel road with three
                                            boxes and the members' ranking

Run from anywhere: python3 tools/templates/make_team_event_screens.py, then make_overlays.py for
the registry (the panels are listed in tools/templates/panels/teamevents.json). The pictures come
from tools/art/make_team_event_art.py.

The ranking rows are 198 units high and the list starts 420 units below the top of the screen:
the badge panel's reward bubble is placed by those two figures.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa: E402
                                  shadowed, text, write)
from make_event_templates import button  # noqa: E402
from make_event_screens import (BUBBLE, EV, ICON, corner_close, mask, ref,  # noqa: E402
                                round_button, time_pill)
from make_shop_templates import scroll_list  # noqa: E402

TEAM = "Assets/UITexture/Act_Team/"
LOGO = "Assets/UITexture/TeamsIcon/ui_team_1.png"
CITY = "Assets/UITexture/CityIcon/el_3.png"
BOX = "Assets/UITexture/ActBalloon/ui_qq_bx3.png"
NAME_COLOUR = "#2D4350"
ROW_H = 198
LIST_TOP = 420


def spinner():
    return node("CircleCom", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -100), size=(150, 150)),
                [image(TEX + "spinner.png"), {"type": "CircleAnim"}], active=False)


def plain(value, size, colour=BROWN, align="MiddleCenter"):
    """A text that shows what players typed: never translated, markup off."""
    return text(value, size, colour, align=align, bold=True, localise=False, wrap=False, richText=False)


def rank_row(name, team):
    """A ranking row: medal or number, logo or city flag, name, reward and count."""
    race = name == "Item"
    kids = [
        node("RankIcon", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(120, 120)),
             [image(TEAM + "ui_hd_ph1.png", preserveAspect=True)]),
        node("RankNum", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(120, 80)),
             [text("4", 56, BROWN, bold=True, localise=False, wrap=False)], active=False),
        # The race's rows show the member's city flag in "Logo".
        node("Logo", rect((0, 0.5), (0, 0.5), pos=(200, 0), size=(86 if race else 110, 86 if race else 110)),
             [image(CITY if race else LOGO, preserveAspect=True)], active=team or race),
        node("CityIcon", rect((0, 0.5), (0, 0.5), pos=(200, 0), size=(86, 86)),
             [image(CITY, preserveAspect=True)], active=not team and not race),
        node("Name", rect((0, 0.5), (0, 0.5), pos=(400, 0), size=(290, 70)),
             [plain("Player", 44, NAME_COLOUR, "MiddleLeft")]),
        node("Bg1", rect((1, 0.5), (1, 0.5), pos=(-395, 0), size=(170, 84)),
             [image(TEX + "white.png", "#FFFFFF00")], [
            node("Coin", rect((0, 0.5), (0, 0.5), pos=(34, 0), size=(64, 64)),
                 [image(ICON + "10000.png", preserveAspect=True)]),
            node("AwardNum", rect((0, 0.5), (0, 0.5), pos=(112, 0), size=(96, 60)),
                 [text("x100", 38, BROWN, bold=True, localise=False, wrap=False, align="MiddleLeft")]),
        ], active=team and not race),
        node("RewardBtn", rect((1, 0.5), (1, 0.5), pos=(-395, 0), size=(120, 120)),
             [image(BOX, raycast=True, preserveAspect=True),
              {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.9}],
             active=not team and not race),
        node("Bg2", rect((1, 0.5), (1, 0.5), pos=(-150, 0), size=(230, 84)),
             [image(TEAM + "ui_hd_wzk_1.png", sliced=True)], [
            node("UpImg", rect((0, 0.5), (0, 0.5), pos=(36, 0), size=(72, 72)),
                 [image(EV + "medal.png" if name == "BadgeUserItem" else ICON + "20001.png",
                        preserveAspect=True)], active=not team),
            node("BadgeNum" if name != "Item" else "NumText2", rect((0, 0), (1, 1), pos=(24, 0), size=(-60, 0)),
                 [text("0", 44, BROWN, bold=True, localise=False, wrap=False)]),
        ]),
    ]
    return node(name, rect((0.5, 1), (0.5, 1), size=(1000, ROW_H)),
                [image(TEAM + "ui_hd_floortext.png", sliced=True)], [
        node("Inner", STRETCH, [], kids)], active=False)


def flatten(row):
    # The rows' parts are found by name anywhere under the row; the inner node only groups them.
    row["children"] = row["children"][0]["children"]
    return row


def tab(name, x, label, button_name):
    """One half of the tab bar: the chosen look underneath, the button to choose it on top."""
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=(x, 0), size=(440, 120)),
                [image(TEX + "button_plum.png", sliced=True)], [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 4), size=(-30, -24)), label, 52),
        button(button_name, STRETCH, TEX + "button_grey.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 4), size=(-30, -24)), label, 52)]),
    ])


def head(title, emblem):
    return [
        node("Emblem", rect((0.5, 1), (0.5, 1), pos=(-330, -120), size=(150, 150)),
             [image(emblem, preserveAspect=True)]),
        node("Title", rect((0.5, 1), (0.5, 1), pos=(40, -100), size=(620, 130)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), size=(-60, -20)), title, 64)]),
        time_pill(rect((0.5, 1), (0.5, 1), pos=(40, -215), size=(360, 64))),
        round_button("DetailsBtn", rect((0, 1), (0, 1), pos=(90, -250), size=(100, 100)), "?"),
        corner_close(),
    ]


def badge_panel():
    top = node("Top", rect((0, 1), (1, 1), pos=(0, 0), size=(0, LIST_TOP), pivot=(0.5, 1)), [], head(
        "团队徽章", EV + "medal.png") + [
        node("Tabs", rect((0.5, 0), (0.5, 0), pos=(0, 80), size=(900, 120)), [], [
            tab("TeamTab", -225, "我的团队", "MyTeam"), tab("FightTab", 225, "所有团队", "FightBtn")]),
    ])
    listing = scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -LIST_TOP / 2 - 20), size=(0, -LIST_TOP - 40)),
                          0, [0, 0, 0, 40])
    fields = {
        "type": "UIActTeam", "UpMaskBtn": "UpMaskBtn",
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "DetailsBtn": ref("Top/DetailsBtn", "Button"), "CloseBtn": ref("Top/CloseBtn", "Button"),
        "FightBtn": ref("Top/Tabs/FightTab/FightBtn", "Button"),
        "MyTeam": ref("Top/Tabs/TeamTab/MyTeam", "Button"),
        "CircleCom": "CircleCom", "Grid": "Scroll/Grid", "scrollRect": ref("Scroll", "ScrollRect"),
        "BadgeUserItem": "Templates/BadgeUserItem", "TeamBadgeItem": "Templates/TeamBadgeItem",
        "GeneralReward": ref("BubbleRoot/GeneralReward", "GeneralRewardShow"),
    }
    return node("UIActTeam", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image(TEX + "white.png", "#FFF6E5FF", sliced=True, raycast=True)]),
        node("Band", rect((0, 1), (1, 1), size=(0, LIST_TOP), pivot=(0.5, 1)),
             [image(TEX + "white.png", "#E9DDF7FF")]),
        listing, top, spinner(),
        node("Templates", STRETCH, [], [flatten(rank_row("BadgeUserItem", False)),
                                        flatten(rank_row("TeamBadgeItem", True))], active=False),
        node("BubbleRoot", rect((0.5, 1), (0.5, 1)), [], [{"template": BUBBLE, "name": "GeneralReward"}]),
        mask()])


def race_box(i, x):
    return node("Box%d" % i, rect((0.5, 0.5), (0.5, 0.5), pos=(x, 0), size=(130, 130)),
                [{"type": "BoxFinishShowAnim"}, image(TEX + "white.png", "#FFFFFF00", raycast=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.92}], [
        node("BoxLizi", rect((0.5, 0.5), (0.5, 0.5), size=(150, 150)),
             [image(EV + "button_round.png", "#FFE27AFF")], active=False),
        node("IconAnim", rect((0.5, 0.5), (0.5, 0.5), size=(116, 116)),
             [image(BOX, preserveAspect=True), {"type": "ScaleLoopAnim"}], active=False),
        node("BoxIcon", rect((0.5, 0.5), (0.5, 0.5), size=(110, 110)), [image(BOX, preserveAspect=True)]),
        node("FinishImg", rect((1, 0), (1, 0), pos=(-20, 20), size=(56, 56)),
             [image(TEX + "white.png", "#5CB85CFF", sliced=True)], [
            node("Text", STRETCH, [text("✓", 40, WHITE, bold=True, localise=False)])], active=False),
        node("BoxText", rect((0.5, 0), (0.5, 0), pos=(0, -22), size=(130, 40)),
             [text("250", 34, BROWN, bold=True, localise=False, wrap=False)]),
    ])


def race_panel():
    # The boxes stand where the reward bubble's fixed positions expect them (x -165, 49, 270).
    xs = (-165, 49, 270)
    left, width = -381, 651
    road = node("Road", rect((0.5, 1), (0.5, 1), pos=(0, -700), size=(1000, 300)),
                [image(TEX + "card.png", sliced=True)], [
        node("Strip", rect((0.5, 0.5), (0.5, 0.5), pos=(-30, -10), size=(860, 130)),
             [image(TEAM + "road.png", sliced=True)]),
        node("Fuel", rect((0.5, 0.5), (0.5, 0.5), pos=(-420, -10), size=(76, 76)),
             [image(ICON + "20001.png", preserveAspect=True)]),
        node("Pro", rect((0.5, 0.5), (0.5, 0.5), pos=(left + width / 2, -10), size=(width, 40)),
             [image(TEX + "bar_bg.png", sliced=True),
              {"type": "BoxProShowAnim", "ProRect": "Fill", "MinMaxWidth": [30, width], "ProHeight": 40}], [
            node("Fill", rect((0, 0.5), (0, 0.5), size=(30, 40), pivot=(0, 0.5)),
                 [image(TEX + "bar_fill_yellow.png", sliced=True)], [
                node("Car", rect((1, 0.5), (1, 0.5), pos=(0, 8), size=(96, 96)),
                     [image(TEAM + "car.png", preserveAspect=True)])]),
        ]),
        node("BoxAnim", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 118), size=(0, 0)), [],
             [race_box(i, x) for i, x in enumerate(xs)]),
        node("Total", rect((0.5, 0), (0.5, 0), pos=(-40, 40), size=(600, 56)), [], [
            node("Label", STRETCH, [text("团队燃料", 40, BROWN, bold=True, wrap=False)])]),
    ])
    team = node("Team", rect((0.5, 1), (0.5, 1), pos=(0, -430), size=(760, 150)),
                [image(TEX + "white.png", "#FFFFFFB0", sliced=True)], [
        node("LogoImg", rect((0, 0.5), (0, 0.5), pos=(90, 0), size=(120, 120)),
             [image(LOGO, preserveAspect=True)]),
        node("TeamName", rect((0, 0.5), (0, 0.5), pos=(420, 0), size=(520, 80)),
             [plain("", 54, BROWN, "MiddleLeft")]),
    ])
    listing = scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -(880 / 2)), size=(0, -880 - 40)),
                          0, [0, 0, 0, 40])
    top = node("Top", rect((0, 1), (1, 1), size=(0, 360), pivot=(0.5, 1)), [], head(
        "公路赛", ICON + "20001.png"))
    fields = {
        "type": "UIRoadRace", "UpMaskBtn": "UpMaskBtn",
        "TimeText": ref("Top/TimeBar/TimeText", "RTLText"),
        "LogoImg": ref("Team/LogoImg", "Image"), "TeamName": ref("Team/TeamName", "RTLText"),
        "CircleCom": "CircleCom", "DetailBtn": ref("Top/DetailsBtn", "Button"),
        "CloseBtn": ref("Top/CloseBtn", "Button"),
        "Grid": "Scroll/Grid", "Item": "Templates/Item", "scrollRect": ref("Scroll", "ScrollRect"),
        "BoxProShowAnim": ref("Road/Pro", "BoxProShowAnim"), "BoxAnim": "Road/BoxAnim",
        "GeneralReward": ref("Road/BoxAnim/GeneralReward", "GeneralRewardShow"),
    }
    panel = node("UIRoadRace", STRETCH, [{"type": "CanvasGroup"}, fields], [
        node("Backdrop", STRETCH, [image("Assets/UITexture/bg/sky_garden.png", raycast=True)]),
        node("Shade", STRETCH, [image(TEX + "white.png", "#3B241433")]),
        top, team, road, listing, spinner(),
        node("Templates", STRETCH, [], [flatten(rank_row("Item", False))], active=False),
        mask()])
    # The bubble sits with the boxes, so its fixed positions are relative to them.
    road["children"][3]["children"].append({"template": BUBBLE, "name": "GeneralReward"})
    return panel


def main():
    docs = {"UIActTeam": badge_panel(), "UIRoadRace": race_panel()}
    for name, doc in docs.items():
        write("UIPrefab/%s.prefab" % name, doc)
    print("make_team_event_screens: %d templates" % len(docs))


if __name__ == "__main__":
    main()
