#pragma once
#include <string>

// Command line of the desktop host.
struct Options {
    bool headless = false;
    std::string assetsDir;
    std::string dataDir;
    bool hasNow = false;
    double now = 0.0;
    int width = 640;
    int height = 960;
    std::string script;  // "-" is standard input
};

// Fills options from argv and the environment; false with a message on bad input.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
