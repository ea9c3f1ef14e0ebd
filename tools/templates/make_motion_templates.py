#!/usr/bin/env python3
"""Writes the templates of the reward motions and widgets:

  assets/Assets/UIPrefab/anim/CoinAnim.prefab            the coin flight (plus label, coin model)
  assets/Assets/UIPrefab/anim/AddPropsAnim.prefab        the item rise
  assets/Assets/UIPrefab/anim/AddLevelRewardAnim.prefab  the level reward rise
  assets/Assets/UIPrefab/anim/RewardItemAnim.prefab      the floating reward item
  assets/Assets/UIPrefab/common/GeneralRewardShow.prefab the reward preview bubble
  assets/Assets/OtherPrefab/StarLizi/starmove.prefab     the trail of a flying coin
  assets/Assets/OtherPrefab/RewardLizi/lizigoumaizakai.prefab  the burst where coins land

Run from anywhere: python3 tools/templates/make_motion_templates.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "Assets")
TEX = "Assets/UITexture/common/"
WHITE = "#FFFFFF"
BROWN = "#6B4423"
CREAM = "#FFF6E5"


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1))


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def image(sprite, color=WHITE, sliced=False):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}
    if sliced:
        c["imageType"] = "Sliced"
    return c


def label(value, size, color=WHITE, align="MiddleCenter", **extra):
    # Numbers are never looked up in the language tables.
    c = {"type": "RTLText", "text": value, "fontSize": size, "color": color, "alignment": align,
         "bold": True, "raycastTarget": False, "isChangeLang": True}
    c.update(extra)
    return c


def glow(name, color, count, size, speed, duration, loop):
    return node(name, rect(size=(160, 160)), [
        {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": True,
         "count": count, "speed": speed, "startSize": size, "startColor": color,
         "raycastTarget": False},
    ])


def coin_anim():
    return node("CoinAnim", rect(size=(120, 120)), [{"type": "PlayCoinMoveAnim"}], [
        node("Icon", rect(size=(96, 96)), [image(TEX + "icon_coin.png")]),
        node("NumText", rect(size=(360, 90)), [label("+0", 64)]),
    ])


def rise(name, component, extra_children=()):
    return node(name, rect(size=(200, 200)), [{"type": component}], [
        node("Icon", rect(pos=(0, 20), size=(140, 140)), [image(TEX + "icon_gift.png")]),
        node("NumText", rect(pos=(0, -70), size=(300, 80)), [label("+1", 56)]),
    ] + list(extra_children))


def level_reward():
    r = rise("AddLevelRewardAnim", "PlayGetPropsMoveAnim",
             [node("CollectIcon", rect(pos=(0, 20), size=(140, 140)),
                   [image(TEX + "icon_star.png")], active=False)])
    return r


def reward_item():
    return node("RewardItemAnim", rect(size=(160, 160)), [{"type": "RewardItemAnim"}], [
        node("Icon", rect(pos=(0, 16), size=(120, 120)), [image(TEX + "icon_gift.png", "#FFFFFF00")]),
        node("NumText", rect(pos=(0, -60), size=(260, 70)), [label("", 50)]),
    ])


def place(index):
    return node("Item%d" % index, rect(pos=((index - 1) * 140, 0), size=(110, 110)),
                [image(TEX + "icon_gift.png")], [
        node("Num", rect((0.5, 0), (0.5, 0), pos=(0, 4), size=(130, 44)),
             [label("x1", 36, BROWN)]),
    ])


def reward_bubble():
    return node("GeneralRewardShow", rect(size=(458, 168)), [
        {"type": "GeneralRewardShow", "ThisRect": ".", "BGRect": "BG", "Navi": "Navi",
         "Item": "BG/Grid/Item0", "Grid2": "BG/Grid2", "Grid": "BG/Grid",
         "NaviPos": [-140, 0, 140], "W_H": [458, 168], "Time": 0.2, "EaseIndex": "OutBack"},
    ], [
        node("Navi", rect(pos=(0, -92), size=(44, 30)), [image(TEX + "white.png", CREAM)]),
        node("BG", rect((0, 0), (1, 0), size=(0, 168), pivot=(0.5, 0)),
             [image(TEX + "tips_bg.png", CREAM, sliced=True)], [
            node("Grid2", rect((0.5, 1), (0.5, 1), pos=(0, -70), size=(420, 110)),
                 [], [place(i) for i in range(3)], active=False),
            node("Grid", rect((0.5, 0), (0.5, 0), pos=(0, 84), size=(420, 110)),
                 [], [place(i) for i in range(3)]),
        ]),
    ], active=False)


def write(rel, doc):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    docs = {
        "UIPrefab/anim/CoinAnim.prefab": coin_anim(),
        "UIPrefab/anim/AddPropsAnim.prefab": rise("AddPropsAnim", "PlayPropsMoveAnim"),
        "UIPrefab/anim/AddLevelRewardAnim.prefab": level_reward(),
        "UIPrefab/anim/RewardItemAnim.prefab": reward_item(),
        "UIPrefab/common/GeneralRewardShow.prefab": reward_bubble(),
        "OtherPrefab/StarLizi/starmove.prefab": glow("starmove", "#FFE58AE0", 6, 18, 60, 0.5, True),
        "OtherPrefab/RewardLizi/lizigoumaizakai.prefab":
            glow("lizigoumaizakai", "#FFD23FFF", 16, 26, 320, 0.8, False),
    }
    for rel, doc in docs.items():
        write(rel, doc)
    print("wrote %d motion templates" % len(docs))


if __name__ == "__main__":
    main()
