#!/usr/bin/env python3
"""The home page's strip of event and offer buttons, built into the main screen's template by
make_home_templates.py: the collection banner under the counters, the event buttons down the
left edge and the offers down the right, each with its countdown pill and red dot.

strip() answers the strip's node, the home page's button handlers ({handler: path}) and the
red dots ({field: path}), the paths relative to the home page.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import BROWN, STRETCH, TEX, WHITE, image, node, rect, text  # noqa: E402

EV = "Assets/UITexture/events/"
ICON = "Assets/UITexture/level/icon/"
BTN = 150
STEP = 14

# name, handler, icon, widget (type, text field) or None, red dot field
LEFT = [
    ("PassportBtn", "OnClickPassport", EV + "ticket.png", ("PassportTimeShow", "TimeText"), "PassportRedDot"),
    ("TreasureBtn", "OnClickTreasure", EV + "chest.png", ("TreasureTimeShow", "TimeText"), "TreasureRedDot"),
    ("TrophyBtn", "OnClickTrophy", TEX + "icon_trophy.png", ("TropyhTimeShow", "TimeText"), None),
    ("FlyBtn", "OnClickFly", EV + "plane.png", ("FlyTimeShow", "TimeText"), None),
    ("BadgeBtn", "OnClickTeam", EV + "medal.png", ("BadgeTimeShow", "BadgeTime"), None),
]
RIGHT = [
    ("NoAdBtn", "OnClcikNoAd", EV + "noads.png", None, None),
    ("ZhouBtn", "OnClickWeek", TEX + "icon_gift.png", None, None),
    ("HotSellBtn", "OnClickSpecialOffer", TEX + "icon_gift.png", None, None),
    ("NoviceBtn", "OnClickRookie", TEX + "icon_gift.png", None, None),
    ("RoadRaceBtn", "OnClickRoadRace", ICON + "20001.png", ("RoadTimeShow", "Time"), "RoadRaceRedDot"),
    ("PlantBtn", "OnClickBalloon", EV + "sprout.png", ("BrelmPlantTimeShow", "TimeText"), "PlantRedDot"),
    ("KingBtn", "OnClickSaveKing", EV + "crown.png", ("SaveKingTimeShow", "NumText"), None),
]
# The offers have no clock: a short name on the pill instead.
LABELS = {"NoAdBtn": "去广告", "ZhouBtn": "每周礼包", "HotSellBtn": "特惠", "NoviceBtn": "新手礼包"}
# The timed offers show their countdown on the pill and their discount on a badge.
OFFER_SHOWS = {"ZhouBtn": "WeekGiftShow", "HotSellBtn": "SpecialOfferShow", "NoviceBtn": "RookieGiftShow"}


def press(sprite, sliced=False):
    return [image(sprite, sliced=sliced, raycast=True),
            {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.92}]


def pill(name, value, localise):
    return node(name, rect((0.5, 0), (0.5, 0), pos=(0, 14), size=(168, 50)),
                [image(TEX + "bar_bg.png", sliced=True)], [
        node("Text", rect((0, 0), (1, 1), size=(-16, -4)),
             [text(value, 32, WHITE, bold=True, localise=localise, wrap=False)]),
    ])


def strip_button(name, icon, widget, dot):
    children = [node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 12), size=(112, 112)),
                     [image(icon, preserveAspect=True)])]
    comps = press(EV + "button_round.png")
    if name in OFFER_SHOWS:
        children.append(pill("time", "--:--", False))
        children.append(node("rebatenum", rect((0, 1), (0, 1), pos=(4, -8), size=(88, 88)),
                             [image("Assets/UITexture/Gift/badge.png")], [
            node("Text", rect((0, 0), (1, 1), size=(-20, -20)),
                 [text("50%\nOFF", 22, WHITE, bold=True, localise=False, lineSpacing=0.85)])]))
        comps.append({"type": OFFER_SHOWS[name], "time": {"ref": "time/Text", "component": "RTLText"},
                      "rebatenum": {"ref": "rebatenum/Text", "component": "RTLText"}})
    elif widget:
        kind, field = widget
        children.append(pill(field, "--:--", False))
        comps.append({"type": kind, field: {"ref": field + "/Text", "component": "RTLText"}})
    else:
        children.append(pill("Name", LABELS.get(name, ""), True))
    if dot:
        children.append(node(dot, rect((1, 1), (1, 1), pos=(-18, -18), size=(46, 46)),
                             [image(TEX + "red_dot.png")], active=False))
    # Hidden until the strip's first refresh decides.
    return node(name, rect((0.5, 1), (0.5, 1), size=(BTN, BTN)), comps, children, active=False)


def column(name, buttons, side):
    x = 96 if side == 0 else -96
    return node(name, rect((side, 1), (side, 1), pos=(x, -470), size=(BTN + 30, 1000), pivot=(0.5, 1)), [
        {"type": "VerticalLayoutGroup", "spacing": STEP, "childAlignment": "UpperCenter",
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False},
    ], [strip_button(n, icon, w, d) for n, _, icon, w, d in buttons])


def collect_banner():
    """The collection button: the face being collected, the milestone bar and its reward."""
    bar = node("Pro", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -4), size=(890, 44)),
               [image(TEX + "bar_bg.png", sliced=True),
                {"type": "BoxProShowAnim", "ProRect": "Fill", "MinMaxWidth": [50, 890], "ProHeight": 36}], [
        node("Fill", rect((0, 0.5), (0, 0.5), pos=(0, 0), size=(50, 36), pivot=(0, 0.5)),
             [image(TEX + "bar_fill.png", sliced=True)]),
    ])
    # The bar keeps its 890 units; the banner shows it a little smaller.
    bar_box = node("BarBox", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -14), size=(890, 44)), [], [bar])
    bar_box["rect"]["scale"] = [0.62, 0.62, 1]
    kids = [
        node("LeftIcon", rect((0, 0.5), (0, 0.5), pos=(78, 0), size=(104, 104)),
             [image(ICON + "1001.png", preserveAspect=True)]),
        node("RightIcon", rect((1, 0.5), (1, 0.5), pos=(-78, 0), size=(96, 96)),
             [image(ICON + "10000.png", preserveAspect=True)]),
        node("Title", rect((0.5, 1), (0.5, 1), pos=(-50, -34), size=(360, 48)),
             [text("收集", 38, BROWN, bold=True, align="MiddleLeft", wrap=False)]),
        node("TimeText", rect((0.5, 1), (0.5, 1), pos=(150, -34), size=(260, 48)),
             [text("--:--", 34, "#8A6A4A", bold=True, align="MiddleRight", localise=False, wrap=False)]),
        bar_box,
        # On the bar but outside its scaling, so the count stays readable.
        node("ProText", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -14), size=(300, 40)),
             [text("0/10", 32, WHITE, bold=True, localise=False, wrap=False)]),
        node("CollectRedDot", rect((0, 1), (0, 1), pos=(18, -14), size=(46, 46)),
             [image(TEX + "red_dot.png")], active=False),
    ]
    comps = press(TEX + "card.png", sliced=True) + [{
        "type": "CollectTimeShow", "ProImg": "BarBox/Pro/Fill",
        "ProText": {"ref": "ProText", "component": "RTLText"},
        "TimeText": {"ref": "TimeText", "component": "RTLText"},
        "LeftIcon": {"ref": "LeftIcon", "component": "Image"},
        "RightIcon": {"ref": "RightIcon", "component": "Image"},
        "BoxProShowAnim": {"ref": "BarBox/Pro", "component": "BoxProShowAnim"}}]
    # Left of the settings button, which stands at the right under the counters.
    return node("CollectBtn", rect((0.5, 1), (0.5, 1), pos=(-50, -320), size=(780, 150)), comps, kids,
                active=False)


def strip():
    base = "EventStrip/"
    left, right = column("Left", LEFT, 0), column("Right", RIGHT, 1)
    fields = {"type": "UIHomeActControl", "CollectBtn": "CollectBtn"}
    handlers = {"OnClickCollect": base + "CollectBtn"}
    dots = {"CollectRedDot": base + "CollectBtn/CollectRedDot"}
    for col, rows in (("Left/", LEFT), ("Right/", RIGHT)):
        for name, handler, _, _, dot in rows:
            fields[name] = col + name
            handlers[handler] = base + col + name
            if dot:
                dots[dot] = base + col + name + "/" + dot
    n = node("EventStrip", STRETCH, [fields], [collect_banner(), left, right])
    return n, handlers, dots
