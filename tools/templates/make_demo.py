#!/usr/bin/env python3
"""Writes the platform demo screen template (assets/Assets/UIPrefab/Demo/DemoScreen.prefab).

The demo shows the widgets of the platform layer: a backdrop, nine-slice cards, a sample line
in each of the game's nineteen languages in a scrolling list, buttons and a toggle.
Run from anywhere: python3 tools/templates/make_demo.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UIPrefab", "Demo", "DemoScreen.prefab")
TEX = "Assets/UITexture/"

BROWN = "#6B4423"
WHITE = "#FFFFFF"

SAMPLES = [
    ("Chinese", "简体中文", "第12关完成！点击三个相同的方块来消除。"),
    ("Traditional", "繁體中文", "第12關完成！點擊三個相同的方塊來消除。"),
    ("English", "English", "Level 12 complete! Tap three matching tiles to clear them."),
    ("Korean", "한국어", "12레벨 완료! 같은 타일 세 개를 눌러 없애세요."),
    ("Japanese", "日本語", "レベル12クリア！同じタイルを3つタップして消そう。"),
    ("German", "Deutsch", "Level 12 geschafft! Tippe auf drei gleiche Steine, um sie zu entfernen."),
    ("Russian", "Русский", "Уровень 12 пройден! Нажмите на три одинаковые плитки, чтобы убрать их."),
    ("French", "Français", "Niveau 12 terminé ! Touchez trois tuiles identiques pour les effacer."),
    ("Persian", "فارسی", "مرحله 12 تمام شد! روی سه کاشی یکسان بزنید تا پاک شوند."),
    ("Thai", "ไทย", "ผ่านด่าน 12 แล้ว! แตะสามชิ้นที่เหมือนกันเพื่อลบออก"),
    ("Spanish", "Español", "¡Nivel 12 completado! Toca tres fichas iguales para eliminarlas."),
    ("Indonesian", "Bahasa Indonesia", "Level 12 selesai! Ketuk tiga ubin yang sama untuk menghapusnya."),
    ("Portuguese", "Português", "Nível 12 concluído! Toque em três peças iguais para removê-las."),
    ("Arabic", "العربية", "المستوى 12 مكتمل! اضغط على ثلاث قطع متطابقة لإزالتها."),
    ("Vietnamese", "Tiếng Việt", "Hoàn thành màn 12! Chạm vào ba ô giống nhau để xóa chúng."),
    ("Italian", "Italiano", "Livello 12 completato! Tocca tre tessere uguali per eliminarle."),
    ("Dutch", "Nederlands", "Level 12 voltooid! Tik op drie gelijke tegels om ze weg te halen."),
    ("Turkish", "Türkçe", "12. seviye tamamlandı! Üç aynı taşa dokunarak onları temizle."),
    ("Polish", "Polski", "Poziom 12 ukończony! Dotknij trzech takich samych płytek, aby je usunąć."),
]
RTL = {"Persian", "Arabic"}


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(sprite=None, color=WHITE, sliced=False, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = TEX + sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(value, size=48, color=BROWN, align="MiddleLeft", bold=False, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "bold": bold}
    c.update(extra)
    return c


def button(name, label, sprite, pos, size=(300, 130)):
    return {
        "name": name,
        "rect": rect((0.5, 0.5), (0.5, 0.5), pos, size),
        "components": [image("common/" + sprite, sliced=True), {"type": "Button", "pressedScale": 0.94}],
        "children": [{
            "name": "Label",
            "rect": rect((0, 0), (1, 1), (0, 6), (-24, -20)),
            "components": [text(label, 50, WHITE, "MiddleCenter", bold=True, raycastTarget=False,
                                bestFit=True, bestFitMin=28, bestFitMax=50)],
        }],
    }


def row(i, key, native, sample):
    rtl = key in RTL
    return {
        "name": "Row_" + key,
        "rect": rect((0, 1), (0, 1), (0, 0), (960, 200)),
        "components": [image("common/card.png", sliced=True)],
        "children": [
            {"name": "Language", "rect": rect((0, 1), (1, 1), (0, -40), (-72, 44)),
             "components": [text(native, 36, "#B07A3C", "MiddleRight" if rtl else "MiddleLeft", bold=True)]},
            {"name": "Sample", "rect": rect((0, 0), (1, 1), (0, -18), (-72, -96)),
             "components": [text(sample, 40, BROWN, "MiddleRight" if rtl else "MiddleLeft",
                                 bestFit=True, bestFitMin=24, bestFitMax=40)]},
        ],
    }


def main():
    rows = [row(i, k, n, s) for i, (k, n, s) in enumerate(SAMPLES)]
    doc = {
        "name": "DemoScreen",
        "rect": rect((0, 0), (1, 1)),
        "components": [],
        "children": [
            {"name": "Backdrop", "rect": rect((0, 0), (1, 1)),
             "components": [image("bg/sky_garden.png", raycast=False)]},
            {"name": "Header", "rect": rect((0.5, 1), (0.5, 1), (0, -150), (1000, 210)),
             "components": [image("common/card.png", sliced=True)],
             "children": [
                 {"name": "Title", "rect": rect((0, 0), (1, 1), (0, 18), (-80, -70)),
                  "components": [text("Brelm Match", 88, BROWN, "MiddleCenter", bold=True)]},
                 {"name": "Subtitle", "rect": rect((0, 0), (1, 0), (0, 40), (-80, 50), (0.5, 0.5)),
                  "components": [text("<color=#5CB85C>●</color> <sprite=0> nineteen languages, one game <sprite=1>",
                                      36, "#8A5A2B", "MiddleCenter",
                                      spriteSet=[TEX + "common/icon_star.png", TEX + "common/icon_coin.png"])]},
             ]},
            {"name": "List", "rect": rect((0.5, 0), (0.5, 1), (0, 40), (1000, -600)),
             "components": [{"type": "RectMask2D"},
                            {"type": "Image", "color": "#FFFFFF00"},
                            {"type": "ScrollRect", "content": "Content", "horizontal": False,
                             "movementType": "Elastic"}],
             "children": [
                 {"name": "Content", "rect": rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                  "components": [{"type": "VerticalLayoutGroup", "spacing": 22, "padding": [20, 20, 10, 10],
                                  "childAlignment": "UpperCenter"},
                                 {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
                  "children": rows},
             ]},
            {"name": "Footer", "rect": rect((0.5, 0), (0.5, 0), (0, 150), (1000, 190)),
             "children": [
                 button("PlayButton", "Play", "button_green.png", (-330, 0)),
                 button("SoundButton", "Sound", "button_blue.png", (0, 0)),
                 button("CloseButton", "Music", "button_coral.png", (330, 0)),
             ]},
        ],
    }
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
