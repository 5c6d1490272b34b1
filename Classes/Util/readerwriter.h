#pragma once
// The game's only door to the persistent key-value store. Keys and values pass
// through unchanged; integrity checks live in the data managers above this.
#include <string>

namespace util {

class ReaderWriter {
public:
    static int LoadIntegerFromXML(const std::string& key, int defaultValue);
    static bool LoadBooleanFromXML(const std::string& key, bool defaultValue);
    static std::string LoadStringFromXML(const std::string& key, const std::string& defaultValue);

    static void SaveIntegerToXML(const std::string& key, int value);
    static void SaveBooleanToXML(const std::string& key, bool value);
    static void SaveStringToXML(const std::string& key, const std::string& value);

    // Writes are durable only after this.
    static void Flush();
};

}  // namespace util
