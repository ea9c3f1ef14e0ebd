#!/usr/bin/env python3
"""Writes the offer tables, each a list of packs ({Name, Discount, Price, PropsClass}):

  giftpop/GoldGiftPop.json       the coin packs after a lost level (coins first, up to 4 more)
  giftpop/EnergyGiftPop.json     the energy packs when a retry finds no energy
  giftpop/KingGiftPop.json       the king packs, two side by side (coins, unlimited energy, up to 4)
  giftpop/NoAdGift.json          the no-ads pack (coins and two more)
  giftpop/WeekGift.json          the weekend pack
  giftpop/SpecialOfferGift.json  three packs to choose from, then all three together
  giftpop/RookieGift.json        the starter pack (row 0, until taken), then the daily rotation

The panels lay the items out by position, so each table keeps the shape its panel expects: the
coin packs' second item row shows only with 4 or 5 items, the king packs' with 5 or 6, and a
starter pack of 6 items puts two in the large slots. Prices are what a store would charge; this
build grants without one.

Run from anywhere: python3 tools/templates/make_offer_tables.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CNF = os.path.join(ROOT, "assets", "Assets", "Config", "JsonCnf")

COIN, HAMMER, SHUFFLE, UNDO, BALL, UNLIMITED, ENERGY = 10000, 10001, 10002, 10003, 10004, 10005, 10006
NAMES = {COIN: "金币", HAMMER: "锤子", SHUFFLE: "洗牌", UNDO: "撤回", BALL: "彩球",
         UNLIMITED: "无限体力", ENERGY: "体力"}


def pack(name, discount, price, *items):
    return {"Name": name, "Discount": discount, "Price": price,
            "PropsClass": [{"PropsName": NAMES[i], "PropsId": i, "PropsNum": n} for i, n in items]}


def write(rel, rows):
    path = os.path.join(CNF, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # The form the workbook converter writes (tools/excel), so both give the same bytes.
    with open(path, "w", encoding="utf-8") as f:
        f.write("\ufeff" + json.dumps(rows, ensure_ascii=False, separators=(",", ":")))


GOLD = [
    pack("金币礼包", "0.6", 0.99, (COIN, 1000), (HAMMER, 1), (UNDO, 1)),
    pack("金币礼包", "0.5", 2.99, (COIN, 2500), (HAMMER, 2), (SHUFFLE, 2), (UNDO, 2), (BALL, 1)),
    pack("金币礼包", "0.7", 4.99, (COIN, 5000), (HAMMER, 3), (SHUFFLE, 3), (UNDO, 3), (BALL, 2)),
]
ENERGY_PACKS = [
    pack("体力礼包", "0.6", 0.99, (UNLIMITED, 1800), (HAMMER, 1), (SHUFFLE, 1)),
    pack("体力礼包", "0.5", 2.99, (UNLIMITED, 3600), (COIN, 500), (HAMMER, 2), (UNDO, 2), (BALL, 1)),
]
KING = [
    pack("国王礼包", "0.5", 1.99, (COIN, 1500), (UNLIMITED, 1800), (HAMMER, 1), (UNDO, 1)),
    pack("国王礼包", "0.6", 4.99, (COIN, 3000), (UNLIMITED, 3600), (HAMMER, 2), (SHUFFLE, 2), (UNDO, 2), (BALL, 1)),
    pack("国王礼包", "0.5", 2.99, (COIN, 2000), (UNLIMITED, 2700), (SHUFFLE, 1), (BALL, 1)),
    pack("国王礼包", "0.7", 6.99, (COIN, 4000), (UNLIMITED, 5400), (HAMMER, 3), (SHUFFLE, 3), (UNDO, 3), (BALL, 2)),
]
NO_AD = [pack("去广告礼包", "0.5", 3.99, (COIN, 2000), (HAMMER, 2), (SHUFFLE, 2))]
WEEK = [pack("每周礼包", "0.6", 4.99, (COIN, 3000), (UNLIMITED, 3600), (HAMMER, 3), (SHUFFLE, 3), (UNDO, 3), (BALL, 2))]
SPECIAL = [
    pack("特惠礼包", "0.4", 1.99, (COIN, 1000), (HAMMER, 2), (SHUFFLE, 1)),
    pack("特惠礼包", "0.5", 2.99, (COIN, 2000), (UNDO, 2), (BALL, 1)),
    pack("特惠礼包", "0.5", 3.99, (COIN, 3000), (UNLIMITED, 1800), (HAMMER, 2)),
    # All three together, dearer than any one and cheaper than the three.
    pack("特惠礼包", "0.65", 6.99, (COIN, 6000), (UNLIMITED, 1800), (HAMMER, 4), (SHUFFLE, 1), (UNDO, 2), (BALL, 1)),
]
ROOKIE = [
    pack("新手礼包", "0.8", 0.99, (COIN, 800), (HAMMER, 1), (SHUFFLE, 1), (UNDO, 1), (BALL, 1)),
    pack("新手礼包", "0.6", 1.99, (COIN, 1500), (UNLIMITED, 1800), (HAMMER, 2), (SHUFFLE, 1), (UNDO, 1), (BALL, 1)),
    pack("新手礼包", "0.6", 2.99, (COIN, 2500), (HAMMER, 2), (SHUFFLE, 2), (UNDO, 2), (BALL, 1)),
    pack("新手礼包", "0.7", 3.99, (COIN, 3500), (UNLIMITED, 3600), (HAMMER, 2), (SHUFFLE, 2), (UNDO, 2), (BALL, 2)),
    pack("新手礼包", "0.7", 4.99, (COIN, 5000), (HAMMER, 3), (SHUFFLE, 3), (UNDO, 3), (BALL, 2)),
]


def main():
    write("giftpop/GoldGiftPop.json", GOLD)
    write("giftpop/EnergyGiftPop.json", ENERGY_PACKS)
    write("giftpop/KingGiftPop.json", KING)
    write("giftpop/NoAdGift.json", NO_AD)
    write("giftpop/WeekGift.json", WEEK)
    write("giftpop/SpecialOfferGift.json", SPECIAL)
    write("giftpop/RookieGift.json", ROOKIE)


if __name__ == "__main__":
    main()
