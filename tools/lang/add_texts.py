#!/usr/bin/env python3
"""Adds texts to the nineteen language tables, keeping every table's member order.

usage: add_texts.py ENTRIES.json [TABLE_FOLDER]

ENTRIES.json maps each new key to its text in every language, by table file name:
  {"tips_no_coins": {"Chinese": "金币不足", "Traditional": "金幣不足", "English": "Not enough coins", ...}}
A key already in a table keeps its place and takes the new text; a new key goes to the end.
Nothing is written unless every entry has a non-empty text for all nineteen tables.
Run brelm-lang-check afterwards.
"""
import collections
import fcntl
import tempfile
import json
import os
import sys

LANGUAGES = ["Chinese", "Traditional", "English", "Korean", "Japanese", "German", "Russian",
             "French", "Persian", "Thai", "Spanish", "Indonesian", "Portuguese", "Arabic",
             "Vietnamese", "Italian", "Dutch", "Turkish", "Polish"]


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    folder = argv[2] if len(argv) == 3 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets", "Assets", "Config", "JsonCnf", "language")
    with open(argv[1], encoding="utf-8") as f:
        entries = json.load(f, object_pairs_hook=collections.OrderedDict)
    problems = [f"{key}: no text for {lang}" for key, texts in entries.items() for lang in LANGUAGES
                if not str(texts.get(lang, "")).strip()]
    if problems:
        print("\n".join(problems))
        return 1
    # Several people add texts at once: one writer at a time over the whole set of tables.
    lock = open(os.path.join(tempfile.gettempdir(), "brelm_add_texts.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    for lang in LANGUAGES:
        path = os.path.join(folder, lang + ".json")
        with open(path, encoding="utf-8") as f:
            table = json.load(f, object_pairs_hook=collections.OrderedDict)
        for key, texts in entries.items():
            table[key] = texts[lang]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=2)
            f.write("\n")
    print(f"{len(entries)} keys written to {len(LANGUAGES)} tables")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
