/*
 * Formats text, hands out tokens, reads numbers from stored text and posts notifications.
 * ReadDecimal and ReadLiteral move one cursor owned by the caller, so a parser can alternate them
 * over a text and stop at the first false.
 */
#include "Util/stringutil.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/notification_center.h"
#include "engine/value_objects.h"

namespace util {

namespace {

// Each str_format call takes and clears this much stack, 100 KB, so it does not belong in deep
// recursion.
constexpr size_t kFormatBufferSize = 102400;

// Function-local so that static initialisers elsewhere can ask for tokens before
// this file's own globals would have been constructed.
struct TokenTable {
    std::map<std::string, std::string> tokens;
    // Equals the number of texts seen so far; a token is never handed out twice.
    int next = 0;
};

TokenTable& tokenTable() {
    static TokenTable table;
    return table;
}

}  // namespace

const char* str_format(const char* format, ...) {
    char buffer[kFormatBufferSize] = {};
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return engine::StringObject::create(buffer)->c_str();
}

std::string int2str(int value) { return str_format("%d", value); }

std::string GenerateGUIDName(const char* text) {
    TokenTable& table = tokenTable();
    auto found = table.tokens.find(text);
    if (found != table.tokens.end()) return found->second;
    std::string token = int2str(table.next++);
    table.tokens.emplace(text, token);
    return token;
}

bool ReadDecimal(const char*& cursor, long long min, long long max, long long& value) {
    char* end = nullptr;
    // strtoll reports overflow through errno and never clears it: an ERANGE left from earlier
    // would reject a good number.
    errno = 0;
    const long long read = std::strtoll(cursor, &end, 10);
    if (end == cursor || errno == ERANGE || read < min || read > max) return false;
    cursor = end;
    value = read;
    return true;
}

bool ReadLiteral(const char*& cursor, char c) {
    // The terminator never matches, so the cursor cannot step beyond the end of the text.
    if (*cursor != c || c == '\0') return false;
    ++cursor;
    return true;
}

void post_notification(const std::string& name) {
    engine::NotificationCenter::instance().postNotification(name, nullptr);
}

void post_notification(const std::string& name, engine::Ref* object) {
    engine::NotificationCenter::instance().postNotification(name, object);
}

}  // namespace util
