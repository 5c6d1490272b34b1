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

// Stored texts are read one number at a time: as scanf's "%d" would read it (leading
// blanks, an optional sign), but a number outside [min, max], where scanf's result is
// undefined, counts as no number. On success the cursor moves past it; on failure
// neither the cursor nor value changes.
bool ReadDecimal(const char*& cursor, long long min, long long max, long long& value);
// Moves past c when it is the next character.
bool ReadLiteral(const char*& cursor, char c);

void post_notification(const std::string& name);
void post_notification(const std::string& name, engine::Ref* object);

}  // namespace util
