#!/usr/bin/env python3
"""Writes the templates of the live events' start and introduction cards, one shared look:

  assets/Assets/UIPrefab/UIActFlyStart.prefab     the flying race
  assets/Assets/UIPrefab/UITrophyStart.prefab     the trophy cup's start and end
  assets/Assets/UIPrefab/UITrophyDetails.prefab   the trophy cup's rules, over the cup
  assets/Assets/UIPrefab/UIBrelmPlantStart.prefab plant growth's introduction and end
  assets/Assets/UIPrefab/UIActTeamDetails.prefab  the team badge event
  assets/Assets/UIPrefab/UIRoadRaceStart.prefab   the road race

Run from anywhere: python3 tools/templates/make_event_templates.py, then make_overlays.py for the
registry (the panels are listed in tools/templates/panels/events.json). The emblems come from
tools/art/make_event_art.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, STRETCH, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)

EV = "Assets/UITexture/events/"
ICON = "Assets/UITexture/level/icon/"

# name: (title, emblem, countdown shown, placeholder description)
CARDS = {
    "UIActFlyStart": ("飞行竞赛", EV + "plane.png", True, "通关关卡让飞机起飞来赢取惊人奖励！"),
    "UITrophyStart": ("奖杯赛", TEX + "icon_trophy.png", True, "通关收集奖杯以获得惊人奖励！"),
    "UITrophyDetails": ("奖杯赛规则", TEX + "icon_trophy.png", False,
                        "每通关一关获得奖杯，活动结束时按奖杯数排名领取奖励。"),
    "UIBrelmPlantStart": ("植物成长", EV + "sprout.png", True, "通关收集水滴让植物生长并获得丰厚奖励！"),
    "UIActTeamDetails": ("团队徽章", EV + "medal.png", True,
                         "通关关卡以收集Brelm徽章并作为一个团队竞争以获得惊人的奖励！"),
    "UIRoadRaceStart": ("公路赛", ICON + "20001.png", True, "团队通关收集汽油打开宝箱！"),
}


def one_line(n):
    for c in n["components"]:
        if c["type"] == "RTLText":
            c["wrap"] = False
    for child in n["children"]:
        one_line(child)
    return n


def button(name, r, sprite, children=()):
    return one_line(node(name, r, [image(sprite, sliced=True, raycast=True),
                                   {"type": "Button",
                                    "targetGraphic": {"ref": ".", "component": "Image"},
                                    "pressedScale": 0.94}], children))


def close_button():
    return node("CloseBtn", rect((1, 1), (1, 1), pos=(-20, -20), size=(110, 110)),
                [image(TEX + "close.png", raycast=True, preserveAspect=True),
                 {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                  "pressedScale": 0.9}])


def card(name):
    title, emblem, timed, describe = CARDS[name]
    children = [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(700, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), size=(-60, -20)), title, 70)]),
        node("Emblem", rect((0.5, 1), (0.5, 1), pos=(0, -330), size=(300, 300)),
             [image(EV + "emblem_bg.png", preserveAspect=True)], [
            node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(190, 190)),
                 [image(emblem, preserveAspect=True)])]),
    ]
    if timed:
        children.append(
            node("TimeBar", rect((0.5, 1), (0.5, 1), pos=(0, -525), size=(420, 84)),
                 [image(TEX + "bar_bg.png", sliced=True)], [
                node("TimeText", rect((0, 0), (1, 1), size=(-40, 0)),
                     [text("--:--", 48, WHITE, bold=True, localise=False)]),
            ]))
    children += [
        node("DescribeText", rect((0.5, 1), (0.5, 1), pos=(0, -740 if timed else -680),
                                  size=(760, 300)),
             [text(describe, 48, BROWN, bold=True, localise=False, wrap=True, bestFit=False)]),
        button("StartBtn", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(520, 170)),
               TEX + "button_green.png", [
            shadowed("BtnText", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), "开始", 72,
                     localise=False)]),
        close_button(),
    ]
    body = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 20), size=(880, 1200)),
                [image(TEX + "card.png", sliced=True)], children)
    fields = {
        # The cup's rules come up over its ranking without the opening pop.
        "PopUp": "Card" if name != "UITrophyDetails" else None, "UpMaskBtn": "UpMaskBtn",
        "TimeText": {"ref": "Card/TimeBar/TimeText", "component": "RTLText"} if timed else None,
        "TimeBar": "Card/TimeBar" if timed else None,
        "DescribeText": {"ref": "Card/DescribeText", "component": "RTLText"},
        "BtnText": {"ref": "Card/StartBtn/BtnText/Label", "component": "RTLText"},
        "StartBtn": {"ref": "Card/StartBtn", "component": "Button"},
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
    }
    fields = {k: v for k, v in fields.items() if v is not None}
    return node(name, STRETCH, [{"type": "CanvasGroup"}, dict({"type": name}, **fields)], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)]),
        body,
        node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)]),
    ])


def main():
    for name in CARDS:
        write("UIPrefab/%s.prefab" % name, card(name))
    print("make_event_templates: %d templates" % len(CARDS))


if __name__ == "__main__":
    main()
