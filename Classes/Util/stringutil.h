#pragma once
// Small text helpers shared by every screen.
#include <string>

namespace engine {
class Ref;
}

namespace util {

// printf-style formatting, cut at 102399 characters. The text belongs to an
// autoreleased string object that dies at the end of the frame: copy it at once.
const char* str_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string int2str(int value);

// A token unique to the given text for the life of the process ("0", "1", ...).
// Safe to call from static initialisers of any source file.
std::string GenerateGUIDName(const char* text);

void post_notification(const std::string& name);
void post_notification(const std::string& name, engine::Ref* object);

}  // namespace util
