"""The difficulty report of a sweep: per-level figures with their intervals, the checks of
the designed curve, and the curve as a picture.

Every win rate is given with its Wilson 95 % interval, and every floor is judged on the
interval: a level is BELOW a floor only when its whole interval is under it; one whose
interval straddles the floor is "near" and passes. The curve's shape is judged the same
way: a level after a peak, or a chapter's first level, fails only when it is won
significantly less than the level it is compared with (the 95 % interval of the difference
of the two rates, Newcombe's from the two Wilson intervals, is wholly below zero: both
rates are estimates, and a peak won 40 times in 40 runs is not known to be 100 %); and in
every chapter the peaks, on the whole, must be won less than the other levels."""
import math
import statistics
import xml.etree.ElementTree as ElementTree

CSV_HEADER = ("chapter,level,profile,player,seed,won,stars,score,time_left,loss_cause,chains,longest_run,"
              "goals_met_score,props_used,pauses")
Z = 1.959964  # the normal quantile of a 95 % two-sided interval

# Floors, for returning players.
CHAPTER_ONE_CASUAL = 0.90   # every level of chapter 1, casual
CASUAL_FLOOR = 0.35         # every level, casual
EXPERT_FLOOR = 0.60         # every level, expert
EXPERT_THREE_STARS = 0.20   # every level: the expert's share of three-star wins
CASUAL_TWO_STARS = 0.30     # every level: the casual model's share of wins of two stars or more
PEAK_EVERY = 5              # a harder level every fifth: levels 5, 10, 15, 20
RELIEF_LEVELS = 2           # the levels after a peak that are easier than it
# A level's total goal pieces may rise over the one before by at most this share, and
# by at most one goal kind; a peak by its sawtooth step.
GOAL_RISE = 0.25
PEAK_GOAL_RISE = 0.60


def wilson(wins, runs):
    """The Wilson 95 % interval of a win rate, as (low, high)."""
    if runs <= 0:
        return 0.0, 1.0
    p = wins / runs
    z2 = Z * Z
    centre = (p + z2 / (2 * runs)) / (1 + z2 / runs)
    spread = Z * math.sqrt(p * (1 - p) / runs + z2 / (4 * runs * runs)) / (1 + z2 / runs)
    return max(0.0, centre - spread), min(1.0, centre + spread)


def half_width(wins, runs):
    low, high = wilson(wins, runs)
    return (high - low) / 2


def won_less(later, than):
    """Whether later is won significantly less than than: the upper end of the 95 %
    interval of later's rate minus than's (Newcombe's hybrid score interval) is below 0."""
    difference = later["win_rate"] - than["win_rate"]
    upper = difference + math.sqrt((later["high"] - later["win_rate"]) ** 2 + (than["win_rate"] - than["low"]) ** 2)
    return upper < 0


def runs_for_half_width(p, width):
    """About how many runs make the interval of a rate near p at most +-width."""
    p = min(max(p, 0.02), 0.98)
    return math.ceil(Z * Z * p * (1 - p) / (width * width))


def read_table(path):
    """The level table as the sweep checks it: per (chapter, level) its goals, target,
    time limit, stones and the designed casual win rate written beside it."""
    table = {}
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        print(f"sweep: cannot read {path}: {error}")
        return table
    for chapter, theme in enumerate(root, 1):
        for level, element in enumerate(theme, 1):
            values = list(element.attrib.values())
            goals_text = element[0].text if len(element) and element[0].text else ""
            tokens = goals_text.replace(",", " ").split()
            goals = [(tokens[i], int(tokens[i + 1])) for i in range(0, len(tokens) - 1, 2)]
            number = lambda k: int(values[k]) if len(values) > k else 0  # noqa: E731
            designed = element.attrib.get("designed_casual")
            table[(chapter, level)] = {
                "target_score": number(1), "time_limit": number(2),
                "stone_interval": number(4), "stone_count": number(5),
                "goals": goals, "goal_pieces": sum(n for _, n in goals),
                "designed": int(designed) / 100 if designed else None,
            }
    return table


