/*
 * Answers static Java calls by method name alone, ignoring the class and signature: exitGame ends
 * the director, openShareBoard logs where the picture is, and other void calls, like calls with an
 * int, return false.
 */
#include "window_java_side.h"

#include <cstring>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

bool WindowJavaSide::callStaticVoid(const char*, const char* method, const char*) {
    if (std::strcmp(method, "exitGame") == 0) {
        engine::Director::instance().end();
        return true;
    }
    if (std::strcmp(method, "openShareBoard") == 0) {
        engine::log("share: no share board on the desktop; the picture is %sshare.jpg",
                    engine::FileUtils::instance().writablePath().c_str());
        return true;
    }
    return false;
}

bool WindowJavaSide::callStaticVoidInt(const char*, const char* method, const char*, int argument) {
    engine::log("desktop: %s(%d) needs the phone's payment service; nothing bought", method, argument);
    return false;
}
