#pragma once
// One line per message to stderr (the platform log on a device).
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A failed assertion: logs the source, function and line, and execution goes on.
void logAssert(const char* source, const char* function, int line, const char* message);

// Tests capture log lines through a sink; nullptr restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
