#!/usr/bin/env python3
"""Writes the tables of the collection, season pass and treasure events:

  assets/Assets/Config/JsonCnf/homeCollect/HomeCollect.json   the collection's milestones
  assets/Assets/Config/JsonCnf/passport/FreePassport.json     the pass's free tier rewards
  assets/Assets/Config/JsonCnf/passport/PayPassport.json      the pass's premium tier rewards
  assets/Assets/Config/JsonCnf/passport/PassKeyNum.json       the keys each tier asks for
  assets/Assets/Config/JsonCnf/activity/Treasure.json         the treasure chain's steps
  assets/Assets/Config/JsonCnf/brelmcup/BrelmCup.json         the trophy cup's rewards by place
  assets/Assets/Config/JsonCnf/activity/ActFly.json           the flying race's win reward
  assets/Assets/Config/JsonCnf/activity/BrelmPlant.json       plant growth's three boxes

Sizing (see the README's content section): a won level clears 10 to 30 triples, so it brings 5 to
15 collection items and one pass key. The collection's ten milestones ask 355 items in a 4-day
period: about 30 wins, an evening's play a day. The pass opens 29 tiers for 157 keys: an active
player winning 11 levels a day finishes the 15-day season with days to spare, and a player who
wins 5 a day still reaches half of it. The treasure chain repeats every 7 rows; its free steps
always pay, its priced ones pay more. The cup pays its ten best places, falling from a chest of
coins, boosters and two hours of unlimited energy to a few coins; a race won (15 levels before four
rivals) pays about as much as a collection milestone; the plant's boxes at 200, 500 and 1000 water
(some 10, 25 and 50 wins) grow with the wait.

Run from anywhere: python3 tools/templates/make_event_tables.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CNF = os.path.join(ROOT, "assets", "Assets", "Config", "JsonCnf")

COIN, HAMMER, SHUFFLE, UNDO, BALL, ENERGY = 10000, 10001, 10002, 10003, 10004, 10005
NAMES = {COIN: "金币", HAMMER: "锤子", SHUFFLE: "洗牌", UNDO: "撤回", BALL: "彩球", ENERGY: "无限体力"}


def props(*items):
    return [{"PropsName": NAMES[i], "PropsId": i, "PropsNum": n} for i, n in items]


def write(rel, rows):
    path = os.path.join(CNF, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # The form the workbook converter writes (tools/excel), so both give the same bytes.
    with open(path, "w", encoding="utf-8") as f:
        f.write("\ufeff" + json.dumps(rows, ensure_ascii=False, separators=(",", ":")))


def collection():
    # (face, items asked after the milestone before, reward id, count); the face changes every
    # few milestones so the collected picture stays fresh.
    rows = [(1001, 10, COIN, 50), (1001, 15, HAMMER, 1), (1004, 20, ENERGY, 900),
            (1004, 25, COIN, 100), (1007, 30, SHUFFLE, 1), (1007, 35, COIN, 150),
            (1010, 40, UNDO, 2), (1010, 50, ENERGY, 1800), (1013, 60, BALL, 1),
            (1013, 70, COIN, 300)]
    return [{"ID": f, "Number": n, "Time": 0, "RewardID": r, "RewardNum": c} for f, n, r, c in rows]


def pass_tables():
    keys = [3] * 5 + [4] * 5 + [5] * 5 + [6] * 5 + [7] * 5 + [8] * 5
    free, pay = [], []
    singles = [(COIN, 50), (HAMMER, 1), (COIN, 80), (ENERGY, 900), (SHUFFLE, 1)]
    for t in range(len(keys)):
        grow = 1 + t // 10
        if t % 5 == 4:
            # Every fifth tier is a chest of several things.
            f = props((COIN, 100 * grow), (UNDO, 1), (ENERGY, 600 * grow))
            p = props((COIN, 200 * grow), (BALL, 1), (HAMMER, 1), (ENERGY, 1800 * grow))
        else:
            i, n = singles[t % 4]
            f = props((i, n * grow))
            p = props((i, n * grow * 2)) if i != ENERGY else props((ENERGY, 1800 * grow))
        free.append({"Level": t + 1, "PropsClass": f})
        pay.append({"Level": t + 1, "PropsClass": p})
    return free, pay, [{"Key": k} for k in keys]


def treasure():
    return [
        {"Price": 0, "Chest": 0, "PropsClass": props((COIN, 100))},
        {"Price": 0, "Chest": 0, "PropsClass": props((ENERGY, 1800))},
        {"Price": 0.99, "Chest": 1, "PropsClass": props((COIN, 500), (HAMMER, 2), (SHUFFLE, 2))},
        {"Price": 0, "Chest": 0, "PropsClass": props((HAMMER, 1))},
        {"Price": 1.99, "Chest": 0, "PropsClass": props((COIN, 1200), (ENERGY, 3600))},
        {"Price": 0, "Chest": 0, "PropsClass": props((COIN, 300))},
        {"Price": 4.99, "Chest": 1, "PropsClass": props((COIN, 3000), (BALL, 3), (UNDO, 3),
                                                       (ENERGY, 7200))},
    ]


def trophy_cup():
    rows = [props((COIN, 1000), (HAMMER, 2), (BALL, 2), (ENERGY, 7200)),
            props((COIN, 800), (HAMMER, 2), (SHUFFLE, 1), (ENERGY, 3600)),
            props((COIN, 600), (HAMMER, 1), (SHUFFLE, 1), (ENERGY, 1800)),
            props((COIN, 400), (UNDO, 1), (ENERGY, 1800)),
            props((COIN, 300), (UNDO, 1), (ENERGY, 900)),
            props((COIN, 250), (HAMMER, 1)),
            props((COIN, 200), (SHUFFLE, 1)),
            props((COIN, 150), (UNDO, 1)),
            props((COIN, 100), (ENERGY, 900)),
            props((COIN, 80))]
    return [{"PropsClass": r} for r in rows]


def flying_race():
    return [{"PropsClass": props((COIN, 300), (HAMMER, 1), (ENERGY, 1800))}]


def plant_boxes():
    return [{"PropsClass": props((HAMMER, 1), (SHUFFLE, 1))},
            {"PropsClass": props((COIN, 300), (ENERGY, 1800))},
            {"PropsClass": props((COIN, 800), (BALL, 2), (UNDO, 2), (ENERGY, 3600))}]


def main():
    write("homeCollect/HomeCollect.json", collection())
    free, pay, keys = pass_tables()
    write("passport/FreePassport.json", free)
    write("passport/PayPassport.json", pay)
    write("passport/PassKeyNum.json", keys)
    write("activity/Treasure.json", treasure())
    write("brelmcup/BrelmCup.json", trophy_cup())
    write("activity/ActFly.json", flying_race())
    write("activity/BrelmPlant.json", plant_boxes())
    print("make_event_tables: 8 tables")


if __name__ == "__main__":
    main()
