/*
 * Turns property list XML into a tree of PlistValue and reads that tree back with forgiving
 * conversions. parseNamed checks the nesting, lets rapidxml parse a private copy of the text, and
 * has Reader build the values recursively; any problem is logged and gives a default value, never
 * a partial tree. Lookups that miss return one shared empty value, and the as... methods convert
 * between types, falling back to zero, false or an empty string. The point and rectangle parsers
 * at the end work on text such as "{1, 2}" independently of the tree.
 */
#include "engine/plist.h"

#include <rapidxml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/xml_nesting.h"

namespace engine {

namespace {

using Node = rapidxml::xml_node<char>;


// One lasting object that a failed lookup can refer to, so lookups chain without checks:
// value["a"]["b"][3] is still valid when "a" is absent.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string nodeName(const Node* node) { return std::string(node->name(), node->name_size()); }

// Text and CDATA children together; an element's value() holds only the first text run.
std::string textOf(const Node* node) {
    std::string text;
    // For a string element holding a, then a CDATA section with &, then b, this gives "a&b". Child
    // elements are skipped.
    for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            text.append(child->value(), child->value_size());
    }
    return text;
}

// Reads the leading decimal digits and ignores the rest: "12px" gives 12 and "abc" gives 0.
// Numbers out of range stop at the limits of long long.
long long toInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The text "nan" becomes 0, but an infinity is kept; clampToInteger deals with it if an integer is
// asked for.
double toReal(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    return std::isnan(value) ? 0.0 : value;
}

// Casting a double that long long cannot hold is undefined, so the ends are cut off first. The
// bound 9.2e18 lies a little below the true limit of about 9.223e18, so 9.21e18 already gives the
// maximum.
long long clampToInteger(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<long long>::max();
    if (value <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// Walks the parsed elements, with value and dict calling each other for nested containers. After
// each nested read the caller must look at error, since a failed read returns an ordinary default
// value.
class Reader {
public:
    // Empty when the value was read; otherwise what is wrong.
    std::string error;

    PlistValue value(const Node* node, int depth) {
        if (depth > kMaxXmlDepth) return fail("nested too deeply");
        std::string name = nodeName(node);
        if (name == "dict") return dict(node, depth);
        if (name == "array") {
            PlistValue::Array items;
            for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
                // Text and other nodes between the items are not values.
                if (child->type() != rapidxml::node_element) continue;
                items.push_back(value(child, depth + 1));
                if (!error.empty()) return PlistValue();
            }
            return PlistValue::makeArray(std::move(items));
        }
        if (name == "string") return PlistValue::makeString(textOf(node));
        if (name == "integer") return PlistValue::makeInteger(toInteger(trimmed(textOf(node))));
        if (name == "real") return PlistValue::makeReal(toReal(trimmed(textOf(node))));
        if (name == "true") return PlistValue::makeBool(true);
        if (name == "false") return PlistValue::makeBool(false);
        // Dates stay as trimmed text.
        if (name == "date") return PlistValue::makeString(trimmed(textOf(node)));
        if (name == "data") {
            // The content is kept in its encoded form, with only the white space of its line
            // breaks and indents taken out.
            std::string packed;
            for (char c : textOf(node)) {
                if (!isSpace(c)) packed.push_back(c);
            }
            return PlistValue::makeString(packed);
        }
        return fail("unknown element <" + name + ">");
    }

private:
    // Keeps the first reason and returns a value, so a caller can report and leave in one
    // statement.
    PlistValue fail(const std::string& what) {
        if (error.empty()) error = what;
        return PlistValue();
    }

    PlistValue dict(const Node* node, int depth) {
        PlistValue::Dict entries;
        const Node* child = node->first_node();
        auto nextElement = [](const Node* from) {
            while (from && from->type() != rapidxml::node_element) from = from->next_sibling();
            return from;
        };
        // Each round takes two elements, a key and its value, and child moves on to the value
        // before the loop steps past it. Two keys in a row make the second one the value of the
        // first, which then fails as an unknown element.
        for (child = nextElement(child); child; child = nextElement(child->next_sibling())) {
            if (nodeName(child) != "key") return fail("<" + nodeName(child) + "> where a <key> belongs");
            std::string key = textOf(child);
            const Node* item = nextElement(child->next_sibling());
            if (!item) return fail("key \"" + key + "\" has no value");
            PlistValue read = value(item, depth + 1);
            if (!error.empty()) return PlistValue();
            // A repeated key keeps its last value.
            entries[key] = std::move(read);
            child = item;
        }
        return PlistValue::makeDict(std::move(entries));
    }
};

PlistValue parseNamed(const std::string& text, const std::string& source) {
    std::string problem;
    PlistValue result;
    // rapidxml parses in place and needs the terminating zero.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    // This has to come before the parse: rapidxml goes down into nested elements by recursion, so
    // very deep input could use up the stack before Reader's own depth check ran.
    if (!xmlNestingWithin(buffer.data(), text.size())) {
        log("plist: %s is not a property list (elements nested deeper than %d)", source.c_str(), kMaxXmlDepth);
        return PlistValue();
    }
    try {
        rapidxml::xml_document<char> document;
        // Closing tags are checked too: a hand-edited sheet with crossed tags is broken.
        document.parse<rapidxml::parse_validate_closing_tags>(buffer.data());
        const Node* root = document.first_node();
        // The plist wrapper is optional; a document whose root is a bare dict is read as well.
        if (root && nodeName(root) == "plist") root = root->first_node();
        while (root && root->type() != rapidxml::node_element) root = root->next_sibling();
        if (!root) {
            problem = "no value";
        } else {
            Reader reader;
            // The values copy their text out of the buffer, so the result may outlive both the
            // document and the buffer.
            result = reader.value(root, 0);
            problem = reader.error;
        }
    } catch (const rapidxml::parse_error& error) {
        problem = std::string("malformed XML: ") + error.what();
    } catch (const std::exception& error) {
        problem = error.what();
    }
    if (problem.empty()) return result;
    log("plist: %s is not a property list (%s)", source.c_str(), problem.c_str());
    return PlistValue();
}

// Text such as "1e99" overflows a float to infinity and gives 0, as do "nan" and text without a
// number.
float toFloat(const std::string& text) {
    float value = std::strtof(trimmed(text).c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

// "{a, b}" → a and b; false when the braces or the comma are missing.
bool splitPair(const std::string& text, std::string& first, std::string& second) {
    std::string inner = trimmed(text);
    if (inner.size() < 2 || inner.front() != '{' || inner.back() != '}') return false;
    inner = inner.substr(1, inner.size() - 2);
    // Only a comma outside inner braces splits the pair. "{{1,2},{3,4}}" loses its outer braces,
    // and the comma between the two groups leaves "{1,2}" and "{3,4}".
    int depth = 0;
    size_t comma = std::string::npos;
    for (size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c == '{') ++depth;
        // Catches text whose first and last braces do not belong together: "{1},{2}" becomes
        // "1},{2", where the first closing brace has no partner.
        if (c == '}' && --depth < 0) return false;
        if (c == ',' && depth == 0) {
            // A second comma at this level, as in "{1,2,3}", is not a pair.
            if (comma != std::string::npos) return false;
            comma = i;
        }
    }
    if (depth != 0 || comma == std::string::npos) return false;
    first = inner.substr(0, comma);
    second = inner.substr(comma + 1);
    return true;
}

bool hasBrace(const std::string& text) { return text.find_first_of("{}") != std::string::npos; }

}  // namespace

PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.type_ = Type::Dict;
    v.dict_ = std::move(d);
    return v;
}

PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(a);
    return v;
}

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(long long value) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = value;
    return v;
}

