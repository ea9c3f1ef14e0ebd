#!/usr/bin/env python3
"""Writes the reward tables of the two team events:

  assets/Assets/Config/JsonCnf/badgerank/BadgeRank1.json  the team badge: by the team's rank
  assets/Assets/Config/JsonCnf/badgerank/BadgeRank2.json  the team badge: by the rank among mates
  assets/Assets/Config/JsonCnf/activity/RoadRace.json     the road race's boxes at 250, 500, 800

Sizing: a team of five active players fills the road race's first box in about two evenings and
the last one by the end of the week; the badge's end rewards are worth about one treasure chest
for the best member and a day's coins for the rest. A team's reward is its first item only (the
rank list shows that count), so the coins come first in every team row.

Run from anywhere: python3 tools/templates/make_team_event_tables.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_event_tables import (BALL, COIN, ENERGY, HAMMER, SHUFFLE, UNDO, props,  # noqa: E402
                               write)


def rows(*sets):
    return [{"PropsClass": props(*s)} for s in sets]


def team_ranks():
    return rows(((COIN, 500), (HAMMER, 2)), ((COIN, 300), (SHUFFLE, 1)), ((COIN, 200),),
                ((COIN, 150),), ((COIN, 100),))


def member_boxes():
    # The last row serves every rank beyond the table.
    return rows(((COIN, 300), (HAMMER, 2), (ENERGY, 1800)),
                ((COIN, 200), (SHUFFLE, 2), (ENERGY, 900)),
                ((COIN, 150), (UNDO, 1)),
                ((COIN, 100), (HAMMER, 1)),
                ((COIN, 50),))


def road_boxes():
    return rows(((COIN, 100), (HAMMER, 1)),
                ((COIN, 200), (SHUFFLE, 1), (ENERGY, 1800)),
                ((COIN, 500), (BALL, 2), (UNDO, 2), (ENERGY, 3600)))


def main():
    write("badgerank/BadgeRank1.json", team_ranks())
    write("badgerank/BadgeRank2.json", member_boxes())
    write("activity/RoadRace.json", road_boxes())
    print("make_team_event_tables: 3 tables")


if __name__ == "__main__":
    main()
