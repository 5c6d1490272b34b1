"""The difficulty report of a sweep: per-level figures, the chapters against the bands the
levels are balanced to, and the curve as a picture."""
import statistics

CSV_HEADER = "chapter,level,profile,seed,won,stars,score,time_left,loss_cause,chains,longest_run"

# The least-won level of each chapter stays at or above these win rates (skilled, no props);
# in chapter 1 every level does.
BANDS = {1: 0.95, 2: 0.80, 3: 0.65, 4: 0.50, 5: 0.35}
# The first levels of chapter 1 may give three stars on every run; no later level should.
GENTLE_START = 5


def summarise(rows):
    """One record per level and profile, in chapter and level order."""
    groups = {}
    for row in rows:
        groups.setdefault((int(row["chapter"]), int(row["level"]), row["profile"]), []).append(row)
    levels = []
    for (chapter, level, profile), runs in sorted(groups.items()):
        wins = [r for r in runs if r["won"] == "1"]
        stars = [int(r["stars"]) for r in runs]
        levels.append({
            "chapter": chapter, "level": level, "profile": profile, "runs": len(runs),
            "win_rate": len(wins) / len(runs),
            "mean_stars": statistics.mean(stars),  # a loss counts 0
            "median_time_left": statistics.median(int(r["time_left"]) for r in runs),
            "lost_time": sum(r["loss_cause"] == "time" for r in runs),
            "lost_box": sum(r["loss_cause"] == "box" for r in runs),
            "always_three": all(s == 3 for s in stars),
        })
    return levels


def spearman(xs, ys):
    """Rank correlation, ties taking their mean rank; 0 when either side is flat."""
    def ranks(values):
        order = sorted(range(len(values)), key=lambda i: values[i])
        result = [0.0] * len(values)
        i = 0
        while i < len(order):
            j = i
            while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
                j += 1
            for k in range(i, j + 1):
                result[order[k]] = (i + j) / 2
            i = j + 1
        return result
    rx, ry = ranks(xs), ranks(ys)
    if len(set(rx)) < 2 or len(set(ry)) < 2:
        return 0.0
    return statistics.correlation(rx, ry)


def chapter_checks(levels):
    """Per chapter and profile: the least-won level, the band, the trend of the stars."""
    checks = []
    for key in sorted({(l["chapter"], l["profile"]) for l in levels}):
        chapter, profile = key
        mine = [l for l in levels if (l["chapter"], l["profile"]) == key]
        least = min(mine, key=lambda l: (l["win_rate"], l["level"]))
        band = BANDS.get(chapter, 0.0)
        always = [l["level"] for l in mine if l["always_three"] and (chapter > 1 or l["level"] > GENTLE_START)]
        checks.append({
            "chapter": chapter, "profile": profile, "least": least, "band": band,
            "in_band": least["win_rate"] >= band,
            # Difficulty rising with the level shows as stars falling: a negative correlation.
            "trend": spearman([l["level"] for l in mine], [l["mean_stars"] for l in mine]),
            "always_three": always,
        })
    return checks


def report(levels):
    lines = ["chapter level profile   runs  won%  stars  median_left  lost_time lost_box"]
    for l in levels:
        lines.append(f"{l['chapter']:7d} {l['level']:5d} {l['profile']:8s} {l['runs']:5d} {100 * l['win_rate']:5.1f}"
                     f" {l['mean_stars']:6.2f} {l['median_time_left']:12.1f} {l['lost_time']:10d} {l['lost_box']:8d}")
    lines.append("")
    lines.append("chapter profile  least-won level   band   stars-by-level trend   always three stars")
    for c in lines_of_checks(chapter_checks(levels)):
        lines.append(c)
    return "\n".join(lines)


def lines_of_checks(checks):
    for c in checks:
        least = c["least"]
        verdict = "ok" if c["in_band"] else "BELOW"
        always = ",".join(map(str, c["always_three"])) or "none"
        yield (f"{c['chapter']:7d} {c['profile']:8s} {least['level']:3d} at {100 * least['win_rate']:5.1f}%"
               f"  >= {100 * c['band']:3.0f}% {verdict:5s}  rho {c['trend']:+.2f}"
               f"               {always}")


def plot(levels, path, props=False):
    import matplotlib
    matplotlib.use("Agg")  # no display needed
    import matplotlib.pyplot as plt

    profiles = sorted({l["profile"] for l in levels})
    chapters = sorted({l["chapter"] for l in levels})
    figure, axes = plt.subplots(1, len(chapters), figsize=(3.2 * len(chapters), 3.6), sharey=True, squeeze=False)
    star_axes = []
    for axis, chapter in zip(axes[0], chapters):
        stars_axis = axis.twinx()
        star_axes.append(stars_axis)
        for profile in profiles:
            mine = [l for l in levels if l["chapter"] == chapter and l["profile"] == profile]
            x = [l["level"] for l in mine]
            axis.plot(x, [100 * l["win_rate"] for l in mine], marker="o", markersize=3,
                      label=f"win rate ({profile})")
            stars_axis.plot(x, [l["mean_stars"] for l in mine], linestyle="--", marker=".",
                            label=f"mean stars ({profile})")
        band = BANDS.get(chapter)
        if band is not None:
            axis.axhline(100 * band, color="grey", linewidth=0.8, linestyle=":")
        axis.set_title(f"chapter {chapter}")
        axis.set_xlabel("level")
        axis.set_xlim(0.5, 20.5)
        axis.set_xticks([1, 5, 10, 15, 20])
        axis.set_ylim(0, 105)
        stars_axis.set_ylim(0, 3.15)
        if chapter != chapters[-1]:
            stars_axis.tick_params(right=False, labelright=False)
        else:
            stars_axis.set_ylabel("mean stars (a loss counts 0)")
    axes[0][0].set_ylabel("win rate %  (dotted: the chapter's band)")
    handles, labels = [], []
    for axis in (axes[0][0], star_axes[0]):
        more_handles, more_labels = axis.get_legend_handles_labels()
        handles += more_handles
        labels += more_labels
    figure.legend(handles, labels, loc="lower center", ncol=2 * len(profiles), frameon=False)
    runs = levels[0]["runs"] if levels else 0
    figure.suptitle(f"Level bot, {runs} seeded runs a level, {'with' if props else 'no'} props")
    figure.tight_layout(rect=(0, 0.08, 1, 0.95))
    figure.savefig(path, dpi=110)
    plt.close(figure)
