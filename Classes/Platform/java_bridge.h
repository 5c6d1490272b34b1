#pragma once
// Calls into the app's Java side. Every call is recorded ("payjni(13)") so that hosts
// without Java (the desktop window, the scenario driver) can show what was asked; with
// a Java VM the static method is looked up by class path, name and signature and
// called, and any failure (no VM, no class, no method, an exception) skips it silently.
#include <string>
#include <vector>

namespace javabridge {

// Kept from JNI_OnLoad; the type is the VM's own (JavaVM*).
void setJavaVM(void* vm);
void* javaVM();

// True when the Java method was found and returned without an exception.
bool callStaticVoid(const char* classPath, const char* method, const char* signature);
bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument);

// The calls made since the last take, in order.
std::vector<std::string> takeRecordedCalls();

}  // namespace javabridge
