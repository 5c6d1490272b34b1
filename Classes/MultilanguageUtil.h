#pragma once
// Worded texts by tag, loaded once from "stringconfig.xml", and the font to draw them.
#include <map>
#include <string>

class MultilanguageUtil {
public:
    // 1 CN, 2 TW, 3 EN, 4 KR, 5 JP, 6 FA; loading sets it to 1.
    static int language_type_;

    // Sets the language to "CN" and loads its section. A missing or malformed file
    // logs one line and leaves the table empty, so every text reads "".
    static void initAllStringFromXML();
    // Every backslash-n pair becomes a line break; an unknown tag gives "".
    static std::string LoadStringByTag(std::string tag);
    static const char* CurrentFontFileName();

private:
    static std::map<std::string, std::string>& Table();
    static const char* CurrentLanguageCode();
};
