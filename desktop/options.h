#pragma once
// The desktop host's command line: what it asks for, checked before the game starts, so
// that a run that cannot do what was asked stops with one line instead of running.
#include <string>

struct Options {
    bool headless = false;
    bool gles = false;     // the window draws with OpenGL ES 2, as a phone does
    bool help = false;     // print usage() and stop
    std::string assetsDir;  // ends with '/'
    std::string dataDir;
    bool hasNow = false;
    double now = 0.0;
    int width = 640;
    int height = 960;
    std::string script;  // "-" is standard input
};

// The frame size the renderers accept, each way.
constexpr int kMaxFrameSide = 8192;

// Fills options from argv and the environment; false with a one-line message on
// anything it cannot run.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The --help text, one option a line.
std::string usage();
