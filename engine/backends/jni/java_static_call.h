#pragma once
// One call of a static Java method from native code, on whatever thread asks: the thread
// is attached to the VM when it is not yet, a class or method that is missing is skipped
// (its exception cleared), and an exception the method raises is cleared too.
#include <jni.h>

namespace engine {
namespace javacall {

// The current thread's environment, attaching it when the VM does not know it yet.
inline JNIEnv* environment(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm) return nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return env;
}

inline bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// call(env, class, method) makes the call itself. False when nothing was called or the
// call raised.
template <class Call>
bool callStatic(JavaVM* vm, const char* classPath, const char* method, const char* signature, Call call) {
    JNIEnv* env = environment(vm);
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

}  // namespace javacall
}  // namespace engine
