#include "scenario_driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/host.h"
#include "Platform/platform_natives.h"
#include "snapshot.h"

namespace {

class Driver {
public:
    int run(std::istream& script) {
        std::string line;
        while (std::getline(script, line)) {
            ++line_number_;
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.empty() || w[0][0] == '#') continue;
            std::string problem;
            Outcome outcome = execute(w, problem);
            if (outcome == Outcome::Error) {
                std::fprintf(stderr, "script:%d: %s\n", line_number_, problem.c_str());
                return 2;
            }
            if (outcome == Outcome::Quit || ended_) break;
        }
        if (ended_) printSnapshot();
        return 0;
    }

private:
    enum class Outcome { Next, Quit, Error };

    void frame() {
        if (ended_) return;
        engine::Host::instance().frame();
        ++frames_;
        if (engine::Director::instance().isEnded()) ended_ = true;
    }

    void frames(long n) {
        for (long i = 0; i < n && !ended_; ++i) frame();
    }

    void printSnapshot() {
        std::string line = takeSnapshot(frames_);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    void touch(engine::TouchPhase phase, float x, float y) {
        engine::Host::instance().touch(phase, 0, engine::Vec2(x, y));
    }

    static bool number(const std::string& text, double& value) {
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        return end != text.c_str() && *end == '\0' && std::isfinite(value);
    }

    // Reads count numbers after the command word.
    static bool numbers(const std::vector<std::string>& w, size_t count, std::vector<double>& out,
                        std::string& problem) {
        if (w.size() != count + 1) {
            problem = w[0] + " needs " + std::to_string(count) + (count == 1 ? " number" : " numbers");
            return false;
        }
        out.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            double v = 0;
            if (!number(w[i], v)) {
                problem = "'" + w[i] + "' is not a number";
                return false;
            }
            out.push_back(v);
        }
        return true;
    }

