#pragma once
// The Java VM that loaded the shared library: kept from JNI_OnLoad, it makes the
// bridge's calls from then on.
#include <jni.h>

#include <string>

namespace javavm {

void attach(JavaVM* vm);

// A Java string as UTF-8 (modified UTF-8, as JNI hands it); empty for null.
std::string utf8(JNIEnv* env, jstring text);

}  // namespace javavm
