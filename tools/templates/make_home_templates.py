#!/usr/bin/env python3
"""Writes the main screen's template:

  assets/Assets/UIPrefab/UIMainControl.prefab   the main screen: five swipeable pages (shop,
      collection, home, teams, ranking) over the sky-and-garden backdrop, the tab bar along the
      bottom, and on the home page the estate picture, the counters, the level and area buttons

Run from anywhere: python3 tools/templates/make_home_templates.py, then make_overlays.py for the
registry (the panel is listed in tools/templates/panels/home.json).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_start_templates import (BROWN, CREAM, SHADOW, STRETCH, SUN, TEX, WHITE, image, node,  # noqa
                                  rect, shadowed, text, write)
from make_shop_templates import shop_page  # noqa: E402
from make_event_strip import strip as event_strip  # noqa: E402

HOME_TEX = "Assets/UITexture/home/"
PAGES = 5
TAB_BAR_H = 220
# Shown and hidden anchored positions of the parts that slide in and out.
TOP_HIDDEN_Y = 320
HOME_BOTTOM_HIDDEN_Y = -720
TAB_BAR_HIDDEN_Y = -300


def button(name, r, sprite, children=(), sliced=True, extra=()):
    return node(name, r, [image(sprite, sliced=sliced, raycast=True),
                          {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
                           "pressedScale": 0.94}] + list(extra), children)


def slide(target, hidden, direction="Up", duration=0.4):
    """A UIMainAnim on the part itself: shown at (0, 0), hidden at `hidden`."""
    return {"type": "UIMainAnim", "AnimCom": target, "StartV2": [0, 0], "EndV2": list(hidden),
            "directionAnim": direction, "duration": duration}


# --- the home page ------------------------------------------------------------------------------


def counter(name, icon_name, icon, value, x, num_extra=(), plus=True, children=()):
    """A cream pill with its icon overlapping the left end and a plus on the right."""
    kids = [
        node(icon_name, rect((0, 0.5), (0, 0.5), pos=(34, 4), size=(112, 112)),
             [image(TEX + icon, preserveAspect=True)]),
        node("NumText", rect((0, 0), (1, 1), pos=(18, 4), size=(-150, -24)),
             [text(value, 50, BROWN, bold=True, localise=False)] + list(num_extra)),
    ]
    if plus:
        kids.append(node("Plus", rect((1, 0.5), (1, 0.5), pos=(-34, 0), size=(60, 60)),
                         [image(TEX + "icon_plus.png")]))
    return button(name, rect((0.5, 1), (0.5, 1), pos=(x, -120), size=(304, 104)),
                  TEX + "card.png", kids + list(children))


def energy_counter():
    # The count sits a little higher to leave room for the timer under it.
    timer = node("EnergyTime", rect((0, 0), (1, 0), pos=(18, 24), size=(-150, 34)),
                 [text("已满", 30, "#8A6A4A", bold=True, localise=False)])
    # Shown only while energy is unlimited: a glowing ring on the icon, an infinity sign where the
    # count stands and the real count on a small badge.
    badge = node("NumDown", STRETCH, [], [
        node("Ring", rect((0, 0.5), (0, 0.5), pos=(34, 4), size=(138, 138)),
             [image(HOME_TEX + "energy_unlimited.png")]),
        node("Infinite", rect((0, 0), (1, 1), pos=(18, 16), size=(-150, -44)),
             [text("∞", 62, "#E39A00", bold=True, localise=False)]),
        node("Count", rect((0, 0.5), (0, 0.5), pos=(78, -34), size=(52, 52)),
             [image(TEX + "red_dot.png")], [
            node("NumDownText", STRETCH, [text("5", 30, WHITE, bold=True, localise=False)]),
        ]),
    ], active=False)
    c = counter("Energy", "EnergyIcon", "icon_energy.png", "5", -338, children=[timer, badge])
    # Count above, timer below.
    c["children"][1]["rect"] = rect((0, 0), (1, 1), pos=(18, 16), size=(-150, -44))
    c["components"].append({"type": "RefreshEnergy"})
    return c


def top_bar():
    coin = counter("Coin", "CoinIcon", "icon_coin.png", "200", 0)
    coin["components"].append({"type": "RefreshCoin"})
    star = counter("Star", "StarIcon", "icon_star.png", "0", 338, plus=False)
    star["components"].append({"type": "RefreshStar"})
    bar = node("Top", rect((0, 1), (1, 1), size=(0, 240), pivot=(0.5, 1)),
               [slide(".", (0, TOP_HIDDEN_Y))], [energy_counter(), coin, star])
    settings = button("SettingsBtn", rect((1, 1), (1, 1), pos=(-96, -236), size=(124, 124)),
                      TEX + "button_blue.png", [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 4), size=(84, 84)),
             [image(TEX + "icon_settings.png", preserveAspect=True)]),
    ])
    bar["children"].append(settings)
    return bar


def area_button():
    bar = node("Pro", rect((0, 0), (1, 0), pos=(54, 34), size=(-240, 34)),
               [image(TEX + "bar_bg.png", sliced=True),
                {"type": "BoxProShowAnim", "ProRect": "Fill", "MinMaxWidth": [36, 286],
                 "ProHeight": 26}], [
        node("Fill", rect((0, 0.5), (0, 0.5), pos=(4, 0), size=(36, 26), pivot=(0, 0.5)),
             [image(TEX + "bar_fill_yellow.png", sliced=True)]),
    ])
    return button("AreaBtn", rect((0.5, 0), (0.5, 0), pos=(0, 600), size=(560, 160)),
                  TEX + "card.png", [
        node("Normal", rect((0, 0.5), (0, 0.5), pos=(92, 2), size=(112, 112)),
             [image(TEX + "icon_home.png", preserveAspect=True)]),
        node("UnlockImg", rect((0, 0.5), (0, 0.5), pos=(92, 2), size=(112, 112)),
             [image(TEX + "icon_gift.png", preserveAspect=True)], active=False),
        node("AreaText", rect((0, 1), (1, 1), pos=(54, -52), size=(-240, 80)),
             [text("区域 1", 52, BROWN, bold=True, align="MiddleLeft", localise=False)]),
        node("ProText", rect((1, 0.5), (1, 0.5), pos=(-74, 0), size=(130, 60)),
             [text("0/10", 40, "#8A6A4A", bold=True, localise=False)]),
        bar,
        node("AreaDefault", rect((1, 1), (1, 1), pos=(-20, -20), size=(10, 10)), active=True),
        node("AreaRedDot", rect((0, 1), (0, 1), pos=(36, -28), size=(52, 52)),
             [image(TEX + "red_dot.png")], active=False),
        node("AreaUnlock", rect((0, 0), (0, 0), pos=(92, 22), size=(120, 40)),
             [text("!", 40, "#FF6B5B", bold=True, localise=False)], active=False),
    ])


def level_button():
    label = shadowed("Text", rect((0, 0), (1, 1), pos=(0, 8), size=(-70, -56)), "关卡 1", 92, localise=False)
    # Clear of the raised icon of the selected tab below it.
    return button("LevelBtn", rect((0.5, 0), (0.5, 0), pos=(0, 372), size=(660, 210)),
                  TEX + "button_green.png", [label],
                  extra=[{"type": "HomeActivityShow",
                          "LevelText": {"ref": "Text/Label", "component": "RTLText"}}])


def home_page():
    # The estate's houses stand here, built by the house display.
    estate = node("HomeBG", STRETCH)
    bottom = node("Bottom", rect((0, 0), (1, 0), size=(0, 700), pivot=(0.5, 0)),
                  [slide(".", (0, HOME_BOTTOM_HIDDEN_Y))], [area_button(), level_button()])
    buttons = {
        "OnClickEnergy": "Top/Energy", "OnClickCoin": "Top/Coin", "OnClickStar": "Top/Star",
        "OnClickSet": "Top/SettingsBtn", "OnClickLevel": "Bottom/LevelBtn",
        "OnClickArea": "Bottom/AreaBtn",
    }
    strip, strip_buttons, strip_dots = event_strip()
    buttons.update(strip_buttons)
    return node("HomePage", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIHomepage",
         "MainAnims": [{"ref": "Top", "component": "UIMainAnim"},
                       {"ref": "Bottom", "component": "UIMainAnim"}],
         "HomeBG": "HomeBG", "AreaBtn": "Bottom/AreaBtn", "LevelBtn": "Bottom/LevelBtn",
         "StarBtn": "Top/Star", "GoldBtn": "Top/Coin", "HomeEnergyIcon": "Top/Energy/EnergyIcon",
         "Buttons": {k: {"ref": v, "component": "Button"} for k, v in buttons.items()}},
        {"type": "UIHomeRedDot", "AreaRedDot": "Bottom/AreaBtn/AreaRedDot",
         "AreaDefault": "Bottom/AreaBtn/AreaDefault", "AreaUnlock": "Bottom/AreaBtn/AreaUnlock",
         **strip_dots},
    ], [estate, bottom, strip, top_bar()])


# --- the other pages: a header and what the page holds today ---------------------------------------


def header(title):
    return node("Header", rect((0.5, 1), (0.5, 1), pos=(0, -150), size=(760, 150)),
                [image(TEX + "card_header.png", sliced=True)], [
        shadowed("Title", rect((0, 0), (1, 1), pos=(0, 6), size=(-120, -30)), title, 80),
    ])


def empty_card(icon, title, body):
    return node("Empty", rect((0.5, 0.5), (0.5, 0.5), pos=(0, 80), size=(880, 760)),
                [image(TEX + "card.png", sliced=True)], [
        node("Halo", rect((0.5, 1), (0.5, 1), pos=(0, -220), size=(270, 270)),
             [image(TEX + "white.png", "#FFE7B0FF", sliced=True)]),
        node("Icon", rect((0.5, 1), (0.5, 1), pos=(0, -220), size=(210, 210)),
             [image(TEX + icon, preserveAspect=True)]),
        node("Title", rect((0, 0.5), (1, 0.5), pos=(0, -20), size=(-120, 90)),
             [text(title, 60, BROWN, bold=True)]),
        node("Body", rect((0, 0.5), (1, 0.5), pos=(0, -150), size=(-140, 150)),
             [text(body, 44, "#8A6A4A", wrap=True)]),
    ])


def side_page(name, components, title, icon, empty_title, empty_body, tint):
    return node(name, STRETCH, components, [
        node("Backdrop", STRETCH, [image(TEX + "white.png", tint, sliced=True)]),
        header(title),
        empty_card(icon, empty_title, empty_body),
    ])


def pages():
    return [
        shop_page(),
        side_page("CollectPage", [{"type": "UIMainCollect"}], "收藏", "icon_star.png",
                  "还没有收藏品", "在关卡中收集的宝物会陈列在这里。", "#FDF0FFE6"),
        home_page(),
        side_page("TeamPage", [{"type": "UIEffectPanel"}], "队伍", "icon_team.png",
                  "还没有加入队伍", "和好友组队一起闯关的功能即将开放。", "#E8F6FFE6"),
        side_page("RankPage", [{"type": "UIEffectPanel"}], "排行榜", "icon_trophy.png",
                  "排行榜暂未开放", "继续闯关，开放后即可与全球玩家比拼。", "#F1FFE8E6"),
    ]


# --- the tab bar ---------------------------------------------------------------------------------------

TABS = [("icon_shop.png", "商店"), ("icon_star.png", "收藏"), ("icon_home.png", "主页"),
        ("icon_team.png", "队伍"), ("icon_trophy.png", "排行榜")]


def tab(i):
    icon, name = TABS[i]
    return node("Tab%d" % i, rect((1, 0.5), (1, 0.5), size=(200, 200), pivot=(1, 0.5)), [
        image(TEX + "white.png", "#FFFFFF00", raycast=True),
        {"type": "Button", "targetGraphic": {"ref": ".", "component": "Image"},
         "normalColor": WHITE, "pressedColor": WHITE, "pressedScale": 1},
        {"type": "ScrollUpItem", "Icon": "Icon", "Name": "Name", "MoveYUp": 30},
    ], [
        node("Icon", rect((0.5, 0.5), (0.5, 0.5), pos=(0, -20), size=(136, 136), pivot=(0.5, 0.25)),
             [image(TEX + icon, preserveAspect=True)]),
        node("Name", rect((0.5, 0), (0.5, 0), pos=(0, 42), size=(256, 72)),
             [image(TEX + "button_yellow.png", sliced=True)], [
            shadowed("Text", rect((0, 0), (1, 1), pos=(0, 3), size=(-28, 0)), name, 40),
        ]),
    ])


def tab_bar():
    cells = []
    for i in range(PAGES):
        cells.append(node("Bg%d" % i, rect((0, 0.5), (0, 0.5), size=(280 if i == 2 else 200, 200)), [
            image(TEX + "white.png", "#FFFFFF00"), {"type": "ScrollItemUpdata"},
        ], [tab(i)]))
    return node("TabBar", rect((0, 0), (1, 0), size=(0, TAB_BAR_H), pivot=(0.5, 0)),
                [slide(".", (0, TAB_BAR_HIDDEN_Y))], [
        node("Shade", rect((0, 1), (1, 1), pos=(0, -4), size=(0, 24), pivot=(0.5, 0)),
             [image(TEX + "white.png", "#6B44231A", sliced=True)]),
        node("Bar", STRETCH, [image(TEX + "white.png", "#FFF6E5FF", sliced=True, raycast=True)]),
        node("Tabs", rect((0, 0), (1, 1), pos=(0, 10), size=(0, -20)), [
            {"type": "HorizontalLayoutGroup", "childAlignment": "MiddleCenter",
             "childControlWidth": False, "childControlHeight": False,
             "childForceExpandWidth": False, "childForceExpandHeight": False},
        ], cells),
    ])


def main_screen():
    page_nodes = pages()
    content = node("Content", rect((0, 0), (0, 1), size=(1080 * PAGES, 0), pivot=(0, 0.5)), [
        {"type": "GridLayoutGroup", "constraint": "FixedRowCount", "constraintCount": 1},
        {"type": "ItemWHSet"},
    ], page_nodes)
    view = node("Pages", STRETCH, [
        image(TEX + "white.png", "#FFFFFF00", raycast=True),
        {"type": "CustomScrollRect", "content": "Content", "horizontal": True, "vertical": False,
         "horizontalScrollbar": "/PagesBar"},
        {"type": "ScrollRectOver", "srcollRectUpdata": {"ref": "..", "component": "SrcollRectUpdata"}},
    ], [content])
    names = ["ShopPage", "CollectPage", "HomePage", "TeamPage", "RankPage"]
    kinds = ["UIShop", "UIMainCollect", "UIHomepage", "UIEffectPanel", "UIEffectPanel"]
    home_list = [{"ref": "Pages/Content/" + n, "component": k} for n, k in zip(names, kinds)]
    bar = "TabBar/Tabs/Bg%d"
    return node("UIMainControl", STRETCH, [
        {"type": "CanvasGroup"},
        {"type": "UIMainControl", "HomeList": home_list,
         "MainAnims": [{"ref": "TabBar", "component": "UIMainAnim"}]},
        {"type": "SrcollRectUpdata", "_scrollRect": {"ref": "Pages", "component": "CustomScrollRect"},
         "ReferToBar": {"ref": "PagesBar", "component": "Scrollbar"},
         "NowBar": {"ref": "NowBar", "component": "Scrollbar"},
         "DownArr": [{"ref": bar % i, "component": "ScrollItemUpdata"} for i in range(PAGES)],
         "BtnArr": [{"ref": (bar + "/Tab%d") % (i, i), "component": "ScrollUpItem"}
                    for i in range(PAGES)],
         "BGImg": "BGImg"},
        {"type": "ScrollItemBtn",
         "ItemBtn": [{"ref": (bar + "/Tab%d") % (i, i), "component": "Button"} for i in range(PAGES)]},
    ], [
        node("Backdrop", STRETCH, [image("Assets/UITexture/bg/sky_garden.png")]),
        # Behind the two end pages, a warm wash instead of the garden.
        node("BGImg", STRETCH, [image(TEX + "white.png", "#FFF6E5FF", sliced=True)], active=False),
        view,
        node("PagesBar", rect((0, 0), (1, 0), size=(0, 0)), [{"type": "Scrollbar"}]),
        node("NowBar", rect((0, 0), (1, 0), size=(0, 0)), [{"type": "Scrollbar"}]),
        tab_bar(),
    ])


def main():
    write("UIPrefab/UIMainControl.prefab", main_screen())
    print("wrote UIPrefab/UIMainControl.prefab")


if __name__ == "__main__":
    main()
