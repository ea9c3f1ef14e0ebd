#!/usr/bin/env python3
"""Writes the templates of the two overlays that sit above every screen:

  assets/Assets/UIPrefab/UIWait.prefab  the wait overlay: a dimming mask that swallows taps and a
                                        turning spinner in the middle
  assets/Assets/UIPrefab/UITips.prefab  the floating tip: a rounded dark pill with white text,
                                        drawn above every panel

and the panel registry assets/Resources/UIPathInfo.json with the panels that exist so far.
Run from anywhere: python3 tools/templates/make_overlays.py
"""
import glob
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PREFAB = os.path.join(ROOT, "assets", "Assets", "UIPrefab")
RESOURCES = os.path.join(ROOT, "assets", "Resources")
TEX = "Assets/UITexture/common/"
WHITE = "#FFFFFF"

# Panels the game has today: class name -> template address in the asset store.
PANELS = {
    "UIWait": "Assets/UIPrefab/UIWait.prefab",
    "UIMainControl": "Assets/UIPrefab/UIMainControl.prefab",
    "UILoad": "Assets/UIPrefab/UILoad.prefab",
    "UILevelTarget": "Assets/UIPrefab/UILevelTarget.prefab",
    "UILevel": "Assets/UIPrefab/UILevel.prefab",
}


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1))


def wait_overlay():
    # The mask's own tint starts nearly clear and turns opaque after three seconds; the group
    # caps how dark "opaque" gets, so a long wait dims the game instead of blacking it out.
    mask = {
        "name": "MaskBtn",
        "rect": STRETCH,
        "components": [
            {"type": "CanvasGroup", "alpha": 0.62},
            {"type": "Image", "sprite": TEX + "backdrop.png", "imageType": "Sliced",
             "color": "#FFFFFF03", "raycastTarget": True},
            {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
             "normalColor": WHITE, "pressedColor": WHITE, "pressedScale": 1},
            {"type": "SafeAreaBG"},
        ],
    }
    circle = {
        "name": "Circle",
        "rect": rect((0.5, 0.5), (0.5, 0.5), size=(150, 150)),
        "components": [
            {"type": "Image", "sprite": TEX + "spinner.png", "color": WHITE, "raycastTarget": False},
        ],
    }
    return {
        "name": "UIWait",
        "rect": STRETCH,
        "components": [
            {"type": "CanvasGroup"},
            {"type": "UIWait", "MaskBtn": {"ref": "MaskBtn", "component": "Button"},
             "Circle": "Circle"},
        ],
        "children": [mask, circle],
    }


def tips_overlay():
    text = {
        "name": "TipsText",
        "rect": rect((0, 0), (1, 1), size=(-72, -24)),
        "components": [
            {"type": "RTLText", "text": "", "fontSize": 48, "color": WHITE,
             "alignment": "MiddleCenter", "wrap": True, "bestFit": True, "bestFitMin": 30,
             "bestFitMax": 48, "raycastTarget": False, "isChangeLang": True},
        ],
    }
    body = {
        "name": "TipsBG",
        # Anchored at the lower left of UITipsCom: local positions are design units from the
        # screen's lower-left corner, so (540, height / 2) is the middle of the screen.
        "rect": rect((0, 0), (0, 0), size=(780, 132)),
        "components": [
            {"type": "Image", "sprite": TEX + "tips_bg.png", "imageType": "Sliced",
             "color": WHITE, "raycastTarget": False},
        ],
        "children": [text],
    }
    com = {
        "name": "UITipsCom",
        "active": False,
        "rect": rect((0, 0), (1, 1), pivot=(0, 0)),
        "children": [body],
    }
    return {
        "name": "UITips",
        "rect": STRETCH,
        "components": [
            # Above every panel, also those made after the tip overlay.
            {"type": "Canvas", "overrideSorting": True, "sortingOrder": 50},
            {"type": "UITips", "UITipsCom": "UITipsCom", "TipsBG": "UITipsCom/TipsBG",
             "TipsText": {"ref": "UITipsCom/TipsBG/TipsText", "component": "RTLText"}},
        ],
        "children": [com],
    }


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))


def main():
    write(os.path.join(PREFAB, "UIWait.prefab"), wait_overlay())
    write(os.path.join(PREFAB, "UITips.prefab"), tips_overlay())
    registry = {name: {"Path": path, "LoadType": 1} for name, path in PANELS.items()}
    # Each feature lists its own panels in tools/templates/panels/<feature>.json
    # ({"UIName": "Assets/UIPrefab/UIName.prefab"}), so features never edit one shared table.
    for extra in sorted(glob.glob(os.path.join(os.path.dirname(__file__), "panels", "*.json"))):
        with open(extra, encoding="utf-8") as f:
            for name, path in json.load(f).items():
                registry[name] = {"Path": path, "LoadType": 1}
    write(os.path.join(RESOURCES, "UIPathInfo.json"), registry)


if __name__ == "__main__":
    main()
