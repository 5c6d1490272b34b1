# HarfBuzz; its own config file names the absolute paths of the machine it was made on,
# which a cross build's sysroot does not have. Gives harfbuzz::harfbuzz.
include(${CMAKE_CURRENT_LIST_DIR}/plain_library.cmake)
plain_library(harfbuzz harfbuzz::harfbuzz hb.h harfbuzz harfbuzz)
