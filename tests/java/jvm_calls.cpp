/*
 * Calls static Java methods for the JVM tests and reads back what the Java side recorded and what
 * the game saved. The Java calls share env, which must be set once the VM is created and used only
 * on the thread it belongs to. The saved numbers are read straight from the SQLite file, without
 * the JVM.
 */
#include "jvm_calls.h"

#include <sqlite3.h>

#include <cstdarg>

namespace jvmtest {

JNIEnv* env = nullptr;

jclass javaClass(const char* name) {
    jclass c = env->FindClass(name);
    if (env->ExceptionCheck()) {
        // A pending exception must be cleared before further JNI calls; a class not found becomes
        // nullptr.
        env->ExceptionClear();
        return nullptr;
    }
    return c;
}

void callStatic(const char* type, const char* method, const char* signature, ...) {
    jclass c = javaClass(type);
    ASSERT_NE(c, nullptr) << type;
    jmethodID id = env->GetStaticMethodID(c, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    // The arguments arrive untyped, so callers must cast each to the JNI type in the signature.
    env->CallStaticVoidMethodV(c, id, args);
    va_end(args);
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    ASSERT_FALSE(env->ExceptionCheck()) << method << " raised";
}

std::string takeText(const char* type, const char* method) {
    jclass c = javaClass(type);
    if (!c) return "";
    jmethodID id = env->GetStaticMethodID(c, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(c, id));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

int storedNumber(const std::string& folder, const char* key) {
    sqlite3* db = nullptr;
    // Stays -1 when the file, the table or the key is absent.
    int value = -1;
    if (sqlite3_open_v2((folder + "/store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key=?", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace jvmtest
