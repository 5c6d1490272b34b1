#include "engine/log.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

// A few lines come from other threads (a native the shell called off its GL thread).
std::mutex& emitting() {
    static std::mutex mutex;
    return mutex;
}

void emit(std::string line) {
    // One message is one line, whatever the formatted text held.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::lock_guard<std::mutex> hold(emitting());
    if (sink()) {
        sink()(line);
        return;
    }
#if defined(__ANDROID__)
    // A device has no one reading stderr.
    __android_log_write(ANDROID_LOG_INFO, "tumblefold", line.c_str());
#else
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
#endif
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    emit(std::move(line));
}

void logAssert(const char* source, const char* function, int line, const char* message) {
    log("assert failed: %s (%s, %s, line %d)", message ? message : "", source ? source : "?",
        function ? function : "?", line);
}

void setLogSink(LogSink sink_function) {
    std::lock_guard<std::mutex> hold(emitting());
    sink() = std::move(sink_function);
}

}  // namespace engine
