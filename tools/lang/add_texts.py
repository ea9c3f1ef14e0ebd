#!/usr/bin/env python3
"""Adds texts to the nineteen language tables, keeping every table's member order.

usage: add_texts.py ENTRIES.json [TABLE_FOLDER]

ENTRIES.json maps each new key to its text in every language, by table file name:
  {"tips_no_coins": {"Chinese": "金币不足", "Traditional": "金幣不足", "English": "Not enough coins", ...}}
A key already in a table keeps its place and takes the new text; a new key goes to the end.
Nothing is written unless every entry has a non-empty text for all nineteen tables.
The tables are written in the form the workbook converter writes (a byte-order mark and compact
JSON), then their workbooks (src/PluginTool/ExcelFile/Language/) are written again with
brelm-make-workbooks: the newest one built under build/, or the one BRELM_MAKE_WORKBOOKS names.
Run brelm-lang-check afterwards.
"""
import collections
import fcntl
import glob
import json
import os
import subprocess
import sys
import tempfile

LANGUAGES = ["Chinese", "Traditional", "English", "Korean", "Japanese", "German", "Russian",
             "French", "Persian", "Thai", "Spanish", "Indonesian", "Portuguese", "Arabic",
             "Vietnamese", "Italian", "Dutch", "Turkish", "Polish"]


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def make_workbooks_tool():
    named = os.environ.get("BRELM_MAKE_WORKBOOKS")
    if named:
        return named
    built = glob.glob(os.path.join(ROOT, "build", "*", "tools", "excel", "brelm-make-workbooks"))
    return max(built, key=os.path.getmtime) if built else None


def write_table(path, table):
    # The converter's own form, so the table and its workbook's conversion are the same bytes.
    with open(path, "w", encoding="utf-8") as f:
        f.write("\ufeff" + json.dumps(table, ensure_ascii=False, separators=(",", ":")))


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__)
        return 2
    default_folder = os.path.join(ROOT, "assets", "Assets", "Config", "JsonCnf", "language")
    folder = argv[2] if len(argv) == 3 else default_folder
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
        with open(path, encoding="utf-8-sig") as f:
            table = json.load(f, object_pairs_hook=collections.OrderedDict)
        for key, texts in entries.items():
            table[key] = texts[lang]
        write_table(path, table)
    print(f"{len(entries)} keys written to {len(LANGUAGES)} tables")
    if os.path.realpath(folder) != os.path.realpath(default_folder):
        return 0  # a scratch folder has no workbooks of its own
    tool = make_workbooks_tool()
    if not tool:
        print("the language workbooks are not written yet: build brelm-make-workbooks "
              "(cmake --build --preset ci --target brelm-make-workbooks) and run\n  "
              "build/ci/tools/excel/brelm-make-workbooks " + " ".join(LANGUAGES))
        return 1
    return subprocess.call([tool] + LANGUAGES)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
