#include "MultilanguageUtil.h"

#include <vector>

#include <rapidxml.hpp>

#include "Util/xmlasset.h"
#include "engine/file_utils.h"
#include "engine/log.h"

int MultilanguageUtil::language_type_ = 1;

namespace {

const char* const kStringFile = "stringconfig.xml";

using Node = rapidxml::xml_node<>;

std::string AttributeOf(Node* node, const char* name) {
    rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

bool HasAttribute(Node* node, const char* name) { return node->first_attribute(name) != nullptr; }

using util::FirstElement;

// The first child is taken whatever its name; after it only siblings called `name`.
Node* NextElementNamed(Node* node, const char* name) { return util::NextElement(node, name); }

}  // namespace

std::map<std::string, std::string>& MultilanguageUtil::Table() {
    static std::map<std::string, std::string> table;
    return table;
}

const char* MultilanguageUtil::CurrentLanguageCode() {
    switch (language_type_) {
        case 1: return "CN";
        case 2: return "TW";
        case 3: return "EN";
        case 4: return "KR";
        case 5: return "JP";
        case 6: return "FA";
        default: return "EN";
    }
}

const char* MultilanguageUtil::CurrentFontFileName() {
    switch (language_type_) {
        case 1:
        case 2:
        case 3: return "fonts/en.ttf";
        case 4: return "fonts/KR.ttf";
        case 5: return "fonts/JP.ttf";
        case 6: return "fonts/FA.ttf";
        default: return "fonts/CN.ttf";
    }
}

void MultilanguageUtil::initAllStringFromXML() {
    language_type_ = 1;
    // A fresh load starts from an empty table, so a second load cannot keep stale texts.
    std::map<std::string, std::string>& table = Table();
    table.clear();

    std::vector<char> buffer;
    rapidxml::xml_document<> document;
    if (!util::ParseXmlAsset(kStringFile, "string table", buffer, document)) return;
    Node* root = FirstElement(&document);

    const std::string code = CurrentLanguageCode();
    for (Node* language = FirstElement(root); language; language = NextElementNamed(language, "language")) {
        if (AttributeOf(language, "type") != code) continue;
        for (Node* entry = FirstElement(language); entry; entry = NextElementNamed(entry, "stringresource")) {
            if (!HasAttribute(entry, "tag")) {
                engine::log("string table: an entry of language %s has no tag; skipped", code.c_str());
                continue;
            }
            // emplace keeps the first text of a tag.
            table.emplace(AttributeOf(entry, "tag"), std::string(entry->value(), entry->value_size()));
        }
        return;  // later sections, even of the same language, are not read
    }
}

std::string MultilanguageUtil::LoadStringByTag(std::string tag) {
    std::string& text = Table()[tag];
    // Stored back converted, so only the first lookup does the work.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, 1, '\n');
    }
    return text;
}
