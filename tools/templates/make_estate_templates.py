#!/usr/bin/env python3
"""Writes the estate's tables and templates from tools/estate/estate_content.py and the layout
the art tool left in tools/estate/estate_layout.json:

  assets/Assets/Config/JsonCnf/area/   AreaCnf<n>.json, AreaBaseCnf.json, AreaName.json,
                                       AreaSpend.json, AreaBox.json
  assets/Assets/Config/StringCNF/area/AreaNetwork.txt   build order, one area a line
  assets/Assets/HousePrefab/House<n>/  the house model House<n> and one template per piece
  assets/Assets/OtherPrefab/...        the star trail and bursts, the piece flight and its end,
                                       the chest and new-area bursts
  assets/Assets/UIPrefab/              UILockArea, UILockAreaBox, UINewArea

Run from anywhere: python3 tools/templates/make_estate_templates.py (after the art tool when the
art changed), then make_overlays.py for the registry (tools/templates/panels/estate.json).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "estate"))
import estate_content as content  # noqa: E402
from make_motion_templates import reward_bubble  # noqa: E402
from make_start_templates import (ASSETS, BROWN, CREAM, STRETCH, TEX, WHITE, image, node,  # noqa
                                  rect, shadowed, text, write)

ET = "Assets/UITexture/estate/"
FX = ET + "fx/"
NEXT_EVENT = "next"
BUILD_SECONDS = 0.9
NEXT_AT = 0.55


def dump(rel, doc):
    """Tables in the form the workbook converter writes (tools/excel), so both give one file."""
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\ufeff" + json.dumps(doc, ensure_ascii=False, separators=(",", ":")))


# Labels of the chest's items (the game reads only the ids and counts).
PROPS_NAMES = {10000: "金币", 10001: "锤子", 10002: "洗牌", 10003: "撤回", 10004: "彩球",
               10005: "无限体力", 10006: "体力", 10007: "星星"}


# --- tables ----------------------------------------------------------------------------------


def tables():
    names, spend, boxes, network = [], [], [], []
    for i, area in enumerate(content.AREAS):
        n = i + 1
        kinds = area[5]
        costs = content.item_costs(i)
        rows = []
        for k, (kind, cost) in enumerate(zip(kinds, costs)):
            # A chain: each purchase offers the next item; the first is on offer at the start.
            # Two items on offer at a time: the first two start the area, and buying item k
            # offers item k + 2.
            order = max(1, k)
            follow = k + 2 if k + 2 < len(kinds) else -1
            rows.append({"icon": "icon_" + kind, "Name": kind, "AreaIndex": k + 1, "Cost": cost,
                         "Order": order, "UnlockOrder": follow, "Desc": content.KINDS[kind][0]})
            spend.append({"Area": n, "AreaIndex": k + 1, "RewardName": "星星", "ID": 10007,
                          "Num": cost})
        dump("Config/JsonCnf/area/AreaCnf%d.json" % n, rows)
        names.append({"Key": n, "AreaName": area[0], "UnlockNum": len(kinds)})
        boxes.append({"PropsClass": [{"PropsName": PROPS_NAMES.get(pid, "道具"), "PropsId": pid, "PropsNum": num}
                                     for pid, num in content.chest(i)]})
        network.append(",".join(kinds))
    dump("Config/JsonCnf/area/AreaBaseCnf.json", [{"MaxIndex": len(content.AREAS)}])
    dump("Config/JsonCnf/area/AreaName.json", names)
    dump("Config/JsonCnf/area/AreaSpend.json", spend)
    dump("Config/JsonCnf/area/AreaBox.json", boxes)
    path = os.path.join(ASSETS, "Config/StringCNF/area/AreaNetwork.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(network) + "\n")


# --- houses ----------------------------------------------------------------------------------


def particles(name, color, duration=0.8, loop=False, count=14, size=30, active=True, r=None):
    return node(name, r or rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)), [
        {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": True,
         "count": count, "speed": 260, "startSize": size, "startColor": color},
    ], active=active)


def houses(layout):
    cw, ch = layout["canvas"]
    for i, area in enumerate(content.AREAS):
        n = i + 1
        house = node("House%d" % n, rect((0.5, 0.585), (0.5, 0.585), size=(cw, ch)),
                     [{"type": "AreaHouse", "ScaleXY": 1.0}],
                     [node("moren", STRETCH, [image(ET + "House%d/moren.png" % n)])])
        write("HousePrefab/House%d/House%d.prefab" % (n, n), house)
        for kind in area[5]:
            x, y, w, h = layout["pieces"][str(n)][kind]
            pos = (x + w / 2 - cw / 2, ch / 2 - (y + h / 2))
            # The piece's end sparkle, shown when the whole house has been built; it is also
            # where the unlock flight starts.
            glow = particles("Lizi", [1, 0.9, 0.45, 1], active=False,
                             r=rect((0.5, 0.5), (0.5, 0.5), size=(w, h)))
            piece = node(kind, rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=(w, h)), [
                {"type": "SkeletonGraphic", "sprite": ET + "House%d/%s.png" % (n, kind),
                 "color": WHITE, "raycastTarget": False,
                 "animations": [{"name": kind, "duration": BUILD_SECONDS,
                                 "events": [{"name": NEXT_EVENT, "time": NEXT_AT}]},
                                # A held pose: looping without length.
                                {"name": "default", "duration": 0}]},
            ], [glow])
            write("HousePrefab/House%d/%s.prefab" % (n, kind), node(kind, STRETCH, [], [piece]))


def effects():
    gold, white = [1, 0.82, 0.25, 1], [1, 1, 1, 1]
    small = rect((0.5, 0.5), (0.5, 0.5), size=(90, 90))
    # The star trail "StarLizi/starmove" is the after-win star's and is shared.
    write("OtherPrefab/StarLizi/starlizizakai.prefab",
          particles("starlizizakai", gold, duration=0.7, count=16, size=26, r=small))
    write("OtherPrefab/AreaLizi/FinishLizi.prefab",
          particles("FinishLizi", white, duration=0.5, count=18, size=24, r=small))
    write("OtherPrefab/AreaLizi/lizimove.prefab",
          node("lizimove", rect((0.5, 0.5), (0.5, 0.5), size=(80, 80)),
               [image(FX + "spark_gold.png")],
               [particles("Trail", gold, duration=0.4, loop=True, count=6, size=20, r=small)]))
    write("OtherPrefab/AreaLizi/liziend.prefab",
          particles("liziend", gold, duration=0.9, count=20, size=30))
    write("OtherPrefab/AreaLizi/jiesuoxinquyudalizi.prefab",
          particles("jiesuoxinquyudalizi", gold, duration=1.6, count=40, size=40,
                    r=rect((0.5, 0.5), (0.5, 0.5), size=(600, 600))))


# --- panels ----------------------------------------------------------------------------------


def btn(name, r, sprite, label=None, size=56, children=()):
    kids = list(children)
    if label is not None:
        kids.append(shadowed("Text", rect((0, 0), (1, 1), pos=(0, 6), size=(-40, -30)), label, size))
    return node(name, r, [image(sprite, sliced=True, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": 0.94}], kids)


def backdrop():
    return node("Backdrop", STRETCH, [image(TEX + "backdrop.png", "#FFFFFF8C", sliced=True,
                                            raycast=True)])


def mask():
    return node("UpMaskBtn", STRETCH, [image(TEX + "white.png", "#FFFFFF00", raycast=True)],
                active=False)


def close(r):
    return node("CloseBtn", r, [image(TEX + "close.png", raycast=True),
                                {"type": "Button",
                                 "targetGraphic": {"ref": ".", "component": "Image"}}])


def lock_row():
    return node("Item", rect((0.5, 1), (0.5, 1), size=(860, 200)), [
        {"type": "CanvasGroup"}, {"type": "UILockAreaStartEndAnim"},
    ], [
        node("Item", STRETCH, [image(TEX + "white.png", "#FFF1D6FF", sliced=True)], [
            node("Icon", rect((0, 0.5), (0, 0.5), pos=(100, 0), size=(160, 160)),
                 [image(ET + "fx/spark_white.png", preserveAspect=True)]),
            node("DesText", rect((0, 0.5), (0, 0.5), pos=(210, 30), size=(370, 80), pivot=(0, 0.5)),
                 [text("木门", 50, BROWN, bold=True, align="MiddleLeft")]),
        ]),
        node("ShowSpend", rect((0, 0.5), (0, 0.5), pos=(300, -44), size=(180, 64)),
             [image(TEX + "white.png", "#8A5A35FF", sliced=True)], [
            node("StarIcon", rect((0, 0.5), (0, 0.5), pos=(30, 0), size=(60, 60)),
                 [image(TEX + "icon_star.png", preserveAspect=True)]),
            node("StarText", rect((0, 0.5), (0, 0.5), pos=(120, 0), size=(120, 60)),
                 [text("x1", 44, "#EBE29D", bold=True, align="MiddleLeft", localise=False)]),
        ]),
        btn("GetBtn", rect((1, 0.5), (1, 0.5), pos=(-140, 0), size=(230, 130)),
            TEX + "button_green.png", "建造", 52),
        node("FinishIcon", rect((1, 0.5), (1, 0.5), pos=(-140, 0), size=(150, 150)),
             [image(TEX + "icon_star.png", preserveAspect=True)], active=False),
    ], active=False)


def lock_area():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -40), size=(960, 1400)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(760, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            node("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)),
                 [text("花园小屋", 72, WHITE, bold=True, localise=False)]),
        ]),
        node("Progress", rect((0.5, 1), (0.5, 1), pos=(-40, -230), size=(640, 56)),
             [image(TEX + "bar_bg.png", sliced=True),
              {"type": "BoxProShowAnim", "ProRect": "Fill", "MinMaxWidth": [36, 630],
               "ProHeight": 46}], [
            node("Fill", rect((0, 0.5), (0, 0.5), pos=(5, 0), size=(36, 46), pivot=(0, 0.5)),
                 [image(TEX + "bar_fill_yellow.png", sliced=True)]),
            node("ProText", STRETCH, [text("0/6", 40, BROWN, bold=True, localise=False)]),
        ]),
        btn("BoxBtn", rect((0.5, 1), (0.5, 1), pos=(340, -230), size=(130, 130)),
            TEX + "button_yellow.png", children=[
                node("Chest", rect((0.5, 0.5), (0.5, 0.5), size=(110, 100)),
                     [image(ET + "chest_closed.png", preserveAspect=True)])]),
        node("Scroll", rect((0.5, 0), (0.5, 1), pos=(0, 10), size=(900, -680)), [
            image(TEX + "white.png", "#FFFFFF00", raycast=True),
            {"type": "ScrollRect", "content": "Grid", "horizontal": False, "vertical": True},
        ], [
            node("Grid", rect((0, 1), (1, 1), size=(0, 1000), pivot=(0.5, 1)), [
                {"type": "VerticalLayoutGroup", "spacing": 24, "childAlignment": "UpperCenter",
                 "childControlWidth": False, "childControlHeight": False,
                 "childForceExpandWidth": False, "childForceExpandHeight": False},
            ]),
        ]),
        node("ExpectText", rect((0.5, 0.5), (0.5, 0.5), size=(800, 300)),
             [text("整个庄园都装扮好了，新的区域敬请期待！", 56, BROWN, bold=True, wrap=True)],
             active=False),
        btn("ViewBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(420, 140)),
            TEX + "button_blue.png", "区域列表", 52),
        close(rect((1, 1), (1, 1), pos=(-30, -30), size=(110, 110))),
    ])
    # Over the home page's own star counter, which the backdrop dims.
    stars = node("StarBar", rect((0.5, 1), (0.5, 1), pos=(338, -120), size=(304, 104)),
                 [image(TEX + "card.png", sliced=True), {"type": "RefreshStar"}], [
        node("StarIcon", rect((0, 0.5), (0, 0.5), pos=(40, 4), size=(112, 112)),
             [image(TEX + "icon_star.png", preserveAspect=True)]),
        node("NumText", rect((0, 0), (1, 1), pos=(30, 4), size=(-120, -24)),
             [text("0", 50, BROWN, bold=True, localise=False)]),
    ])
    fly = node("StarFly", STRETCH, [
        {"type": "UILockAreaItemAnim", "MoveObject": "MoveStar",
         "StarNumText": {"ref": "../Body/StarBar/NumText", "component": "RTLText"}},
    ], [
        node("MoveStar", rect((0.5, 0.5), (0.5, 0.5), size=(90, 90)), [], [
            node("StarIcon", STRETCH, [image(TEX + "icon_star.png", preserveAspect=True)]),
        ], active=False),
    ])
    root = node("UILockArea", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILockArea", "UpMaskBtn": "UpMaskBtn", "Title": {"ref": "Body/Card/Header/Title", "component": "RTLText"},
         "Grid": "Body/Card/Scroll/Grid", "Item": "Body/Item",
         "ProText": {"ref": "Body/Card/Progress/ProText", "component": "RTLText"},
         "ExpectText": "Body/Card/ExpectText",
         "BoxProShowAnim": {"ref": "Body/Card/Progress", "component": "BoxProShowAnim"},
         "UILockAreaItemAnim": {"ref": "StarFly", "component": "UILockAreaItemAnim"},
         "StartAnimObj": "Body/StarBar/StarIcon",
         "ScrollRectCom": {"ref": "Body/Card/Scroll", "component": "ScrollRect"},
         "CloseBtn": {"ref": "Body/Card/CloseBtn", "component": "Button"},
         "ViewBtn": {"ref": "Body/Card/ViewBtn", "component": "Button"},
         "BoxBtn": {"ref": "Body/Card/BoxBtn", "component": "Button"},
         "GeneralReward": "Body/GeneralRewardShow",
         "PopUp": "Body"},
    ], [backdrop(), node("Body", STRETCH, [], [card, stars, lock_row(), reward_bubble()]), fly,
         mask()])
    write("UIPrefab/UILockArea.prefab", root)


def chest_panel():
    slots = []
    for k, (x, y) in enumerate(((-300, 120), (300, 120), (-330, -180), (330, -180), (0, -380))):
        slots.append(node("jiangli0%d" % (k + 1), rect((0.5, 0.5), (0.5, 0.5), pos=(x, y),
                                                       size=(180, 200))))
    item = node("RewardItem", rect((0.5, 0.5), (0.5, 0.5), size=(180, 200)),
                [image(TEX + "white.png", "#FFF1D6FF", sliced=True)], [
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -76), size=(120, 120)),
             [image(TEX + "icon_coin.png", preserveAspect=True)]),
        node("Num", rect((0, 0), (1, 0), pos=(0, 34), size=(0, 60)),
             [text("x1", 44, BROWN, bold=True, localise=False)]),
    ], active=False)
    title = node("Title", rect((0.5, 1), (0.5, 1), pos=(0, -330), size=(760, 150)),
                 [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Label", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "区域宝箱", 72)])
    hint = node("Hint", rect((0.5, 0), (0.5, 0), pos=(0, 300), size=(900, 90)),
                [text("点击宝箱领取奖励", 52, WHITE, bold=True)])
    box = node("Box", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 60), size=(420, 380)), [
        {"type": "SkeletonGraphic", "sprite": ET + "chest_closed.png", "color": WHITE,
         "preserveAspect": True, "raycastTarget": True,
         "animations": [{"name": "close", "duration": 1.2}, {"name": "open", "duration": 0.8},
                        {"name": "openhou", "duration": 1.2}]},
        {"type": "Button", "targetGraphic": {"ref": ".", "component": "SkeletonGraphic"},
         "pressedScale": 0.96},
    ])
    root = node("UILockAreaBox", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILockAreaBox", "BoxObject": "Body/Slots",
         "BoxAnim": {"ref": "Body/Box", "component": "SkeletonGraphic"}, "Item": "Body/RewardItem",
         "AlphaObj": ["Body/Title", "Body/Hint", "Body/Box"],
         "BoxBtn": {"ref": "Body/Box", "component": "Button"},
         "OpenSprite": ET + "chest_open.png", "PopUp": "Body"},
    ], [backdrop(), node("Body", STRETCH, [], [
        title, box, node("Slots", STRETCH, [], slots), hint, item])])
    write("UIPrefab/UILockAreaBox.prefab", root)


def new_area():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), size=(900, 1000)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(760, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "新区域", 76)]),
        node("MapImg", rect((0.5, 1), (0.5, 1), pos=(0, -400), size=(720, 360)),
             [image("Assets/UITexture/area/map/ui_map_2.png", preserveAspect=True)]),
        node("AreaNum", rect((0.5, 1), (0.5, 1), pos=(0, -640), size=(700, 70)),
             [text("区域 2", 48, "#8A6A4A", bold=True, localise=False)]),
        node("AreaName", rect((0.5, 1), (0.5, 1), pos=(0, -720), size=(760, 90)),
             [text("林间木屋", 68, BROWN, bold=True, localise=False)]),
        btn("UnlockBtn", rect((0.5, 0), (0.5, 0), pos=(0, 110), size=(460, 150)),
            TEX + "button_green.png", "出发", 60),
        close(rect((1, 1), (1, 1), pos=(-30, -30), size=(110, 110))),
    ])
    root = node("UINewArea", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UINewArea", "MapImg": {"ref": "Body/Card/MapImg", "component": "Image"},
         "AreaName": {"ref": "Body/Card/AreaName", "component": "RTLText"},
         "AreaNum": {"ref": "Body/Card/AreaNum", "component": "RTLText"},
         "UnlockBtn": {"ref": "Body/Card/UnlockBtn", "component": "Button"},
         "CloseBtn": {"ref": "Body/Card/CloseBtn", "component": "Button"}, "PopUp": "Body"},
    ], [backdrop(), node("Body", STRETCH, [], [card])])
    write("UIPrefab/UINewArea.prefab", root)


def area_row():
    item = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(760, 380)),
                [image("Assets/UITexture/area/map/ui_map_1.png")], [
        node("Band", rect((0, 0), (1, 0), size=(0, 120), pivot=(0.5, 0)),
             [image(TEX + "white.png", "#FFF6E5E6", sliced=True)]),
        node("AreaNum", rect((0, 0), (0, 0), pos=(30, 88), size=(300, 50), pivot=(0, 0.5)),
             [text("区域 1", 40, "#763033", bold=True, align="MiddleLeft", localise=False)]),
        node("AreaName", rect((0, 0), (0, 0), pos=(30, 40), size=(420, 60), pivot=(0, 0.5)),
             [text("花园小屋", 52, BROWN, bold=True, align="MiddleLeft", localise=False)]),
        node("AreaName2", rect((0, 0), (0, 0), pos=(30, 40), size=(420, 60), pivot=(0, 0.5)),
             [text("花园小屋", 52, "#8A8FA3", bold=True, align="MiddleLeft", localise=False)],
             active=False),
        node("Pro", rect((1, 0), (1, 0), pos=(-180, 60), size=(300, 44)),
             [image(TEX + "bar_bg.png", sliced=True)], [
            node("ProImg", rect((0, 0.5), (0, 0.5), size=(1, 36), pivot=(0, 0.5)),
                 [image(TEX + "bar_fill_yellow.png", sliced=True)]),
            node("ProText", STRETCH, [text("0/6", 34, BROWN, bold=True, localise=False)]),
        ], active=False),
        node("FinishCom", rect((1, 1), (1, 1), pos=(-60, -60), size=(100, 100)),
             [image(TEX + "icon_star.png", preserveAspect=True)], active=False),
        btn("ViewBtn", rect((1, 0), (1, 0), pos=(-130, 60), size=(220, 100)),
            TEX + "button_green.png", "查看", 44),
        node("LockImg", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 50), size=(130, 130)),
             [image(TEX + "icon_lock.png", preserveAspect=True)], active=False),
    ])
    return node("Row", rect((0.5, 1), (0.5, 1), size=(800, 400)), [{"type": "UIAreaItem"}],
                [item], active=False)


def area_list():
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -40), size=(920, 1480)),
                [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(760, 150)),
             [image(TEX + "card_header.png", sliced=True)], [
            shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "区域列表", 72)]),
        node("List", rect((0.5, 0), (0.5, 1), pos=(0, 20), size=(840, -220)), [
            image(TEX + "white.png", "#FFFFFF00", raycast=True), {"type": "RectMask2D"},
            {"type": "VirtualScroll", "content": "Content", "horizontal": False, "vertical": True,
             "Item": "Row", "ItemSize": [800, 400], "Spacing": 24,
             "Padding": {"left": 20, "right": 20, "top": 20, "bottom": 20}},
        ], [node("Content", rect((0, 1), (1, 1), size=(0, 400), pivot=(0.5, 1))), area_row()]),
        close(rect((1, 1), (1, 1), pos=(-30, -30), size=(110, 110))),
    ])
    write("UIPrefab/UIArea.prefab", node("UIArea", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIArea", "Grid": "Body/Card/List/Content",
         "scrollRect": {"ref": "Body/Card/List", "component": "VirtualScroll"},
         "CloseBtn": {"ref": "Body/Card/CloseBtn", "component": "Button"}, "PopUp": "Body"},
    ], [backdrop(), node("Body", STRETCH, [], [card])]))
    viewer = node("UIAreaShow", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIAreaShow", "BG": "BG", "CloseBtn": {"ref": "CloseBtn", "component": "Button"}},
    ], [
        node("Sky", STRETCH, [image("Assets/UITexture/bg/sky_garden.png", raycast=True)]),
        node("BG", STRETCH),
        close(rect((1, 1), (1, 1), pos=(-80, -180), size=(120, 120))),
    ])
    write("UIPrefab/UIAreaShow.prefab", viewer)


def main():
    with open(os.path.join(HERE, "..", "estate", "estate_layout.json")) as f:
        layout = json.load(f)
    tables()
    houses(layout)
    effects()
    lock_area()
    chest_panel()
    new_area()
    area_list()
    print("wrote the estate's tables, %d houses, effects and panels" % len(content.AREAS))


if __name__ == "__main__":
    main()
