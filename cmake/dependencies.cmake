# The libraries of the core, the game and the GL ES back end, found with find_package and
# plain header and library look-ups on every platform, so that an NDK build with a package
# manager's Android packages or the developer's own prefix (CMAKE_PREFIX_PATH, or the
# toolchain's CMAKE_FIND_ROOT_PATH) finds them unchanged. Modules in cmake/modules stand
# in where a library ships none, or one that only works on its own machine.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(harfbuzz REQUIRED)
find_package(fribidi REQUIRED)
find_package(ZLIB REQUIRED)
find_package(libzip REQUIRED)
find_package(box2d REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATH_SUFFIXES rapidxml REQUIRED)

# The system's OpenGL ES 2 and EGL.
find_path(GLES2_INCLUDE_DIR GLES2/gl2.h REQUIRED)
find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
find_library(EGL_LIBRARY EGL REQUIRED)
add_library(system_gles INTERFACE)
target_include_directories(system_gles SYSTEM INTERFACE ${GLES2_INCLUDE_DIR})
target_link_libraries(system_gles INTERFACE ${GLESV2_LIBRARY} ${EGL_LIBRARY})
