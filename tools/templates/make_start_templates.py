#!/usr/bin/env python3
"""Writes the templates of start-up:

  assets/Assets/Scenes/Start.prefab     the start scene: the UI root "UICanvas" with the splash,
                                        the kept objects (sound, clock, input, crash reporting)
                                        and the start component
  assets/Assets/Scenes/Loading.prefab   the loading scene: backdrop, title, progress bar, the
                                        three dots, the version
  assets/Assets/Scenes/GameMain.prefab  the main scene (the panels live under the kept UI root)
  assets/Assets/UIPrefab/UILoad.prefab  the loading panel (nothing opens it today)
  the ten object templates the loading chain preloads (tiles, layers, effects), which the level
  and effect issues will flesh out

Run from anywhere: python3 tools/templates/make_start_templates.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "Assets")
TEX = "Assets/UITexture/common/"
WHITE = "#FFFFFF"
BROWN = "#6B4423"
CREAM = "#FFF6E5"
SUN = "#FFC83D"
SHADOW = "#00000055"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1))


def image(sprite, color=WHITE, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size, color=BROWN, align="MiddleCenter", bold=False, localise=True, **extra):
    c = {"type": "RTLText", "text": value, "fontSize": size, "color": color, "alignment": align,
         "bold": bold, "raycastTarget": False, "bestFit": True, "bestFitMin": max(24, size // 2),
         "bestFitMax": size}
    if not localise:
        c["isChangeLang"] = True
    c.update(extra)
    return c


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def shadowed(name, r, value, size, color=WHITE, localise=True, bold=True, align="MiddleCenter"):
    """A label with a soft dark copy under it, for text on coloured art."""
    return node(name, r, [], [
        node("Shadow", rect((0, 0), (1, 1), pos=(0, -4)),
             [text(value, size, SHADOW, align, bold, localise)]),
        node("Label", STRETCH, [text(value, size, color, align, bold, localise)]),
    ])


def write(rel, doc):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


# --- the three scenes -----------------------------------------------------------------------------


def start_scene():
    splash = node("GameIcon", STRETCH, [image("Assets/UITexture/bg/loading_splash.png")], [
        shadowed("Title", rect((0.5, 0.62), (0.5, 0.62), size=(960, 200)), "Brelm Match", 120,
                 localise=False),
    ])
    canvas = node("UICanvas", STRETCH, [{"type": "Canvas", "sortingOrder": 0}, {"type": "UICanvas"}],
                  [splash])
    kept = [
        node("SoundManager", rect((0, 0), (0, 0), size=(0, 0)),
             [{"type": "SoundManager", "musicLoop": True}]),
        node("GlobalUtil", rect((0, 0), (0, 0), size=(0, 0)), [{"type": "GlobalUtil"}]),
        node("EventSystem", rect((0, 0), (0, 0), size=(0, 0))),
        node("CrashReportInit", rect((0, 0), (0, 0), size=(0, 0)), [{"type": "CrashReportInit"}]),
    ]
    return node("Start", STRETCH, [
        {"type": "GameStart",
         "DontDestroyObj": ["UICanvas", "SoundManager", "GlobalUtil", "EventSystem",
                            "CrashReportInit"],
         "GameIcon": "UICanvas/GameIcon"},
    ], [canvas] + kept)


# "Loading" ends at this fraction of its row; the dots follow it at the same size and height, so
# they read as the word's own trailing dots.
DESC_SPLIT = 0.62


def dots():
    out = []
    for i in range(3):
        out.append(shadowed("Dot%d" % (i + 1), rect((0, 0.5), (0, 0.5), pos=(14 + 22 * i, 0), size=(24, 90)),
                            ".", 56, localise=False))
    return out


def loading_desc():
    return node("Desc", rect((0.5, 0), (0.5, 0), pos=(0, 430), size=(820, 90)), [], [
        shadowed("Text", rect((0, 0), (DESC_SPLIT, 1)), "加载中", 56, align="MiddleRight"),
        node("Dots", rect((DESC_SPLIT, 0.5), (DESC_SPLIT, 0.5), pos=(50, 0), size=(100, 90)), [],
             dots()),
    ])


def loading_scene():
    bar = node("ProgressBar", rect((0.5, 0), (0.5, 0), pos=(0, 330), size=(820, 64)),
               [image(TEX + "bar_bg.png", sliced=True)], [
        node("Fill", rect((0, 0), (1, 1), size=(-16, -16)),
             [image(TEX + "bar_fill.png", imageType="Filled", fillMethod="Horizontal",
                    fillOrigin=0, fillAmount=0)]),
    ])
    desc = loading_desc()
    version = node("Version", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(600, 60)),
                   [text("V1.0.0", 36, "#FFFFFFDD", localise=False)])
    title_card = node("TitleCard", rect((0.5, 1), (0.5, 1), pos=(0, -520), size=(900, 300)), [], [
        shadowed("Title", rect((0, 0), (1, 1)), "Brelm Match", 128, localise=False),
    ])
    # What the privacy step is handed; it shows nothing of its own.
    privacy = node("Privacy", rect((0.5, 0), (0.5, 0), pos=(0, 200), size=(900, 50)))
    return node("Loading", STRETCH, [
        {"type": "Loading",
         "DotObj": ["Desc/Dots/Dot1", "Desc/Dots/Dot2", "Desc/Dots/Dot3"],
         "VersionText": {"ref": "Version", "component": "RTLText"},
         "PrivacyObj": "Privacy",
         "ProgressBar": {"ref": "ProgressBar/Fill", "component": "Image"},
         # The home screen's backdrop, the biggest picture it shows, warms up with the tiles.
         "LoadSpritePath": ["Assets/UITexture/bg/sky_garden.png"]},
    ], [
        node("Backdrop", STRETCH, [image("Assets/UITexture/bg/loading.png")]),
        title_card, desc, bar, privacy, version,
    ])


def game_main_scene():
    return node("GameMain", rect((0, 0), (0, 0), size=(0, 0)))


def load_panel():
    return node("UILoad", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UILoad", "Bg": {"ref": "Bg", "component": "Image"},
         "DotObj": ["Desc/Dots/Dot1", "Desc/Dots/Dot2", "Desc/Dots/Dot3"],
         "version": {"ref": "Version", "component": "RTLText"},
         "Desc": {"ref": "Desc/Text/Label", "component": "RTLText"}},
    ], [
        node("Bg", STRETCH, [image("Assets/UITexture/bg/loading.png", raycast=True)]),
        loading_desc(),
        node("Version", rect((0.5, 0), (0.5, 0), pos=(0, 120), size=(600, 60)),
             [text("V 1.0.0", 36, "#FFFFFFDD", localise=False)]),
    ])


# --- the preloaded object templates -------------------------------------------------------------------
# Small but whole objects with the parts their features look up; the level and effect issues
# give them their behaviour.


def effect(name, color, count):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(200, 200)), [
        {"type": "ParticleSystem", "duration": 0.8, "loop": False, "playOnAwake": True,
         "count": count, "speed": 260, "startSize": 26, "startColor": color},
    ])


def preloads():
    return {
        "UIPrefab/level/RollIcon.prefab": node("RollIcon", rect((0.5, 0.5), (0.5, 0.5), size=(100, 100)),
                                              [image("Assets/UITexture/level/icon/1001.png")]),
        # GameItem and GameLayer come from make_level_screens.py.
        "UIPrefab/level/CollectItem.prefab": node("CollectItem", rect((0.5, 0.5), (0.5, 0.5), size=(120, 120)), [], [
            node("Icon", STRETCH, [image("Assets/UITexture/level/icon/2001.png")]),
            node("Num", rect((1, 0), (1, 0), pos=(-10, 10), size=(90, 50)),
                 [text("0", 40, WHITE, bold=True, localise=False)]),
        ]),
        "LiziPrefab/teshuwupin_paopao.prefab": effect("teshuwupin_paopao", "#BFE6FFCC", 14),
        # CoinAnim comes from make_motion_templates.py.
        # PropsAnim10004 comes from make_level_screens.py.
        "OtherPrefab/LevelPropsLizi/PropsMove10004.prefab": effect("PropsMove10004", "#FFD75EFF", 10),
        "OtherPrefab/LevelPropsLizi/PropsZaKai10004.prefab": effect("PropsZaKai10004", "#FF9E5BFF", 18),
        "OtherPrefab/LevelPropsLizi/PropsBZSK10004.prefab": effect("PropsBZSK10004", "#FFFFFFFF", 24),
    }


def main():
    write("Scenes/Start.prefab", start_scene())
    write("Scenes/Loading.prefab", loading_scene())
    write("Scenes/GameMain.prefab", game_main_scene())
    write("UIPrefab/UILoad.prefab", load_panel())
    for rel, doc in preloads().items():
        write(rel, doc)
    print("wrote the scenes, the loading panel and %d preloads" % len(preloads()))


if __name__ == "__main__":
    main()
