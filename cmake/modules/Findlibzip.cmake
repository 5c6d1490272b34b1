# libzip; Debian's config file also wants its command-line tools installed. Gives
# libzip::zip.
include(${CMAKE_CURRENT_LIST_DIR}/plain_library.cmake)
plain_library(libzip libzip::zip zip.h "" zip)
