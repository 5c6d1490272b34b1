/*
 * Reads a script one line at a time, has each line parsed, runs the resulting command against the
 * engine's singletons and stops at the first failure. The parser and step helpers decide what a
 * command means, and the driver carries out their calls on the host, the clock, the natives and
 * standard output. Two values tie the run together: the frame count, which labels each snapshot,
 * and the ended flag, which stops both frames and further reading.
 */
#include "scenario_driver.h"

#include <cstdio>
#include <string>

#include "Platform/platform_natives.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/host.h"
#include "input_script.h"
#include "snapshot.h"

namespace {

// The started game as a scenario sees it: frames of the host's fixed clock, touches in
// design units, and the natives the Java side would call.
class Driver : public inputscript::ScenarioHost {
public:
    int run(std::istream& script) {
        std::string line;
        inputscript::Command command;
        while (!ended_ && readLine(script, line)) {
            // Counted before any check, so blank and comment lines count too and an error names
            // the line as an editor numbers it, from 1.
            ++line_number_;
            std::string problem;
            // readLine stops one byte past the limit, so this size is what tells a cut line from
            // one of exactly the allowed length.
            if (line.size() > inputscript::kMaxLineBytes) return fail("line longer than 16777216 bytes");
            auto kind = inputscript::parseLine(line, command, problem);
            if (kind == inputscript::LineKind::Skip) continue;
            if (kind == inputscript::LineKind::Error) return fail(problem);
            auto outcome = inputscript::run(*this, command, problem);
            if (outcome == inputscript::Outcome::Error) return fail(problem);
            if (outcome == inputscript::Outcome::Quit) break;
        }
        // A game that ends by itself still leaves a final snapshot; the end of the script and quit
        // write none.
        if (ended_) dump();
        return 0;
    }

    // The frame in which the game ends is still counted; after it the flag stays set and later
    // calls do nothing.
    void frame() override {
        if (ended_) return;
        engine::Host::instance().frame();
        ++frames_;
        if (engine::Director::instance().isEnded()) ended_ = true;
    }

    void touch(engine::TouchPhase phase, const inputscript::Point& at) override {
        engine::Host::instance().touch(phase, 0, engine::Vec2(float(at.x), float(at.y)));
    }

    void backKey() override { engine::Host::instance().backKey(); }
    bool ended() const override { return ended_; }
    void enterBackground() override { engine::Host::instance().enterBackground(); }
    void enterForeground() override { engine::Host::instance().enterForeground(); }

    bool advanceClock(double seconds, std::string& problem) override {
        // The parser bounds only the step, so the sum is checked here: at clock 2147483000, 647
        // lands on the limit and passes, while 648 is refused.
        if (engine::Clock::instance().now() + seconds > inputscript::kMaxClock) {
            problem = "advance would move the clock past 2147483647";
            return false;
        }
        engine::Clock::instance().advance(seconds);
        return true;
    }

    void callNative(inputscript::Native native) override {
        switch (native) {
        case inputscript::Native::PayOk: natives::payOK(0); break;
        case inputscript::Native::PayFail: natives::payFail(0); break;
        case inputscript::Native::AddCoins: natives::addCoins(); break;
        case inputscript::Native::ScreenPic: natives::getScreenPic(); break;
        }
    }

    void dump() override {
        std::string snapshot = takeSnapshot(frames_);
        std::fwrite(snapshot.data(), 1, snapshot.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed so that a program reading through a pipe gets the snapshot before it sends the
        // next command.
        std::fflush(stdout);
    }

    bool screenshot(const std::string& file, std::string& problem) override {
        if (engine::Host::instance().saveScreenshot(file)) return true;
        problem = "cannot write " + file;
        return false;
    }

private:
    // Up to the newline, reading no further than one byte past the longest line, and
    // no further ahead than that: over a pipe the next command may not be written yet.
    static bool readLine(std::istream& in, std::string& line) {
        line.clear();
        std::streambuf* bytes = in.rdbuf();
        for (;;) {
            // A last line without a newline is still returned; the next call finds no bytes and
            // gives false.
            int c = bytes->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios::eofbit);
                return !line.empty();
            }
            if (c == '\n') return true;
            line += char(c);
            if (line.size() > inputscript::kMaxLineBytes) return true;
        }
    }

    int fail(const std::string& problem) {
        std::fprintf(stderr, "script:%ld: %s\n", line_number_, problem.c_str());
        return 2;
    }

    long line_number_ = 0;
    unsigned long frames_ = 0;
    bool ended_ = false;
};

}  // namespace

int runScenario(std::istream& script) { return Driver().run(script); }
