#!/usr/bin/env python3
"""Writes the template of the leaderboard page (page 4 of the main screen):

  assets/Assets/UIPrefab/UIRank.prefab   two tabs (players, teams), the scope button (region or
                                         world), the ranked list, and the row templates of a
                                         player and of a team with its details bubble

The main screen's template nests it as its "RankPage". Run from anywhere:
python3 tools/templates/make_rank_templates.py, then make_home_templates.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import BROWN, STRETCH, TEX, WHITE, image, node, rect, shadowed, text, write  # noqa
from make_shop_templates import button, scroll_list  # noqa

RANK = "Assets/UITexture/Rank/"
ROW_W, ROW_H = 900, 170
MUTED = "#8A6A4A"
TAB_BAR_H = 220  # the main screen's tab bar covers the page's foot


def ref(path, component):
    return {"ref": path, "component": component}


def plain(value, size, color=BROWN, align="MiddleLeft", bold=True):
    # Other players' text: never read as markup, never localised; a long one shrinks to fit (a
    # box that cuts lines would drop a whole line of a tall script such as Arabic).
    return text(value, size, color, align=align, bold=bold, localise=False, richText=False,
                wrap=False)


def rank_place():
    return [
        node("Icon", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(110, 110)),
             [image("Assets/UITexture/Act_Team/ui_hd_ph1.png", preserveAspect=True)]),
        node("RankNum", rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(130, 90)),
             [text("4", 56, MUTED, bold=True, localise=False, wrap=False)], active=False),
    ]


def user_row():
    item = node("Item", rect((0.5, 0.5), (0.5, 0.5), size=(ROW_W, ROW_H)),
                [image(RANK + "ui_ph_floortext.png", sliced=True)], rank_place() + [
        node("CityIcon", rect((0, 0.5), (0, 0.5), pos=(215, 0), size=(96, 96)),
             [image("Assets/UITexture/CityIcon/el_3.png", preserveAspect=True)]),
        node("NameText", rect((0, 0.5), (1, 0.5), pos=(290, 22), size=(-490, 64), pivot=(0, 0.5)),
             [plain("Player", 48, "#3D4B57")]),
        node("CityText", rect((0, 0.5), (1, 0.5), pos=(290, -36), size=(-490, 48), pivot=(0, 0.5)),
             [plain("CN", 36, MUTED, bold=False)]),
        node("Grade", rect((1, 0.5), (1, 0.5), pos=(-100, 0), size=(150, 130)), [], [
            node("Caption", rect((0, 1), (1, 1), pos=(0, -24), size=(0, 44)),
                 [text("等级", 34, MUTED, bold=False, wrap=False)]),
            node("GradeText", rect((0, 0), (1, 0), pos=(0, 40), size=(0, 70)),
                 [text("1", 56, BROWN, bold=True, localise=False, wrap=False)]),
        ]),
    ])
    return node("UserItem", rect((0.5, 1), (0.5, 1), size=(ROW_W, ROW_H)), [], [item], active=False)


def stat(name, icon, down, x):
    return node(name + "Box", rect((1, 0.5), (1, 0.5), pos=(x, 0), size=(150, 120)), [], [
        node("Glyph", rect((0.5, 1), (0.5, 1), pos=(0, -30), size=(60, 60)),
             [image(TEX + icon, preserveAspect=True)]),
        node(down, rect((0, 0), (1, 0), pos=(0, 28), size=(0, 56)),
             [image(RANK + "ui_ph_dk.png", sliced=True)]),
        node(name, rect((0, 0), (1, 0), pos=(0, 28), size=(-10, 56)),
             [text("0", 40, BROWN, bold=True, localise=False, wrap=False)]),
    ])


def team_row():
    item = button("Item", rect((0.5, 0.5), (0.5, 0.5), size=(ROW_W, ROW_H)),
                  RANK + "ui_ph_floortext.png", rank_place() + [
        node("CityIcon", rect((0, 0.5), (0, 0.5), pos=(215, 0), size=(110, 110)),
             [image(TEX + "icon_team.png", preserveAspect=True)]),
        node("NameText", rect((0, 0.5), (1, 0.5), pos=(290, 0), size=(-620, 70), pivot=(0, 0.5)),
             [plain("Team", 48, "#3D4B57")]),
        stat("TeamNum", "icon_team.png", "Down1", -250),
        stat("Score", "icon_trophy.png", "Down2", -95),
    ], pressed=0.98)
    details = node("Details", rect((1, 0), (1, 0), pos=(-240, -70), size=(300, 150)),
                   [image(RANK + "bubble.png", sliced=True, raycast=True),
                    {"type": "UIRankTeamDetailAnim"}], [
        button("ViewBtn", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -8), size=(240, 96)),
               TEX + "button_green.png", [
            shadowed("Label", rect((0, 0), (1, 1), pos=(0, 4), size=(-24, -20)), "查看", 46)]),
    ], active=False)
    return node("TeamItem", rect((0.5, 1), (0.5, 1), size=(ROW_W, ROW_H)), [], [item, details],
                active=False)


def tabs():
    def one(name, x, sprite, label):
        return node(name, rect((0.5, 1), (0.5, 1), pos=(x, -330), size=(420, 136)),
                    [image(sprite, raycast=True),
                     {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                      "pressedScale": 0.96}], [
            shadowed("Label", rect((0, 0), (1, 1), pos=(40 if x < 0 else -40, 8), size=(-170, -40)),
                     label, 52, color=WHITE)])
    return [one("LeftBtn", -215, RANK + "ui_ph_tab_2.png", "玩家"),
            one("RightBtn", 215, RANK + "ui_ph_tab_1_1.png", "队伍")]


def scope(name, label, icon, active):
    b = button(name, rect((1, 1), (1, 1), pos=(-190, -40), size=(260, 100)),
               TEX + "button_blue.png", [
        node("Glyph", rect((0, 0.5), (0, 0.5), pos=(52, 4), size=(60, 60)),
             [image(icon, preserveAspect=True)]),
        shadowed("Label", rect((0, 0), (1, 1), pos=(36, 6), size=(-100, -30)), label, 44),
    ])
    if not active:
        b["active"] = False
    return b


def rank_page():
    top, bottom = 420, TAB_BAR_H + 30  # under the tabs, over the main screen's tab bar
    card = node("Card", rect((0, 0), (1, 1), pos=(0, (bottom - top) / 2), size=(-60, -(top + bottom))),
                [image(TEX + "card.png", sliced=True)], [
        scope("CityBtn", "地区", "Assets/UITexture/profile/icon_globe.png", True),
        scope("WorldBtn", "全球", "Assets/UITexture/profile/icon_globe.png", False),
        scroll_list("Scroll", rect((0, 0), (1, 1), pos=(0, -60), size=(-40, -160)), 14,
                    [0, 0, 10, 30]),
        node("CircleCom", rect((0.5, 0.5), (0.5, 0.5), size=(150, 150)),
             [image(TEX + "spinner.png"), {"type": "CircleAnim"}], active=False),
    ])
    scroll = card["children"][2]
    # A sideways swipe on the list turns the main screen's pages.
    scroll["components"][2]["type"] = "CustomScrollRect"
    # Rows are made from the last rank to the first; the list shows them first to last.
    scroll["children"][0]["components"][0]["reverseArrangement"] = True
    header = node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(760, 150)),
                  [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), "排行榜", 80)])
    fields = {
        "type": "UIRank",
        "LeftBtn": ref("LeftBtn", "Image"), "RightBtn": ref("RightBtn", "Image"),
        "WorldBtn": "Card/WorldBtn", "CityBtn": "Card/CityBtn",
        "Grid": "Card/Scroll/Grid", "UserItem": "Templates/UserItem",
        "TeamItem": "Templates/TeamItem", "CircleCom": "Card/CircleCom",
        "scrollRect": ref("Card/Scroll", "CustomScrollRect"),
    }
    return node("RankPage", STRETCH, [fields], [
        node("Backdrop", STRETCH, [image(TEX + "white.png", "#F1FFE8E6", sliced=True)]),
        header, *tabs(), card,
        node("Templates", STRETCH, [], [user_row(), team_row()], active=False),
    ])


def main():
    write("UIPrefab/UIRank.prefab", rank_page())
    print("wrote UIPrefab/UIRank.prefab")


if __name__ == "__main__":
    main()
