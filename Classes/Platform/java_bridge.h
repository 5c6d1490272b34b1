#pragma once
// Calls into the app's Java side. Every call is recorded ("payjni(13)") so that hosts
// without Java (the desktop window, the scenario driver) can show what was asked; when
// the shared library runs in a Java VM it installs a caller that makes the call, and any
// failure there (no class, no method, an exception) skips it silently.
#include <string>
#include <vector>

namespace javabridge {

// Makes the static calls on a running VM. The JNI glue owns the one it installs.
class JavaCaller {
public:
    virtual ~JavaCaller() = default;
    virtual bool callStaticVoid(const char* classPath, const char* method, const char* signature) = 0;
    virtual bool callStaticVoidInt(const char* classPath, const char* method, const char* signature,
                                   int argument) = 0;
};

// nullptr goes back to recording only.
void setJavaCaller(JavaCaller* caller);

// True when the Java method was found and returned without an exception.
bool callStaticVoid(const char* classPath, const char* method, const char* signature);
bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument);

// The calls made since the last take, in order.
std::vector<std::string> takeRecordedCalls();

}  // namespace javabridge
