#pragma once
// Property lists in the XML plist format: dictionaries, arrays, strings, numbers.
#include <map>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict(Dict d);
    static PlistValue makeArray(Array a);
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Missing keys and out-of-range indices give a None value.
    const PlistValue& operator[](const std::string& key) const;
    const PlistValue& operator[](size_t index) const;
    const Dict& dict() const { return dict_; }
    const Array& array() const { return array_; }
    size_t size() const;

    // Conversions are lenient: numbers from strings read like atoi/atof, None gives 0 / "".
    std::string asString() const;
    long long asInteger() const;
    double asReal() const;
    bool asBool() const;

private:
    Type type_ = Type::None;
    Dict dict_;
    Array array_;
    std::string string_;
    long long integer_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
};

// A None value and one log line when the file is missing or not a plist; a missing
// file also counts as a missing asset.
PlistValue parsePlistFile(const std::string& fullPath);
PlistValue parsePlist(const std::string& text);

// "{x, y}" and "{{x, y}, {w, h}}" texts; absent numbers read 0.
bool parsePointText(const std::string& text, float& x, float& y);
bool parseRectText(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace engine
