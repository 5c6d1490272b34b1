# A library found by its header and its library file alone, for any prefix or sysroot, as
# an imported target. For libraries that ship no CMake config, or one that names absolute
# paths of the machine it was made on.
#
#   plain_library(PACKAGE TARGET HEADER HEADER_SUFFIX LIBRARY_NAME)
include(FindPackageHandleStandardArgs)
macro(plain_library package target header suffix name)
  string(TOUPPER ${package} _plain_prefix)
  find_path(${_plain_prefix}_INCLUDE_DIR ${header} PATH_SUFFIXES ${suffix})
  find_library(${_plain_prefix}_LIBRARY NAMES ${name})
  find_package_handle_standard_args(${package} REQUIRED_VARS ${_plain_prefix}_LIBRARY ${_plain_prefix}_INCLUDE_DIR)
  if(${package}_FOUND AND NOT TARGET ${target})
    add_library(${target} UNKNOWN IMPORTED)
    set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION "${${_plain_prefix}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${${_plain_prefix}_INCLUDE_DIR}")
  endif()
  mark_as_advanced(${_plain_prefix}_INCLUDE_DIR ${_plain_prefix}_LIBRARY)
endmacro()
