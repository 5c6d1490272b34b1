#pragma once
// What both JVM tests do from C++: call the Java side's static methods, read its
// records, and read a number the game flushed to its store file.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

namespace jvmtest {

// The VM's environment on the test's thread (its GL thread too).
extern JNIEnv* env;

// nullptr (and the exception cleared) when the class is missing.
jclass javaClass(const char* name);
// A static void method; a missing class or method, or an exception, fails the test.
void callStatic(const char* type, const char* method, const char* signature, ...);
// A static String method's result; empty when the class is missing.
std::string takeText(const char* type, const char* method);
// A number in folder/store.db, read with SQLite itself; -1 when absent.
int storedNumber(const std::string& folder, const char* key);

}  // namespace jvmtest
