# GNU FriBidi, which ships no CMake config. Gives fribidi::fribidi.
include(${CMAKE_CURRENT_LIST_DIR}/plain_library.cmake)
plain_library(fribidi fribidi::fribidi fribidi.h fribidi fribidi)
