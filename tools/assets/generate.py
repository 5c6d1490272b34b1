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

# Each task is (module, function, arguments...); tasks run in parallel worker
# processes, the full-screen pictures each in a task of their own so that no
# worker is left with most of the work.
GROUPS = {
    "fonts": [("fonts", "build")],
    "level": [("gamepage", "build_theme", n) for n in range(1, 6)]
             + [("sounds", "build"), ("sheets", "build"), ("animals", "build"), ("gamepage", "build"),
                ("glyphs", "build")],
    "loading": [("title", "build_loading")],
    "title": [("title", "build_background"), ("title", "build")],
    "maps": [("maps", "build_background")] + [("maps", "build_chapter", n) for n in range(1, 6)]
            + [("maps", "build")],
    "score": [("score", "build")],
    "shop": [("shop", "build_backgrounds"), ("shop", "build_panel"), ("shop", "build")],
}
SLOW = {("sounds", "build"), ("title", "build_loading"), ("title", "build_background"),
        ("shop", "build_panel"), ("shop", "build_backgrounds"), ("score", "build")}
ORDER = ["fonts", "level", "loading", "title", "maps", "score", "shop"]


def run(task, out):
    import importlib
    mod, fn, *args = task
    getattr(importlib.import_module(mod), fn)(out, *args)
    return ".".join([mod, fn] + [str(a) for a in args])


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
    # the slow tasks (about 10 s each) first: the small ones fill the gaps they leave
    tasks.sort(key=lambda t: t[:2] not in SLOW)
    with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as ex:
        for name in ex.map(run, tasks, [args.out] * len(tasks)):
            print("done", name)


if __name__ == "__main__":
    main()
