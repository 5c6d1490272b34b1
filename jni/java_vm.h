#pragma once
// The Java VM that loaded the shared library: kept from JNI_OnLoad, it makes the
// bridge's calls from then on.
#include <jni.h>

namespace javavm {

void attach(JavaVM* vm);

}  // namespace javavm
