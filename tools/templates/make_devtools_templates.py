#!/usr/bin/env python3
"""Writes the template of the developer test panel (developer builds only):

  assets/Assets/UIPrefab/UITestModel.prefab   input rows and switch buttons on a scrolling card

The panel is not in the registry: developer builds add it when they link the panel.
Run from anywhere: python3 tools/templates/make_devtools_templates.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, STRETCH, TEX, WHITE, image, node, rect,  # noqa
                                  shadowed, text, write)


def label(name, r, size, color=BROWN, align="MiddleLeft"):
    # Developer texts are set by code in Chinese and never translated.
    return node(name, r, [text("", size, color, align, localise=False)])


def button_comp():
    return {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"}, "pressedScale": 0.94}


def input_row():
    return node("Item1", rect((0, 1), (1, 1), size=(0, 130)), [image(TEX + "card.png", sliced=True)], [
        label("Describe", rect((0, 0), (0, 1), pos=(190, 0), size=(330, -20)), 40),
        node("InputText", rect((0, 0.5), (0, 0.5), pos=(560, 0), size=(360, 96)),
             [image(TEX + "bar_bg.png", sliced=True, raycast=True),
              {"type": "InputField", "textComponent": {"ref": "Text", "component": "RTLText"},
               "placeholder": "Placeholder", "characterLimit": 12}], [
            label("Placeholder", rect((0, 0), (1, 1), size=(-30, 0)), 36, "#8A5A2B99"),
            label("Text", rect((0, 0), (1, 1), size=(-30, 0)), 40),
        ]),
        node("GetInput", rect((0, 0), (0, 0)), []),
        node("SureBtn", rect((1, 0.5), (1, 0.5), pos=(-110, 0), size=(180, 100)),
             [image(TEX + "button_green.png", sliced=True, raycast=True), button_comp()],
             [shadowed("Label", STRETCH, "OK", 40, localise=False)]),
    ], active=False)


def button_row():
    return node("Item2", rect((0, 1), (0, 1), size=(440, 120)),
                [image(TEX + "button_blue.png", sliced=True, raycast=True), button_comp()],
                [label("Describe", rect((0, 0), (1, 1), size=(-30, -10)), 38, WHITE, "MiddleCenter")],
                active=False)


def scroll(name, r, content_layout, template):
    return node(name, r, [{"type": "RectMask2D"}, {"type": "Image", "color": "#FFFFFF00", "raycastTarget": True},
                          {"type": "ScrollRect", "content": "Content", "horizontal": False,
                           "movementType": "Elastic"}], [
        node("Content", rect((0, 1), (1, 1), pivot=(0.5, 1)),
             [content_layout, {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
        template,
    ])


def panel():
    grid1 = scroll("List1", rect((0, 0.42), (1, 1), pos=(0, -130), size=(-60, -170)),
                   {"type": "VerticalLayoutGroup", "spacing": 14, "padding": [10, 10, 10, 10],
                    "childAlignment": "UpperCenter", "childControlWidth": True},
                   input_row())
    grid2 = scroll("List2", rect((0, 0), (1, 0.42), pos=(0, 30), size=(-60, -60)),
                   {"type": "GridLayoutGroup", "cellSize": [440, 120], "spacing": [20, 16],
                    "padding": [10, 10, 10, 10], "childAlignment": "UpperCenter"},
                   button_row())
    card = node("Card", rect((0, 0), (1, 1), size=(-60, -260)), [image(TEX + "card.png", sliced=True)], [
        node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -10), size=(700, 130)),
             [image(TEX + "card_header.png", sliced=True)],
             [shadowed("Title", rect((0, 0), (1, 1), size=(-60, -20)), "开发者测试", 64, localise=False)]),
        node("CloseBtn", rect((1, 1), (1, 1), pos=(-20, -20), size=(110, 110)),
             [image(TEX + "close.png", raycast=True, preserveAspect=True), button_comp()]),
        grid1, grid2,
    ])
    fields = {
        "Grid1": {"ref": "Card/List1/Content", "component": "RectTransform"},
        "Item1": "Card/List1/Item1",
        "Grid2": {"ref": "Card/List2/Content", "component": "RectTransform"},
        "Item2": "Card/List2/Item2",
        "CloseBtn": {"ref": "Card/CloseBtn", "component": "Button"},
    }
    return node("UITestModel", STRETCH, [{"type": "CanvasGroup"}, dict({"type": "UITestModel"}, **fields)], [
        node("Dim", STRETCH, [image(TEX + "white.png", color="#1B1030B3", raycast=True)]),
        card,
    ])


def main():
    write("UIPrefab/UITestModel.prefab", panel())
    print("wrote assets/Assets/UIPrefab/UITestModel.prefab")


if __name__ == "__main__":
    main()
