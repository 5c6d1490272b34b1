#pragma once
// libpng reports errors by a long jump; these keep the message for the caller, whose
// std::string error is the png struct's error pointer.
#include <png.h>

#include <csetjmp>
#include <string>

namespace engine {

inline void keepPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    longjmp(png_jmpbuf(png), 1);
}

inline void ignorePngWarning(png_structp, png_const_charp) {}

}  // namespace engine
