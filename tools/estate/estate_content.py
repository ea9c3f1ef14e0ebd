"""The estate's content in one place: the twelve areas, their items in build order, what each
item costs and where its piece stands. The art tool draws from it and the template tool writes
the tables and templates from it.

Costs: one star per won level. The areas take 30, 34, 38 ... stars (the per-item price grows
through each area and from area to area) and add up to 600, so a player who wins every level
furnishes the last area around level 600.
"""

# Piece kinds: Chinese description (the language tables translate it) and the box the piece is
# drawn in on the 900 x 820 house canvas (x, y, w, h; y down).
KINDS = {
    "roof":      ("屋顶", (170, 120, 560, 250)),
    "door":      ("木门", (390, 430, 120, 170)),
    "window_l":  ("左窗", (230, 400, 120, 110)),
    "window_r":  ("右窗", (550, 400, 120, 110)),
    "chimney":   ("烟囱", (560, 70, 80, 140)),
    "fence":     ("篱笆", (40, 560, 820, 110)),
    "tree":      ("大树", (20, 250, 190, 390)),
    "flowers":   ("花坛", (560, 600, 250, 110)),
    "bench":     ("长椅", (90, 610, 210, 110)),
    "lamp":      ("路灯", (730, 300, 90, 340)),
    "path":      ("小路", (330, 600, 240, 200)),
    "well":      ("水井", (690, 530, 170, 170)),
    "mailbox":   ("邮箱", (300, 560, 80, 120)),
    "pond":      ("池塘", (40, 660, 300, 120)),
    "sign":      ("招牌", (330, 330, 240, 80)),
    "awning":    ("遮阳篷", (200, 360, 500, 80)),
    "boat":      ("小船", (560, 680, 300, 120)),
    "barrel":    ("木桶", (150, 560, 120, 130)),
    "lantern":   ("灯笼", (160, 350, 80, 130)),
    "flag":      ("旗帜", (400, 0, 160, 150)),
    "fountain":  ("喷泉", (620, 560, 220, 160)),
    "snowman":   ("雪人", (700, 520, 150, 200)),
    "windmill":  ("风车", (650, 60, 240, 300)),
    "table":     ("茶桌", (120, 600, 200, 110)),
}

# (Chinese name, ground, wall, roof, accent, item kinds in build order)
AREAS = [
    ("花园小屋", "#9BD67A", "#FBE3C0", "#FF6B5B", "#FFC83D",
     ["door", "window_l", "window_r", "roof", "fence", "flowers"]),
    ("林间木屋", "#7CC46A", "#C98B55", "#6B8E3D", "#FFD27A",
     ["door", "window_l", "roof", "chimney", "tree", "bench", "path"]),
    ("湖畔农庄", "#A5D97E", "#FFF1D6", "#C8553D", "#4FA3E0",
     ["door", "window_l", "window_r", "roof", "fence", "pond", "well", "tree"]),
    ("街角面包房", "#D9C7A5", "#FFE7C2", "#B5651D", "#FF9EB5",
     ["door", "window_l", "window_r", "awning", "roof", "sign", "barrel", "lamp"]),
    ("海港码头", "#EED9A4", "#E8F4FF", "#2F6FB0", "#FF6B5B",
     ["door", "window_l", "window_r", "roof", "flag", "barrel", "lamp", "boat", "path"]),
    ("风车田野", "#B8E07A", "#FFF6E5", "#8E5B3A", "#FFC83D",
     ["door", "window_l", "roof", "windmill", "fence", "flowers", "well", "tree", "path"]),
    ("花卉集市", "#A8DB8C", "#FFE0EC", "#7E57C2", "#FF6B5B",
     ["door", "window_l", "window_r", "awning", "roof", "sign", "flowers", "fountain", "lamp",
      "bench"]),
    ("灯塔海岬", "#D8E7A0", "#FFFFFF", "#D9483B", "#4FA3E0",
     ["door", "window_l", "window_r", "roof", "chimney", "flag", "fence", "boat", "lamp", "path"]),
    ("阳光果园", "#8FD06B", "#FBE9CF", "#A0522D", "#FF8C42",
     ["door", "window_l", "window_r", "roof", "tree", "fence", "barrel", "well", "bench",
      "mailbox", "path"]),
    ("雪山小屋", "#EEF5FB", "#B07A4F", "#5E7FA3", "#FFD27A",
     ["door", "window_l", "window_r", "roof", "chimney", "snowman", "tree", "fence", "lamp",
      "bench", "path"]),
    ("山间茶屋", "#9ACD84", "#F3E3C3", "#3F6E4A", "#FF6B5B",
     ["door", "window_l", "window_r", "roof", "lantern", "sign", "table", "pond", "tree",
      "fence", "lamp", "path"]),
    ("城堡花园", "#93D27A", "#E9E1D3", "#5B6DC8", "#FFC83D",
     ["door", "window_l", "window_r", "roof", "flag", "chimney", "fountain", "flowers", "fence",
      "tree", "bench", "path"]),
]

TOTAL_STARS = 600
# Chest rewards per area: coins, hammers, shuffles, colour balls, unlimited energy (s), energy.
CHEST_IDS = (10000, 10001, 10002, 10003, 10005, 10006)


def area_totals():
    """Stars per area: a rising curve scaled so that the sum is exactly TOTAL_STARS."""
    raw = [1.0 + 0.12 * i for i in range(len(AREAS))]
    scale = TOTAL_STARS / sum(raw)
    totals = [max(len(a[5]), round(r * scale)) for a, r in zip(AREAS, raw)]
    totals[-1] += TOTAL_STARS - sum(totals)
    return totals


def item_costs(area_index):
    """Costs of area `area_index` (from 0): rising through the area, summing to its total."""
    n = len(AREAS[area_index][5])
    total = area_totals()[area_index]
    weights = [1.0 + 0.6 * i / max(1, n - 1) for i in range(n)]
    costs = [max(1, int(total * w / sum(weights))) for w in weights]
    # The stars the rounding left go one each to the dearest items.
    i = n - 1
    while sum(costs) < total:
        costs[i] += 1
        i = i - 1 if i > 0 else n - 1
    return costs


def chest(area_index):
    k = area_index + 1
    return [(10000, 100 + 50 * k), (10001, 1 + k // 4), (10002, 1 + k // 4), (10003, 1 + k // 6),
            (10005, 1800 + 600 * (k // 3)), (10006, 2 + k // 4)]
