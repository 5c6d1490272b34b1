#include "java_vm.h"

#include "Platform/java_bridge.h"

namespace javavm {

namespace {

// The current thread's environment, attaching it when the VM does not know it yet.
JNIEnv* environment(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return env;
}

// Looking up a missing class or method raises in Java; those are expected and cleared.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

class VmCaller : public javabridge::JavaCaller {
public:
    explicit VmCaller(JavaVM* vm) : vm_(vm) {}

    bool callStaticVoid(const char* classPath, const char* method, const char* signature) override {
        return callStatic(classPath, method, signature,
                          [](JNIEnv* env, jclass type, jmethodID id) { env->CallStaticVoidMethod(type, id); });
    }

    bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument) override {
        return callStatic(classPath, method, signature, [argument](JNIEnv* env, jclass type, jmethodID id) {
            env->CallStaticVoidMethod(type, id, jint(argument));
        });
    }

private:
    template <class Call>
    bool callStatic(const char* classPath, const char* method, const char* signature, Call call) {
        JNIEnv* env = environment(vm_);
        if (!env) return false;
        jclass type = env->FindClass(classPath);
        if (clearException(env) || !type) return false;
        jmethodID id = env->GetStaticMethodID(type, method, signature);
        if (clearException(env) || !id) {
            env->DeleteLocalRef(type);
            return false;
        }
        call(env, type, id);
        bool raised = clearException(env);
        env->DeleteLocalRef(type);
        return !raised;
    }

    JavaVM* vm_;
};

}  // namespace

void attach(JavaVM* vm) {
    // One VM for the life of the process: a second load keeps the first caller.
    static VmCaller caller(vm);
    javabridge::setJavaCaller(&caller);
}

std::string utf8(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return "";
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace javavm