PlistValue PlistValue::makeReal(double value) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = value;
    return v;
}

// A missing key and a value that is not a dictionary look the same to the caller. The reference
// points into this value, so it must not be used after this value is gone.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (type_ != Type::Dict) return noneValue();
    auto found = dict_.find(key);
    return found == dict_.end() ? noneValue() : found->second;
}

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= array_.size()) return noneValue();
    return array_[index];
}

size_t PlistValue::size() const {
    if (type_ == Type::Dict) return dict_.size();
    if (type_ == Type::Array) return array_.size();
    return 0;
}

std::string PlistValue::asString() const {
    switch (type_) {
        case Type::String: return string_;
        case Type::Integer: return std::to_string(integer_);
        case Type::Real: {
            char text[64];
            // Writes the shortest text that reads back as the same double, whatever the locale:
            // 0.1 gives "0.1".
            auto written = std::to_chars(text, text + sizeof text, real_);
            return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
        }
        case Type::Bool: return bool_ ? "true" : "false";
        default: return std::string();
    }
}

// Text is read only as far as its decimal digits go, so "3.9" gives 3 and "1e3" gives 1, where
// asReal gives 1000. Reals are cut towards zero.
long long PlistValue::asInteger() const {
    switch (type_) {
        case Type::String: return toInteger(trimmed(string_));
        case Type::Integer: return integer_;
        case Type::Real: return clampToInteger(real_);
        case Type::Bool: return bool_ ? 1 : 0;
        default: return 0;
    }
}

double PlistValue::asReal() const {
    switch (type_) {
        case Type::String: return toReal(trimmed(string_));
        case Type::Integer: return static_cast<double>(integer_);
        case Type::Real: return real_;
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        default: return 0.0;
    }
}

bool PlistValue::asBool() const {
    switch (type_) {
        case Type::String: {
            std::string text = trimmed(string_);
            // Only these four spellings count as words; other text is true when it starts with a
            // number other than zero, so "1" is true and "0.0" is false.
            if (text == "true" || text == "yes" || text == "YES" || text == "TRUE") return true;
            return toReal(text) != 0.0;
        }
        case Type::Integer: return integer_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::Bool: return bool_;
        default: return false;
    }
}

PlistValue parsePlist(const std::string& text) { return parseNamed(text, "text"); }

PlistValue parsePlistFile(const std::string& fullPath) {
    FileUtils& files = FileUtils::instance();
    // Comparing the count tells a missing file from an empty one. The empty file goes on to the
    // parser and is logged there as having no value.
    int missesBefore = files.missingAssetCount();
    std::vector<unsigned char> data = files.getFileData(fullPath);
    // getFileData has already logged and counted a missing file.
    if (files.missingAssetCount() != missesBefore) return PlistValue();
    return parseNamed(std::string(data.begin(), data.end()), fullPath);
}

// Both numbers are zero after a failure. Each part must be free of braces, so "{{1,2},3}" is
// refused although it splits, while a part that is not a number reads as 0 without failing.
bool parsePointText(const std::string& text, float& x, float& y) {
    x = y = 0.0f;
    std::string first, second;
    if (!splitPair(text, first, second) || hasBrace(first) || hasBrace(second)) return false;
    x = toFloat(first);
    y = toFloat(second);
    return true;
}

bool parseRectText(const std::string& text, float& x, float& y, float& w, float& h) {
    x = y = w = h = 0.0f;
    std::string origin, size;
    if (!splitPair(text, origin, size)) return false;
    // Read into locals first, so a good origin with a bad size, as in "{{1,2},{3}}", leaves all
    // four results at zero.
    float ox, oy, sw, sh;
    if (!parsePointText(origin, ox, oy) || !parsePointText(size, sw, sh)) return false;
    x = ox;
    y = oy;
    w = sw;
    h = sh;
    return true;
}

}  // namespace engine
