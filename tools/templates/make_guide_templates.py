#!/usr/bin/env python3
"""The tutorial overlays that the screen templates carry (no file of its own: the screen tools
import these builders and put the overlays into their templates):

  overlay(...)            one step's overlay: the dark mask, the dialogue box with the typed
                          text and the helper, the finger on the lifted control, the early-tap
                          blocker
  first_level_overlay()   the first level's tutorial on the level screen
  level_guides() ...      the step owners of each screen with their overlays

Every overlay draws above the tap blocker and the screens (its own canvas, order 110) and
below the controls it lifts (112, 113); the finger has its own order above those.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import BROWN, STRETCH, TEX, image, node, rect, text  # noqa: E402

GUIDE = "Assets/UITexture/guide/"
OVERLAY_ORDER = 110
FINGER_ORDER = 114
HOLE_ORDER = 112
MASK = "#00000078"  # black at 120/255, the overlays' own tint once a step shows

# Where the dialogue box sits, by the caller's choice: the middle of the box in design units
# from the screen's centre.
BOX_SIZE = (980, 330)


def mask_button(hole="MaskRect"):
    comp = {"type": "ImageMask", "color": MASK, "raycastTarget": True}
    if hole:
        comp["inner_trans"] = {"ref": "../" + hole, "component": "RectTransform"}
    return node("MaskBtn", STRETCH, [comp, {"type": "Button", "pressedScale": 1}])


def dialogue(key_text, box_y, hint=None, name="Box"):
    """The cream card with the helper tile and the typed text; `hint` is a small line below."""
    children = [
        node("Helper", rect((0, 0.5), (0, 0.5), pos=(130, 10), size=(200, 200)),
             [image(GUIDE + "helper.png", preserveAspect=True)]),
        node("DesText", rect((0, 0), (1, 1), pos=(110, 14), size=(-300, -70)),
             [text(key_text, 46, BROWN, align="MiddleLeft", bold=True, bestFit=False,
                   wrap=True)]),
    ]
    if hint:
        children.append(node("Hint", rect((0, 0), (1, 0), pos=(110, 34), size=(-300, 44)),
                             [text(hint, 34, "#A07A55", align="MiddleRight")]))
    return node(name, rect((0.5, 0.5), (0.5, 0.5), pos=(0, box_y), size=BOX_SIZE),
                [image(TEX + "card.png", sliced=True)], children)


def finger(name="Finger"):
    return node(name, rect((0.5, 0.5), (0.5, 0.5), size=(150, 180), pivot=(0.4, 0.93)),
                [image(GUIDE + "finger.png", preserveAspect=True),
                 {"type": "SortingGroup", "sortingOrder": FINGER_ORDER}])


def up_mask():
    return node("UpMaskBtn", STRETCH, [image(TEX + "white.png", color="#00000000", raycast=True)])


# The six overlays: does the text type, does a module get lifted, what does a mask tap do.
KINDS = {
    "UIGuide1": {"typed": True, "module": False, "hint": "点击任意处继续"},
    "UIGuide2": {"typed": False, "module": True, "hint": None},
    "UIGuide3": {"typed": True, "module": True, "hint": "点击任意处继续"},
    "UIGuide4": {"typed": True, "module": True, "hint": None},
    "UIGuide5": {"typed": True, "module": True, "hint": None},
    "UIGuide6": {"typed": True, "module": True, "hint": "点击空白处跳过"},
}


def overlay(name, kind, box_y, module=None, static=None):
    """`module` is the path
    of the control to lift, relative to the overlay; `static` a text shown as it is (a step
    whose text request answers nothing)."""
    k = KINDS[kind]
    fields = {"type": kind, "MaskBtn": {"ref": "MaskBtn", "component": "Button"},
              "MaskRect": {"ref": "MaskRect", "component": "RectTransform"},
              "UpMaskBtn": "UpMaskBtn"}
    children = [mask_button(), node("MaskRect", rect((0.5, 0.5), (0.5, 0.5), size=(10, 10)))]
    if k["typed"]:
        fields["DesText"] = {"ref": "Box/DesText", "component": "RTLText"}
        children.append(dialogue("", box_y, k["hint"]))
    elif static:
        children.append(dialogue(static, box_y, k["hint"]))
    if k["module"]:
        if module:
            fields["GuideModule"] = module
        fields["Finger"] = "Finger"
        children.append(finger())
    children.append(up_mask())
    return node(name, STRETCH, [{"type": "Canvas", "overrideSorting": True,
                                 "sortingOrder": OVERLAY_ORDER}, fields], children, active=False)


def owner(name, component, overlays, extra=None):
    fields = {"type": component}
    for i, o in enumerate(overlays):
        fields["Guide%d" % (i + 1)] = o["name"]
    if extra:
        fields.update(extra)
    return node(name, STRETCH, [fields], overlays)


# --- the level screens ----------------------------------------------------------------------------

# The level screen's parts the first level's tutorial lifts, in its order: the goal bar, the
# board, the tray's tiles and the clearing sparkles.
SHOW_ITEMS = ["CollectTarget", "ShowContent", "GameFinish", "ClearFx"]
BOARD_POS, BOARD_SIZE = (0, 80), (960, 960)


def first_level_overlay():
    hole = node("HoleMask", rect((0.5, 0.5), (0.5, 0.5), pos=BOARD_POS, size=BOARD_SIZE), [
        {"type": "ImageMask", "color": "#000000CC", "raycastTarget": False,
         "inner_trans": {"ref": "HoleRect", "component": "RectTransform"}},
        {"type": "SortingGroup", "sortingOrder": HOLE_ORDER},
    ], [node("HoleRect", STRETCH)], active=False)
    fields = {"type": "LevelGuideLv1", "MaskBtn": {"ref": "MaskBtn", "component": "Button"},
              "UpMaskBtn": "UpMaskBtn", "Container": "Box", "FingerCom": "Finger",
              "DesText": {"ref": "Box/DesText", "component": "RTLText"},
              "ShowItem": ["../../" + n for n in SHOW_ITEMS],
              "HoleMask": {"ref": "HoleMask", "component": "ImageMask"},
              "HoleRect": {"ref": "HoleMask/HoleRect", "component": "RectTransform"}}
    return node("Guide5", STRETCH, [{"type": "Canvas", "overrideSorting": True,
                                     "sortingOrder": OVERLAY_ORDER}, fields], [
        mask_button(hole=None), hole,
        dialogue("", 640, "点击任意处继续"),
        finger(), up_mask(),
    ], active=False)


def level_guides():
    """LevelGuide on the level screen: 140, 150, 160, 170 and the first level."""
    boosters = [("Guide1", "guide_step_140", "LoupeBtn"), ("Guide2", "guide_step_150", "AlignBtn"),
                ("Guide3", "guide_step_160", "ColorBallBtn"), ("Guide4", "guide_step_170", "UndoBtn")]
    overlays = [overlay(n, "UIGuide4", -300, module="../../BottomBg/" + btn)
                for n, _, btn in boosters]
    overlays.append(first_level_overlay())
    return owner("LevelGuide", "LevelGuide", overlays)


def level_target_guides():
    """LevelTargetGuide on the start panel: 20 (the goal card) and 30 (the start button)."""
    return owner("LevelTargetGuide", "LevelTargetGuide", [
        overlay("Guide1", "UIGuide3", 720, module="../../Card/Targets"),
        overlay("Guide2", "UIGuide4", 720, module="../../Card/StartBtn"),
    ])


def fail_guides():
    """LevelWinGuide on the first fail panel: 80, the free continue."""
    return owner("LevelWinGuide", "LevelWinGuide", [
        overlay("Guide1", "UIGuide4", 730, module="../../Card/PlayBtn"),
    ])


# --- the home screen --------------------------------------------------------------------------


def home_guides():
    """UIHomeGuide on the home page: 0, 10, 90, 100, 120 and 121."""
    return owner("HomeGuide", "UIHomeGuide", [
        overlay("Guide1", "UIGuide1", 0),
        overlay("Guide2", "UIGuide4", -20, module="../../Bottom/LevelBtn"),
        overlay("Guide3", "UIGuide1", 0),
        overlay("Guide4", "UIGuide4", -20, module="../../Bottom/AreaBtn"),
        overlay("Guide5", "UIGuide1", 0),
        overlay("Guide6", "UIGuide6", -20, module="../../Bottom/LevelBtn"),
    ])


def main_control_guides():
    """MainControlGuide on the main screen shell: 180, pointing at the teams tab."""
    return owner("MainControlGuide", "MainControlGuide", [
        overlay("Guide1", "UIGuide2", -300, module="../../TabBar/Tabs/Bg3/Tab3",
                static="恭喜升到32级！战队已经开放，和朋友一起闯关吧。"),
    ])


def lock_area_guides():
    """LockAreaGuide on the area unlock panel: 110 (its module is the first row's buy button,
    given when the rows are built)."""
    return owner("LockAreaGuide", "LockAreaGuide", [overlay("Guide1", "UIGuide5", -560)])
