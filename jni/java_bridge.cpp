/*
 * Calls static Java methods through JNI and keeps a text record of what was asked for. The record
 * is written before the VM is looked for, so a host without one can still read its calls from
 * takeRecordedCalls, although each returned false. callStatic finds the environment, class and
 * method, and the public functions give it a lambda that makes the call itself.
 */
#include "Platform/java_bridge.h"

#include <jni.h>

namespace javabridge {

namespace {
JavaVM* java_vm = nullptr;
std::vector<std::string> recorded;
// Hosts that never read the record keep only its newest entries.
constexpr size_t kRecordLimit = 1024;

void record(std::string call) {
    // At 1024 entries the oldest 512 go together, so the shifting is paid once in 512 calls and
    // not on each one.
    if (recorded.size() >= kRecordLimit) recorded.erase(recorded.begin(), recorded.begin() + kRecordLimit / 2);
    recorded.push_back(std::move(call));
}

// The current thread's environment, attaching it when the VM does not know it yet.
JNIEnv* environment() {
    if (!java_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = java_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
        if (java_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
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

template <class Call>
bool callStatic(const char* classPath, const char* method, const char* signature, Call call) {
    JNIEnv* env = environment();
    if (!env) return false;
    jclass type = env->FindClass(classPath);
    // A pending exception must be cleared before the next JNI lookup, so this check comes first
    // even when type is null.
    if (clearException(env) || !type) return false;
    jmethodID id = env->GetStaticMethodID(type, method, signature);
    if (clearException(env) || !id) {
        env->DeleteLocalRef(type);
        return false;
    }
    call(env, type, id);
    bool raised = clearException(env);
    // A native thread that stays attached may not return to Java, which is when local references
    // are otherwise freed.
    env->DeleteLocalRef(type);
    return !raised;
}
}  // namespace

void setJavaVM(void* vm) { java_vm = static_cast<JavaVM*>(vm); }
void* javaVM() { return java_vm; }

bool callStaticVoid(const char* classPath, const char* method, const char* signature) {
    record(std::string(method) + "()");
    return callStatic(classPath, method, signature,
               [](JNIEnv* env, jclass type, jmethodID id) { env->CallStaticVoidMethod(type, id); });
}

bool callStaticVoidInt(const char* classPath, const char* method, const char* signature, int argument) {
    record(std::string(method) + "(" + std::to_string(argument) + ")");
    return callStatic(classPath, method, signature, [argument](JNIEnv* env, jclass type, jmethodID id) {
        env->CallStaticVoidMethod(type, id, jint(argument));
    });
}

std::vector<std::string> takeRecordedCalls() {
    std::vector<std::string> calls;
    // The swap leaves the record empty, so each entry is handed out once.
    calls.swap(recorded);
    return calls;
}

}  // namespace javabridge
