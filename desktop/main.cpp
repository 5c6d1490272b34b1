// The desktop host: the game in a window, or headless under the scenario driver.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "AppDelegate.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/host.h"
#include "gles/gles_backend.h"
#include "options.h"
#include "sdl/sdl_backend.h"
#include "scenario_driver.h"
#include "window_java_side.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tumblefold: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }

    std::ifstream file;
    if (options.headless && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "tumblefold: --script %s cannot be read\n", options.script.c_str());
            return 2;
        }
    }

    engine::HostOptions host_options;
    host_options.assetsDir = options.assetsDir;
    host_options.dataDir = options.dataDir;
    host_options.width = options.width;
    host_options.height = options.height;
    host_options.window = !options.headless;
    host_options.glesWindow = options.gles;
    host_options.audio = !options.headless;
    host_options.fixedClock = options.headless;
    host_options.clockStart = options.hasNow ? options.now : engine::Clock::instance().now();
    engine::Host& host = engine::Host::instance();
    engine::HostBackends backends;
    engine::addSdlBackends(backends);
    engine::addGlesBackends(backends);
    host.setBackends(backends);
    if (!host.start(host_options)) return 1;

    // Headless runs only record the calls, as the snapshot shows them.
    WindowJavaSide window_java_side;
    if (!options.headless) javabridge::setJavaCaller(&window_java_side);

    int status = 0;
    {
        AppDelegate app;
        app.run();
        if (options.headless) status = runScenario(options.script == "-" ? std::cin : file);
        else status = host.runWindowLoop();
    }  // the delegate saves the audio settings as it goes
    javabridge::setJavaCaller(nullptr);
    engine::Director::instance().reset();  // scenes still on the stack or waiting to run
    host.shutdown();
    return status;
}
