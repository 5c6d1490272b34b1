"""The sweep's statistics and checks on made-up levels: the interval, how a floor is
judged on it, the sawtooth and chapter-start checks, and the goal-count jumps."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import difficulty  # noqa: E402


def level(chapter, number, model, wins, runs, three=0.5, two=0.9, player="returning"):
    low, high = difficulty.wilson(wins, runs)
    return {"chapter": chapter, "level": number, "player": player, "profile": model, "runs": runs,
            "win_rate": wins / runs, "low": low, "high": high, "three_stars": three, "two_stars": two}


class Interval(unittest.TestCase):
    def test_wilson_matches_the_textbook_figures(self):
        for wins, runs, low, high in [(50, 100, 0.4038, 0.5962), (0, 10, 0.0, 0.2775), (10, 10, 0.7225, 1.0),
                                      (95, 100, 0.8882, 0.9785)]:
            got = difficulty.wilson(wins, runs)
            self.assertAlmostEqual(got[0], low, places=3)
            self.assertAlmostEqual(got[1], high, places=3)

    def test_the_runs_asked_for_give_the_width_asked_for(self):
        for p in (0.5, 0.7, 0.9):
            runs = difficulty.runs_for_half_width(p, 0.05)
            self.assertLessEqual(difficulty.half_width(round(p * runs), runs), 0.051)  # the sweep plays on until the real interval is narrow enough
            self.assertGreater(difficulty.half_width(round(p * (runs // 2)), runs // 2), 0.05)

    def test_a_level_stopped_wider_than_asked_is_marked(self):
        # 50 of 100 is about +-9.6 points: wider than 5, within 10; unmarked without a width.
        self.assertEqual([difficulty.capped(level(2, 3, "casual", 50, 100), w) for w in (0.05, 0.10, None)],
                         ["+", " ", " "])

    def test_won_less_needs_the_whole_interval_of_the_difference_below_zero(self):
        for later, than, less in [((78, 80), (40, 40), False),    # a peak won 40 of 40 is not surely 100 %
                                  ((150, 200), (180, 200), True),  # 75 % against 90 %, 200 runs each
                                  ((33, 40), (36, 40), False),     # the same rates on 40 runs: noise
                                  ((180, 200), (150, 200), False)]:
            self.assertEqual(difficulty.won_less(level(2, 1, "casual", *later), level(2, 2, "casual", *than)), less,
                             (later, than))

    def test_a_floor_fails_only_when_the_whole_interval_is_under_it(self):
        self.assertEqual(difficulty.judge(level(2, 3, "casual", 50, 100), 0.35), "ok")
        self.assertEqual(difficulty.judge(level(2, 3, "casual", 31, 100), 0.35), "near")
        self.assertEqual(difficulty.judge(level(2, 3, "casual", 20, 100), 0.35), "BELOW")


class Checks(unittest.TestCase):
    def chapter(self, casual_rates, chapter=2, runs=200):
        return [level(chapter, i + 1, "casual", round(r * runs), runs) for i, r in enumerate(casual_rates)]

    def failed(self, levels, table=None):
        return [line for ok, line in difficulty.checks(levels, table or {}) if not ok]

    def test_a_sawtooth_passes_and_a_ramp_to_a_cliff_does_not(self):
        saw = [0.9, 0.85, 0.8, 0.75, 0.6] * 4
        self.assertEqual(self.failed(self.chapter(saw)), [])
        ramp = [0.95 - 0.03 * i for i in range(20)]
        # With 1000 runs a level the ramp is clearly harder after every peak; with 40 it
        # could be noise, and passes.
        failed = [line for line in self.failed(self.chapter(ramp, runs=1000)) if "HARDER AFTER" in line]
        self.assertEqual(len(failed), 3)  # after levels 5, 10 and 15
        self.assertEqual([l for l in self.failed(self.chapter(ramp, runs=40)) if "HARDER AFTER" in l], [])
        flat_peaks = [0.9, 0.85, 0.8, 0.75, 0.9] * 4
        self.assertEqual(len([line for line in self.failed(self.chapter(flat_peaks)) if "NO SAWTOOTH" in line]), 1)

    def test_a_chapter_starts_easier_than_the_last_one_ended(self):
        saw = [0.9, 0.85, 0.8, 0.75, 0.6] * 4
        self.assertEqual(self.failed(self.chapter(saw, 2) + self.chapter(saw, 3)), [])
        harder_start = [0.45] + saw[1:]
        self.assertEqual(len(self.failed(self.chapter(saw, 2) + self.chapter(harder_start, 3))), 1)

    def test_floors_and_stars(self):
        levels = [level(1, 1, "casual", 80, 100), level(3, 1, "expert", 80, 100, three=0.05),
                  level(3, 2, "casual", 90, 100, two=0.1)]
        failed = self.failed(levels)
        self.assertEqual(len(failed), 3, failed)
        self.assertIn("against 90%", failed[0])
        self.assertIn("three stars", failed[1])
        self.assertIn("two stars", failed[2])

    def test_goal_counts_may_rise_by_a_quarter_and_a_peak_by_its_step(self):
        def table(counts):
            return {(1, i + 1): {"goals": [("cat", n)], "goal_pieces": n} for i, n in enumerate(counts)}
        self.assertEqual([l for ok, l in difficulty.goal_jumps(table([8, 10, 12, 14, 22])) if not ok], [])
        self.assertEqual(len([l for ok, l in difficulty.goal_jumps(table([8, 11, 12])) if not ok]), 1)
        self.assertEqual(len([l for ok, l in difficulty.goal_jumps(table([8, 9, 10, 11, 18.5])) if not ok]), 1)


if __name__ == "__main__":
    unittest.main()
