# jni.h for the phone profile, from the toolchain: the NDK's sysroot has it; a stand-in
# cross build takes a JDK's include folder (JAVA_HOME). No JVM library is looked for.
find_path(JNI_H_INCLUDE_DIR jni.h HINTS ${JAVA_HOME}/include REQUIRED)
set(TUMBLEFOLD_JNI_INCLUDE_DIRS ${JNI_H_INCLUDE_DIR})
# A JDK's jni.h wants its jni_md.h beside it; the NDK's needs none.
find_path(JNI_MD_H_INCLUDE_DIR jni_md.h HINTS ${JAVA_HOME}/include/linux ${JNI_H_INCLUDE_DIR}/linux)
if(JNI_MD_H_INCLUDE_DIR)
  list(APPEND TUMBLEFOLD_JNI_INCLUDE_DIRS ${JNI_MD_H_INCLUDE_DIR})
endif()
