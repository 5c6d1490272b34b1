#!/usr/bin/python3
"""Applies, one at a time, each one-line breakage of a level rule below, builds into
build-mutations/ and runs the suite: every mutation must make some test fail.

usage: tests/mutations.py [NAME ...]     (default: all; exits non-zero if one survives)

The source is restored after each run, also when the script is interrupted.
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build-mutations")
ROUND_SCREEN = "Classes/LevelScreen/GamePageRound.cpp"
PROPS = "Classes/LevelScreen/GamePageProps.cpp"
ROUND_MODEL = "Classes/Rules/Round.cpp"

# name: (file, the text as it is, the text broken)
MUTATIONS = {
    "won-without-goals": (ROUND_MODEL, "LevelEnd::met(goals_.allMet(),", "LevelEnd::met(true,"),
    "low-time-tip-keeps-the-clock": (
        ROUND_SCREEN,
        "        FlushProNum();\n        StopAllTime();\n        input_enabled_ = false;\n        showTip(rules::Tip::kLowTime);",
        "        FlushProNum();\n        input_enabled_ = false;\n        showTip(rules::Tip::kLowTime);"),
    "low-time-tip-allows-chains": (
        ROUND_SCREEN,
        "        input_enabled_ = false;\n        showTip(rules::Tip::kLowTime);",
        "        showTip(rules::Tip::kLowTime);"),
    "reset-keeps-the-timers": (PROPS, "void GamePage::DealResetPro() {\n    StopAllTime();\n",
                               "void GamePage::DealResetPro() {\n"),
    "reset-end-restarts-under-pause": (
        PROPS,
        "    if (!pauseShown()) util::post_notification(GameConfig::kRestartAllTime);\n}",
        "    util::post_notification(GameConfig::kRestartAllTime);\n}"),
    "drops-go-on-after-the-result": ("Classes/Rules/ResumableTick.h",
                                     "        if (stopped_) return std::nullopt;\n        return Plan",
                                     "        return Plan"),
}


def run(cmd):
    return subprocess.run(cmd, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def main():
    names = sys.argv[1:] or list(MUTATIONS)
    unknown = [n for n in names if n not in MUTATIONS]
    if unknown:
        sys.exit(f"unknown mutation {unknown[0]}; mutations: {', '.join(MUTATIONS)}")
    if run(["cmake", "-S", ".", "-B", BUILD, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTUMBLEFOLD_BENCH=OFF"]) != 0:
        sys.exit("configure failed")
    survivors = []
    for name in names:
        path, original, broken = MUTATIONS[name]
        full = os.path.join(ROOT, path)
        with open(full) as f:
            text = f.read()
        if text.count(original) != 1:
            sys.exit(f"{name}: the text to break is not in {path} exactly once; update this script")
        try:
            with open(full, "w") as f:
                f.write(text.replace(original, broken))
            built = run(["cmake", "--build", BUILD, "-j8"]) == 0
            killed = not built or run(["ctest", "--test-dir", BUILD, "-j8"]) != 0
        finally:
            with open(full, "w") as f:
                f.write(text)
        print(f"{'killed ' if killed else 'SURVIVED'}  {name}", flush=True)
        if not killed:
            survivors.append(name)
    run(["cmake", "--build", BUILD, "-j8"])  # leave the build matching the source
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()