def summarise(rows):
    """One record per level, player and model, in chapter and level order."""
    groups = {}
    for row in rows:
        key = (int(row["chapter"]), int(row["level"]), row.get("player", "returning"), row["profile"])
        groups.setdefault(key, []).append(row)
    levels = []
    for (chapter, level, player, model), runs in sorted(groups.items()):
        wins = [r for r in runs if r["won"] == "1"]
        stars = [int(r["stars"]) for r in runs]
        low, high = wilson(len(wins), len(runs))
        levels.append({
            "chapter": chapter, "level": level, "player": player, "profile": model, "runs": len(runs),
            "win_rate": len(wins) / len(runs), "low": low, "high": high,
            "mean_stars": statistics.mean(stars),  # a loss counts 0
            "three_stars": sum(s == 3 for s in stars) / len(runs),
            "two_stars": sum(s >= 2 for s in stars) / len(runs),
            "lost_time": sum(r["loss_cause"] == "time" for r in runs),
            "lost_box": sum(r["loss_cause"] == "box" for r in runs),
            # How the target sits against the goals: the winning score over the target,
            # and how often the goals were met before the target was.
            "median_win_score": statistics.median(int(r["score"]) for r in wins) if wins else 0,
            "goals_met_scores": [int(r.get("goals_met_score", -1)) for r in wins],
        })
    return levels


def judge(level, floor):
    """"ok" when the interval is above the floor, "near" when it straddles it, "BELOW"."""
    if level["low"] >= floor:
        return "ok"
    return "near" if level["high"] >= floor else "BELOW"


def judge_share(share, runs, floor):
    low, high = wilson(round(share * runs), runs)
    return "ok" if low >= floor else ("near" if high >= floor else "BELOW")


def find(levels, chapter, level, player, model):
    for one in levels:
        if (one["chapter"], one["level"], one["player"], one["profile"]) == (chapter, level, player, model):
            return one
    return None


def band_of(chapter, model):
    if model == "casual":
        return CHAPTER_ONE_CASUAL if chapter == 1 else CASUAL_FLOOR
    return EXPERT_FLOOR if model == "expert" else None


def checks(levels, table):
    """Every check of the designed curve, as (passed, line) pairs."""
    out = []
    returning = [l for l in levels if l["player"] == "returning"]
    for l in returning:
        where = f"{l['chapter']}:{l['level']:<2d} {l['profile']}"
        band = band_of(l["chapter"], l["profile"])
        if band is not None:
            verdict = judge(l, band)
            out.append((verdict != "BELOW", f"{where} won {percent(l)} against {100 * band:.0f}%: {verdict}"))
        if l["profile"] == "expert":
            verdict = judge_share(l["three_stars"], l["runs"], EXPERT_THREE_STARS)
            out.append((verdict != "BELOW", f"{where} three stars {100 * l['three_stars']:.0f}% against "
                                             f"{100 * EXPERT_THREE_STARS:.0f}%: {verdict}"))
        if l["profile"] == "casual":
            verdict = judge_share(l["two_stars"], l["runs"], CASUAL_TWO_STARS)
            out.append((verdict != "BELOW", f"{where} two stars or more {100 * l['two_stars']:.0f}% against "
                                             f"{100 * CASUAL_TWO_STARS:.0f}%: {verdict}"))
    casual = {(l["chapter"], l["level"]): l for l in returning if l["profile"] == "casual"}
    chapters = sorted({chapter for chapter, _ in casual})
    for chapter in chapters:
        rate = {level: l["win_rate"] for (c, level), l in casual.items() if c == chapter}

        def not_harder(later, than):
            return not won_less(casual[later], casual[than])

        # Not harder after a peak, and the peaks harder than the rest on the whole.
        for peak in range(PEAK_EVERY, 20, PEAK_EVERY):
            after = [peak + k for k in range(1, RELIEF_LEVELS + 1)]
            if peak not in rate or any(a not in rate for a in after):
                continue
            easier = all(not_harder((chapter, a), (chapter, peak)) for a in after)
            out.append((easier, f"{chapter}:{peak:<2d} casual sawtooth: {100 * rate[peak]:.0f}% then "
                                f"{', '.join(f'{100 * rate[a]:.0f}%' for a in after)}: "
                                f"{'ok' if easier else 'HARDER AFTER'}"))
        peaks = [r for level, r in rate.items() if level % PEAK_EVERY == 0]
        others = [r for level, r in rate.items() if level % PEAK_EVERY != 0]
        if peaks and others and statistics.mean(others) < 1:
            harder = statistics.mean(peaks) < statistics.mean(others)
            out.append((harder, f"{chapter}:*  casual peaks {100 * statistics.mean(peaks):.0f}% against the other "
                                f"levels' {100 * statistics.mean(others):.0f}%: {'ok' if harder else 'NO SAWTOOTH'}"))
        if (chapter, 1) in casual and (chapter - 1, 20) in casual:
            easier = not_harder((chapter, 1), (chapter - 1, 20))
            out.append((easier, f"{chapter}:1  casual chapter start {percent(casual[(chapter, 1)])} after "
                                f"{chapter - 1}:20 at {100 * casual[(chapter - 1, 20)]['win_rate']:.0f}%: "
                                f"{'ok' if easier else 'HARDER'}"))
    out += goal_jumps(table)
    return out


