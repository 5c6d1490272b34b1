#pragma once
// What the phone's Java side does, as far as a desktop window can: the title's Exit
// closes the window (a window's close button needs no confirmation), a share request
// says where the picture is, and payments are answered as unavailable, so the game
// behaves as it does on a phone without the payment service.
#include "Platform/java_bridge.h"

class WindowJavaSide : public javabridge::JavaCaller {
public:
    bool callStaticVoid(const char* classPath, const char* method, const char* signature) override;
    bool callStaticVoidInt(const char* classPath, const char* method, const char* signature,
                           int argument) override;
};
