# The phone profile: libtumblefold.so alone, from the core, the game, the GL ES back end
# (and the Java-side back end when there is one), drawing on the shell's GL context. No
# SDL, no software renderer, no host, tests or tools. jni.h comes from the toolchain (the
# NDK's sysroot; a JDK's include folder in a stand-in cross build) and no JVM library is
# linked: the app's own VM loads the library.
#
#   cmake -S . -B build-phone -DCMAKE_TOOLCHAIN_FILE=$NDK/build/cmake/android.toolchain.cmake \
#         -DANDROID_ABI=arm64-v8a -DANDROID_PLATFORM=android-24 -DCMAKE_PREFIX_PATH=/your/prefix
file(GLOB JNI_SOURCES CONFIGURE_DEPENDS jni/*.cpp)
add_library(tumblefold_shared SHARED ${JNI_SOURCES})
set_target_properties(tumblefold_shared PROPERTIES OUTPUT_NAME tumblefold)
target_include_directories(tumblefold_shared SYSTEM PRIVATE ${TUMBLEFOLD_JNI_INCLUDE_DIRS})
target_link_libraries(tumblefold_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>" engine engine_gles box2d::box2d)
if(TARGET engine_jni)
  target_link_libraries(tumblefold_shared PRIVATE engine_jni)
endif()
# Every symbol the library needs is resolved now, not on a phone at load time; only the
# entry points the Java side calls are exported.
target_link_options(tumblefold_shared PRIVATE -Wl,--no-undefined
  -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/jni_exports.map)
set_property(TARGET tumblefold_shared APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/jni_exports.map)

option(TUMBLEFOLD_PHONE_TESTS "Build the phone library's JVM tests (scripts/test-phone-profile)" OFF)
if(TUMBLEFOLD_PHONE_TESTS)
  enable_testing()
  add_subdirectory(tests/phone)
endif()