def goal_jumps(table):
    out = []
    for (chapter, level), info in sorted(table.items()):
        before = table.get((chapter, level - 1))
        if not before or not before["goal_pieces"]:
            continue
        allowed = PEAK_GOAL_RISE if level % PEAK_EVERY == 0 else GOAL_RISE
        rise = info["goal_pieces"] / before["goal_pieces"] - 1
        kinds = len(info["goals"]) - len(before["goals"])
        ok = rise <= allowed + 1e-9 and kinds <= 1
        if not ok or level % PEAK_EVERY == 0:
            out.append((ok, f"{chapter}:{level:<2d} goals {before['goal_pieces']} -> {info['goal_pieces']} pieces, "
                            f"{len(before['goals'])} -> {len(info['goals'])} kinds: {'ok' if ok else 'TOO BIG A JUMP'}"))
    return out


def percent(l):
    return f"{100 * l['win_rate']:5.1f}% [{100 * l['low']:4.1f}-{100 * l['high']:5.1f}]"


def capped(level, width):
    """A mark for a level whose interval is still wider than asked for (its cap was hit)."""
    return "+" if width is not None and (level["high"] - level["low"]) / 2 > width + 1e-9 else " "


def report(levels, table, width=None):
    """The whole report as text, and whether every check passed. With width, a level
    whose interval is wider than +-width (the cap stopped it) is marked "+"."""
    lines = ["chapter level player    model    runs  won% [95% interval]   stars 3star 2star+  lost_time lost_box"
             "  score/target target_last designed"]
    for l in levels:
        info = table.get((l["chapter"], l["level"]), {})
        target = info.get("target_score") or 0
        designed = info.get("designed")
        met = [m for m in l["goals_met_scores"] if m >= 0]
        target_last = sum(m < target for m in met) / len(met) if met else 0
        lines.append(
            f"{l['chapter']:7d} {l['level']:5d} {l['player']:9s} {l['profile']:8s} {l['runs']:4d}{capped(l, width)} {percent(l)}"
            f"  {l['mean_stars']:5.2f} {100 * l['three_stars']:5.0f} {100 * l['two_stars']:6.0f}"
            f"  {l['lost_time']:9d} {l['lost_box']:8d}  {l['median_win_score'] / target if target else 0:12.2f}"
            f" {100 * target_last:11.0f} {'' if designed is None else f'{100 * designed:8.0f}'}")
    lines.append("")
    wide = [l for l in levels if capped(l, width) == "+"]
    if width is not None:
        lines.append(f"{len(wide)} of {len(levels)} series stopped at the cap wider than +-{100 * width:g} points (marked +)")
    lines.append("chapter player    model    least-won level  [95% interval]  runs  band")
    for chapter in sorted({l["chapter"] for l in levels}):
        for player in sorted({l["player"] for l in levels}, reverse=True):
            for model in sorted({l["profile"] for l in levels}):
                mine = [l for l in levels if (l["chapter"], l["player"], l["profile"]) == (chapter, player, model)]
                if not mine:
                    continue
                least = min(mine, key=lambda l: (l["win_rate"], l["level"]))
                band = band_of(chapter, model)
                verdict = "" if band is None or player != "returning" else f">= {100 * band:.0f}% {judge(least, band)}"
                lines.append(f"{chapter:7d} {player:9s} {model:8s} {least['level']:3d}  {percent(least)} "
                             f"{least['runs']:5d}{capped(least, width)} {verdict}")
    results = checks(levels, table)
    failed = [line for ok, line in results if not ok]
    lines.append("")
    lines.append(f"checks: {len(results) - len(failed)} of {len(results)} passed")
    lines += ["  FAILED " + line for line in failed]
    lines.append("check: passed" if not failed else f"check: FAILED ({len(failed)})")
    lines += ["", chapter_table(levels)]
    return "\n".join(lines), not failed


