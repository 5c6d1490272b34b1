/*
 * Decides whether markup nests elements deeper than a limit, without building a tree. One forward
 * pass moves the cursor at_ over the text; within picks a skipping helper by what follows each '<'
 * and counts the elements still open. The answer is false only when an element would pass the
 * limit. Text that breaks off or is malformed before that gives true, so true does not mean
 * well-formed.
 */
#include "engine/xml_nesting.h"

#include <cstring>

namespace engine {

namespace {

// Reads markup the way the parser does. Wherever the parser would stop with an error
// the scan stops too: nothing past that point is ever parsed.
class Scanner {
public:
    Scanner(const char* text, size_t size) : text_(text), size_(size) {}

    bool within(int maxDepth) {
        int depth = 0;
        while (at_ < size_ && text_[at_] != '\0') {
            if (text_[at_] != '<') {
                ++at_;
                continue;
            }
            ++at_;
            // Longer tokens are tested before the bare "!", which would otherwise end a comment or
            // CDATA section at its first '>'.
            if (startsWith("!--")) {
                if (!skipPast("-->")) return true;
            } else if (startsWith("![CDATA[")) {
                if (!skipPast("]]>")) return true;
            } else if (startsWith("?")) {
                if (!skipPast("?>")) return true;
            } else if (startsWith("!DOCTYPE") && isSpace(peek(8))) {
                if (!skipDoctype()) return true;
            } else if (startsWith("!")) {
                if (!skipPast(">")) return true;
            } else if (startsWith("/")) {
                ++at_;
                while (isNameChar(peek())) ++at_;
                skipSpace();
                // An end tag with nothing open stops the scan, so depth never goes below zero. The
                // names of start and end tags are not compared.
                if (depth == 0 || peek() != '>') return true;
                ++at_;
                --depth;
            } else {
                // Tested before the tag is read, so "<b/>" needs a level as well: with maxDepth 1,
                // "<a><b/></a>" is refused at b, where depth is 1.
                if (depth + 1 > maxDepth) return false;
                bool opens = false;
                if (!readElementTag(opens)) return true;
                if (opens) ++depth;
            }
        }
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // The '\0' test is needed because strchr also finds the terminator of its list.
    static bool isNameChar(char c) { return c != '\0' && !isSpace(c) && !std::strchr("/>?", c); }
    static bool isAttributeNameChar(char c) { return c != '\0' && !isSpace(c) && !std::strchr("/<>=?!", c); }

    // Past the end this gives '\0', so loops built on peek stop there just as at an embedded NUL.
    char peek(size_t ahead = 0) const { return at_ + ahead < size_ ? text_[at_ + ahead] : '\0'; }
    void skipSpace() {
        while (isSpace(peek())) ++at_;
    }
    bool startsWith(const char* token) const {
        const size_t length = std::strlen(token);
        return at_ + length <= size_ && std::memcmp(text_ + at_, token, length) == 0;
    }
    // False when the token never comes (the parser reports the end of the data).
    bool skipPast(const char* token) {
        const size_t length = std::strlen(token);
        for (; at_ + length <= size_ && text_[at_] != '\0'; ++at_) {
            if (std::memcmp(text_ + at_, token, length) == 0) {
                at_ += length;
                return true;
            }
        }
        return false;
    }
    // A doctype ends at the first '>' outside its bracketed internal subset.
    bool skipDoctype() {
        int brackets = 0;
        for (; peek() != '\0'; ++at_) {
            const char c = peek();
            // In "<!DOCTYPE a [<!ENTITY b 'c'>]>" the first '>' comes while brackets is 1 and is
            // passed over; the last one ends the doctype.
            if (c == '[') ++brackets;
            if (c == ']' && brackets > 0) --brackets;
            if (c == '>' && brackets == 0) {
                ++at_;
                return true;
            }
        }
        return false;
    }
    // Name, attributes and the end of a start tag; opens is false for "<name/>".
    bool readElementTag(bool& opens) {
        const size_t name = at_;
        while (isNameChar(peek())) ++at_;
        if (at_ == name) return false;
        skipSpace();
        while (isAttributeNameChar(peek())) {
            while (isAttributeNameChar(peek())) ++at_;
            skipSpace();
            if (peek() != '=') return false;
            ++at_;
            skipSpace();
            const char quote = peek();
            if (quote != '"' && quote != '\'') return false;
            // Everything up to the matching quote is skipped, so a '>' or '/' inside a value does
            // not end the tag.
            ++at_;
            while (peek() != '\0' && peek() != quote) ++at_;
            if (peek() != quote) return false;
            ++at_;
            skipSpace();
        }
        if (peek() == '>') {
            ++at_;
            opens = true;
            return true;
        }
        if (peek() == '/' && peek(1) == '>') {
            at_ += 2;
            opens = false;
            return true;
        }
        return false;
    }

    const char* text_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

bool xmlNestingWithin(const char* text, size_t size, int maxDepth) { return Scanner(text, size).within(maxDepth); }

}  // namespace engine
