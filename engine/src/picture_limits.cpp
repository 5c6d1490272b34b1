/*
 * Words the refusal of a picture with a side above kMaxPictureSide: 4096 x 4096 passes with an
 * empty string, 4097 x 1 does not.
 */
#include <string>

#include "picture_reader.h"

namespace engine {

std::string pictureTooLarge(unsigned long width, unsigned long height) {
    if (width <= unsigned(kMaxPictureSide) && height <= unsigned(kMaxPictureSide)) return {};
    return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than " +
           std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide);
}

}  // namespace engine
