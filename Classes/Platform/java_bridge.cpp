/*
 * Notes each requested call as text, then hands it to the installed caller. Noting comes first, so
 * a call is on record even when no caller is set or it fails.
 */
#include "Platform/java_bridge.h"

namespace javabridge {

namespace {
JavaCaller* java_caller = nullptr;
std::vector<std::string> recorded;
// Hosts that never read the record keep only its newest entries.
constexpr size_t kRecordLimit = 1024;

void record(std::string call) {
    // Drops the oldest 512 entries in one go, so that a full record does not shift its whole
    // content on every call.
    if (recorded.size() >= kRecordLimit) recorded.erase(recorded.begin(), recorded.begin() + kRecordLimit / 2);
    recorded.push_back(std::move(call));
}
}  // namespace

void setJavaCaller(JavaCaller* caller) { java_caller = caller; }

bool callStaticVoid(const char* classPath, const char* method, const char* signature) {
    record(std::string(method) + "()");
    return java_caller && java_caller->callStaticVoid(classPath, method, signature);
}

bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument) {
    record(std::string(method) + "(" + std::to_string(argument) + ")");
    return java_caller && java_caller->callStaticVoidInt(classPath, method, signature, argument);
}

std::vector<std::string> takeRecordedCalls() {
    std::vector<std::string> calls;
    calls.swap(recorded);
    return calls;
}

}  // namespace javabridge
