/*
 * Keeps one VmCaller for the VM given to attach and registers the same object with the bridge, so
 * calls made here and through the bridge use one VM. Its methods leave the lookup to the engine's
 * callStatic and add only the invocation. In the other direction, utf8 copies a Java string into a
 * std::string.
 */
#include "java_vm.h"

#include "Platform/java_bridge.h"
#include "jni/java_static_call.h"

namespace javavm {

namespace {

using engine::javacall::callStatic;

class VmCaller : public javabridge::JavaCaller {
public:
    explicit VmCaller(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoidString(const char* classPath, const char* method, const char* signature,
                              const std::string& text) {
        return callStatic(vm_, classPath, method, signature, [&text](JNIEnv* env, jclass type, jmethodID id) {
            jstring argument = env->NewStringUTF(text.c_str());
            // NewStringUTF gives null when memory runs out and leaves an exception pending, so the
            // method must not be called then.
            if (!argument) return;
            env->CallStaticVoidMethod(type, id, argument);
            env->DeleteLocalRef(argument);
        });
    }

    bool callStaticVoid(const char* classPath, const char* method, const char* signature) override {
        return callStatic(vm_, classPath, method, signature,
                          [](JNIEnv* env, jclass type, jmethodID id) { env->CallStaticVoidMethod(type, id); });
    }

    bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument) override {
        return callStatic(vm_, classPath, method, signature, [argument](JNIEnv* env, jclass type, jmethodID id) {
            env->CallStaticVoidMethod(type, id, jint(argument));
        });
    }

private:
    JavaVM* vm_;
};

// Null until attach has run; callStaticVoid returns false until then.
VmCaller* vmCaller = nullptr;

}  // namespace

void attach(JavaVM* vm) {
    // One VM for the life of the process: a second load keeps the first caller.
    static VmCaller caller(vm);
    vmCaller = &caller;
    javabridge::setJavaCaller(&caller);
}

bool callStaticVoid(const char* classPath, const char* method, const char* signature, const std::string& text) {
    return vmCaller && vmCaller->callStaticVoidString(classPath, method, signature, text);
}

std::string utf8(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // A std::string must not be built from a null pointer, which is what a failed
    // GetStringUTFChars returns.
    if (!chars) return "";
    // The copy has to be made before the release, after which chars is no longer valid.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace javavm
