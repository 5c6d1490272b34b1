# Cross build for 64-bit ARM (the phones' processor) with Debian's cross compilers
# against a sysroot of Debian's arm64 packages; scripts/test-arm64 makes the sysroot.
# Tests run through qemu-user, since the host cannot execute the binaries.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/arm64.cmake \
#         -DTUMBLEFOLD_ARM64_SYSROOT=/path/to/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TUMBLEFOLD_ARM64_SYSROOT "$ENV{TUMBLEFOLD_ARM64_SYSROOT}" CACHE PATH "Unpacked arm64 packages")
if(NOT IS_DIRECTORY "${TUMBLEFOLD_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "No arm64 sysroot at '${TUMBLEFOLD_ARM64_SYSROOT}': run scripts/test-arm64")
endif()
# Try-compiles configure a project of their own; they need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TUMBLEFOLD_ARM64_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${TUMBLEFOLD_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and headers from the sysroot only; tools (javac, the emulator) from the host.
set(CMAKE_FIND_ROOT_PATH "${TUMBLEFOLD_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TUMBLEFOLD_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${TUMBLEFOLD_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TUMBLEFOLD_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The sysroot's JDK gives jni.h and an arm64 libjvm for the JVM test.
if(NOT JAVA_HOME)
  set(JAVA_HOME "${TUMBLEFOLD_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64" CACHE PATH "arm64 JDK")
endif()
# Java classes are compiled by the host's JDK; bytecode is the same on every processor.
find_program(Java_JAVA_EXECUTABLE java NO_CMAKE_FIND_ROOT_PATH)
find_program(Java_JAVAC_EXECUTABLE javac NO_CMAKE_FIND_ROOT_PATH)

# The loader's own search goes to the sysroot first: no host library is ever loaded.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${TUMBLEFOLD_ARM64_SYSROOT}"
    -E "LD_LIBRARY_PATH=/lib/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu")