def chapter_table(levels):
    """The README's table: per chapter and model, the least-won level with its interval
    and the mean stars, the returning player's beside the new player's."""
    models = [m for m in ("novice", "casual", "expert") if any(l["profile"] == m for l in levels)]
    lines = ["| chapter | model | least-won level (returning) | mean stars | least-won level (new) | mean stars |",
             "|---|---|---|---|---|---|"]
    for chapter in sorted({l["chapter"] for l in levels}):
        for model in models:
            cells = []
            for player in ("returning", "new"):
                mine = [l for l in levels if (l["chapter"], l["profile"], l["player"]) == (chapter, model, player)]
                if not mine:
                    cells += ["–", "–"]
                    continue
                least = min(mine, key=lambda l: (l["win_rate"], l["level"]))
                cells.append(f"{chapter}:{least['level']} {100 * least['win_rate']:.0f} % "
                             f"[{100 * least['low']:.0f}–{100 * least['high']:.0f}]")
                cells.append(f"{statistics.mean(l['mean_stars'] for l in mine):.2f}")
            lines.append(f"| {chapter} | {model} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def plot(levels, table, path):
    import matplotlib
    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt

    models = [m for m in ("novice", "casual", "expert") if any(l["profile"] == m for l in levels)]
    colours = {"novice": "tab:orange", "casual": "tab:blue", "expert": "tab:green"}
    chapters = sorted({l["chapter"] for l in levels})
    figure, axes = plt.subplots(2, len(chapters), figsize=(3.3 * len(chapters), 6.2),
                                squeeze=False, gridspec_kw={"height_ratios": [2, 1]})
    for column, chapter in enumerate(chapters):
        rates, stars = axes[0][column], axes[1][column]
        for model in models:
            for player, style in (("returning", "-"), ("new", ":")):
                mine = [l for l in levels if (l["chapter"], l["profile"], l["player"]) == (chapter, model, player)]
                if not mine:
                    continue
                x = [l["level"] + (0.12 if player == "new" else 0) for l in mine]
                y = [100 * l["win_rate"] for l in mine]
                error = [[100 * (l["win_rate"] - l["low"]) for l in mine], [100 * (l["high"] - l["win_rate"]) for l in mine]]
                rates.errorbar(x, y, yerr=error, color=colours[model], linestyle=style, marker="o" if player == "returning" else ".",
                               markersize=3, linewidth=1, elinewidth=0.7, capsize=1.5,
                               label=f"{model}, {player} player")
                stars.plot(x, [l["mean_stars"] for l in mine], color=colours[model], linestyle=style,
                           marker="." , markersize=3, linewidth=1)
        designed = [(level, table[(chapter, level)]["designed"]) for level in range(1, 21)
                    if (chapter, level) in table and table[(chapter, level)]["designed"] is not None]
        if designed:
            rates.plot([d[0] for d in designed], [100 * d[1] for d in designed], color="black", linewidth=1.2,
                       linestyle="--", label="designed (casual)")
        rates.axhline(100 * (CHAPTER_ONE_CASUAL if chapter == 1 else CASUAL_FLOOR), color="tab:blue",
                      linewidth=0.6, linestyle=(0, (1, 3)))
        rates.axhline(100 * EXPERT_FLOOR, color="tab:green", linewidth=0.6, linestyle=(0, (1, 3)))
        # Chapter 1 lives above its 90 % floor: drawn from 0 its sawtooth would not show.
        bottom = min([80] + [100 * l["low"] for l in levels if l["chapter"] == 1]) if chapter == 1 else 0
        rates.set_title(f"chapter {chapter}" + (f" (from {bottom:.0f} %)" if bottom else ""))
        rates.set_ylim(bottom, 103 if not bottom else 101)
        stars.set_ylim(0, 3.1)
        for axis in (rates, stars):
            axis.set_xlim(0.5, 20.7)
            axis.set_xticks([1, 5, 10, 15, 20])
            axis.grid(axis="x", color="0.9", linewidth=0.5)
        stars.set_xlabel("level")
    axes[0][0].set_ylabel("win rate %, 95 % interval")
    axes[1][0].set_ylabel("mean stars (a loss is 0)")
    handles, labels = axes[0][0].get_legend_handles_labels()
    figure.legend(handles, labels, loc="lower center", ncol=min(4, len(labels)), frameon=False, fontsize=8)
    figure.suptitle("Level bot: win rate per level with its 95 % interval, returning and new players "
                    "(dotted: the casual and expert floors)", fontsize=10)
    figure.tight_layout(rect=(0, 0.09, 1, 0.96))
    figure.savefig(path, dpi=100)
    plt.close(figure)
