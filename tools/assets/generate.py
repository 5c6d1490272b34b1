#!/usr/bin/python3
"""Draws every packaged picture, sheet, glyph sheet, sound and font copy.

usage: /usr/bin/python3 tools/assets/generate.py [--out DIR] [GROUP ...]
Groups: level, loading, title, maps, score, shop, fonts (default: all).
"""
import argparse
import os
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# Each task is (module, function); tasks run in parallel worker processes.
GROUPS = {
    "fonts": [("fonts", "build")],
    "level": [("animals", "build"), ("gamepage", "build"), ("glyphs", "build"), ("sheets", "build"),
              ("sounds", "build")],
    "loading": [("title", "build_loading")],
    "title": [("title", "build")],
    "maps": [("maps", "build")],
    "score": [("score", "build")],
    "shop": [("shop", "build")],
}
ORDER = ["fonts", "level", "loading", "title", "maps", "score", "shop"]


def run(task, out):
    import importlib
    mod, fn = task
    getattr(importlib.import_module(mod), fn)(out)
    return f"{mod}.{fn}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    ap.add_argument("groups", nargs="*")
    args = ap.parse_args()
    groups = args.groups or ORDER
    for g in groups:
        if g not in GROUPS:
            ap.error(f"unknown group {g}; groups: {', '.join(ORDER)}")
    # the glyph sheets draw with the copied display font, so fonts go first
    if "fonts" in groups:
        run(GROUPS["fonts"][0], args.out)
        groups = [g for g in groups if g != "fonts"]
    tasks = [t for g in groups for t in GROUPS[g]]
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as ex:
        for name in ex.map(run, tasks, [args.out] * len(tasks)):
            print("done", name)


if __name__ == "__main__":
    main()