    // ⌈S × 60⌉ worked out on the decimal digits of S: in binary floating point
    // 538478.8 × 60 comes out a little above a whole number and would add a frame.
    static bool framesForSeconds(const std::string& text, long& frames) {
        std::string digits;
        long point = -1;  // digits before the decimal point
        size_t i = text[0] == '+' ? 1 : 0;
        for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
            if (text[i] != '.') digits += text[i];
            else if (point >= 0) return false;
            else point = long(digits.size());
        }
        if (digits.empty()) return false;
        if (point < 0) point = long(digits.size());
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            char* end = nullptr;
            long exponent = std::strtol(text.c_str() + i + 1, &end, 10);
            if (end == text.c_str() + i + 1 || *end != '\0' || exponent < -10000 || exponent > 10000) return false;
            point += exponent;
            i = text.size();
        }
        if (i != text.size()) return false;
        // digits × 6, then the point moves one place right for × 10.
        std::string product(digits.size() + 1, '0');
        int carry = 0;
        for (size_t k = digits.size(); k-- > 0;) {
            int d = (digits[k] - '0') * 6 + carry;
            product[k + 1] = char('0' + d % 10);
            carry = d / 10;
        }
        product[0] = char('0' + carry);
        point += 2;
        long whole = 0;
        bool fraction = false;
        for (long k = 0; k < long(product.size()) || k < point; ++k) {
            int d = k < long(product.size()) ? product[size_t(k)] - '0' : 0;
            if (k >= point) {
                fraction = fraction || d != 0;
            } else if ((whole = whole * 10 + d) > 1000000000L) {
                return false;
            }
        }
        frames = whole + (fraction ? 1 : 0);
        return true;
    }

    void path(const std::vector<double>& p) {
        double x = p[0], y = p[1];
        touch(engine::TouchPhase::Began, float(x), float(y));
        for (size_t i = 2; i + 1 < p.size() && !ended_; i += 2) {
            const double from_x = x, from_y = y, to_x = p[i], to_y = p[i + 1];
            // Rounding may add a step, never lengthen one past 8 units.
            const double distance = std::hypot(to_x - from_x, to_y - from_y);
            const int steps = std::max(1, int(std::ceil(distance / 8.0)));
            for (int s = 1; s <= steps && !ended_; ++s) {
                const double t = double(s) / double(steps);
                x = s == steps ? to_x : from_x + (to_x - from_x) * t;
                y = s == steps ? to_y : from_y + (to_y - from_y) * t;
                touch(engine::TouchPhase::Moved, float(x), float(y));
                frame();
            }
        }
        if (ended_) return;
        touch(engine::TouchPhase::Ended, float(x), float(y));
        frame();
    }

    Outcome execute(const std::vector<std::string>& w, std::string& problem) {
        const std::string& c = w[0];
        std::vector<double> n;
        auto noArguments = [&]() {
            if (w.size() == 1) return true;
            problem = c + " takes no arguments";
            return false;
        };
        if (c == "frames" || c == "seconds") {
            if (!numbers(w, 1, n, problem)) return Outcome::Error;
            if (n[0] < 0 || n[0] > 1e7 || (c == "frames" && n[0] != std::floor(n[0]))) {
                problem = c + " needs a " + (c == "frames" ? "whole number" : "number") + " from 0";
                return Outcome::Error;
            }
            long count = long(n[0]);
            if (c == "seconds" && !framesForSeconds(w[1], count)) {
                problem = "'" + w[1] + "' is not a decimal number";
                return Outcome::Error;
            }
            frames(count);
        } else if (c == "down" || c == "move" || c == "up") {
            if (!numbers(w, 2, n, problem)) return Outcome::Error;
            auto phase = c == "down" ? engine::TouchPhase::Began
                         : c == "move" ? engine::TouchPhase::Moved : engine::TouchPhase::Ended;
            touch(phase, float(n[0]), float(n[1]));
        } else if (c == "tap") {
            if (!numbers(w, 2, n, problem)) return Outcome::Error;
            touch(engine::TouchPhase::Began, float(n[0]), float(n[1]));
            frame();
            if (!ended_) {
                touch(engine::TouchPhase::Ended, float(n[0]), float(n[1]));
                frame();
            }
        } else if (c == "path") {
            if (w.size() < 3 || (w.size() - 1) % 2 != 0) {
                problem = "path needs pairs of numbers X Y";
                return Outcome::Error;
            }
            if (!numbers(w, w.size() - 1, n, problem)) return Outcome::Error;
            path(n);
        } else if (c == "back") {
            if (!noArguments()) return Outcome::Error;
            engine::Host::instance().backKey();
            frame();
        } else if (c == "pause" || c == "resume") {
            if (!noArguments()) return Outcome::Error;
            if (c == "pause") engine::Host::instance().enterBackground();
            else engine::Host::instance().enterForeground();
            frame();
        } else if (c == "advance") {
            if (!numbers(w, 1, n, problem)) return Outcome::Error;
            if (n[0] < 0) {
                problem = "advance needs seconds from 0";
                return Outcome::Error;
            }
            // As with --now: the game keeps times in 32-bit store integers.
            if (engine::Clock::instance().now() + n[0] > 2147483647.0) {
                problem = "advance would move the clock past 2147483647";
                return Outcome::Error;
            }
            engine::Clock::instance().advance(n[0]);
        } else if (c == "pay-ok" || c == "pay-fail" || c == "add-coins" || c == "screen-pic") {
            if (!noArguments()) return Outcome::Error;
            if (c == "pay-ok") natives::payOK(0);
            else if (c == "pay-fail") natives::payFail(0);
            else if (c == "add-coins") natives::addCoins();
            else natives::getScreenPic();
        } else if (c == "dump") {
            if (!noArguments()) return Outcome::Error;
            printSnapshot();
        } else if (c == "screenshot") {
            if (w.size() != 2) {
                problem = "screenshot needs one file name";
                return Outcome::Error;
            }
            if (!engine::Host::instance().saveScreenshot(w[1])) {
                problem = "cannot write " + w[1];
                return Outcome::Error;
            }
        } else if (c == "quit") {
            if (!noArguments()) return Outcome::Error;
            return Outcome::Quit;
        } else {
            problem = "unknown command '" + c + "'";
            return Outcome::Error;
        }
        return Outcome::Next;
    }

    int line_number_ = 0;
    unsigned long frames_ = 0;
    bool ended_ = false;
};

}  // namespace

int runScenario(std::istream& script) { return Driver().run(script); }
