# The JDK for the shared library (jni.h) and its JVM bridge test (libjvm, javac):
# javac's own JDK, unless JAVA_HOME says otherwise. Without one the desktop host and the
# test suite still build; only those two are left out.
if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  find_program(JAVAC_EXECUTABLE javac)
  if(JAVAC_EXECUTABLE)
    file(REAL_PATH ${JAVAC_EXECUTABLE} javac_real)
    get_filename_component(javac_bin ${javac_real} DIRECTORY)
    get_filename_component(JAVA_HOME ${javac_bin} DIRECTORY)
  endif()
endif()
find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND)
  message(WARNING "No JDK found: libtumblefold.so and the JVM bridge test are not built "
                  "(scripts/setup installs one)")
endif()
