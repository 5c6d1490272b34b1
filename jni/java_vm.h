#pragma once
// The Java VM that loaded the shared library: kept from JNI_OnLoad, it makes the
// bridge's calls from then on.
#include <jni.h>

#include <string>

namespace javavm {

void attach(JavaVM* vm);

// A static void method taking one string; false (and nothing raised) when the class or
// method is missing.
bool callStaticVoid(const char* classPath, const char* method, const char* signature, const std::string& text);

// A Java string as UTF-8 (modified UTF-8, as JNI hands it); empty for null.
std::string utf8(JNIEnv* env, jstring text);

}  // namespace javavm
