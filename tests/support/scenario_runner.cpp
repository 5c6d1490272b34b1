/*
 * Starts the desktop binary through the shell and gathers its results in a ScenarioRun.
 * runScenarioScript writes the script into the data folder and passes it on to runDesktopHost,
 * which reads stdout through a pipe and stderr from a file.
 */
#include "scenario_runner.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "test_env.h"

namespace testing_support {

namespace {
// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

ScenarioRun runDesktopHost(const std::string& arguments, const std::string& dataDir) {
    std::string err_path = dataDir + "/scenario.err";
    // popen carries only stdout, so stderr goes to a file that is read once the process has ended.
    std::string command = std::string(TUMBLEFOLD_BINARY_DIR) + "/tumblefold " + arguments + " 2>" + err_path;
    ScenarioRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) run.output.append(buffer, n);
    int status = pclose(out);
    // Stays -1 unless the process popen started exited normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Parsing does not throw: a line that is not JSON still takes its place in snapshots, as a
    // discarded value.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) run.snapshots.push_back(nlohmann::json::parse(line, nullptr, false));
    run.errors = readAll(err_path);
    return run;
}

ScenarioRun runScenarioScript(const std::string& script, const std::string& dataDir, const std::string& extraArgs) {
    std::string script_path = dataDir + "/scenario.txt";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the binary opens it.
    std::ofstream(script_path) << script;
    return runDesktopHost("--headless --now 1767225600 --assets " + TestEnv::assetsDir() + " --data-dir " + dataDir +
                              " " + extraArgs + " --script " + script_path,
                          dataDir);
}

bool pngSize(const std::string& path, int& width, int& height) {
    std::string bytes = readAll(path);
    // 24 bytes reach just past the size fields: 8 of signature, 8 of chunk length and type, then 4
    // each for width and height.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    // The casts stop bytes above 127 from turning negative; 00 00 02 80 reads as 640.
    auto be32 = [&](size_t at) {
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace testing_support
