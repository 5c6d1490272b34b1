/*
 * Loads a packaged XML file into a document and steps through its elements. The checks run in
 * order: existence, content, nesting depth, syntax, document element; the first to fail ends the
 * load. The caller owns both buffer and document and must leave the buffer unchanged and alive
 * while it uses the nodes.
 */
#include "Util/xmlasset.h"

#include <string>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/xml_nesting.h"

namespace util {

bool ParseXmlAsset(const char* file, const char* what, std::vector<char>& buffer, rapidxml::xml_document<>& document,
                   const char* copiedLine) {
    auto& files = engine::FileUtils::instance();
    const std::string path = files.fullPathForFilename(file);
    if (!files.isFileExist(path)) {
        files.reportMissingAsset(path, what);
        return false;
    }
    std::vector<unsigned char> data = files.getFileData(path);
    if (data.empty()) {
        engine::log("%s: %s is empty or unreadable", what, path.c_str());
        return false;
    }
    // The parser works in place and needs a terminating zero.
    buffer.assign(data.begin(), data.end());
    buffer.push_back('\0');
    // Passed through "%s" so that a percent sign in the line is not taken for a format.
    if (copiedLine) engine::log("%s", copiedLine);
    // The parser recurses once per level: refuse a hostile depth before it starts.
    if (!engine::xmlNestingWithin(buffer.data(), data.size())) {
        engine::log("%s: %s is malformed: elements nested deeper than %d", what, path.c_str(), engine::kMaxXmlDepth);
        return false;
    }
    try {
        document.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& error) {
        // The error points into the buffer, so subtracting the start gives the offset, counted
        // from 0.
        engine::log("%s: %s is malformed: %s at byte %ld", what, path.c_str(), error.what(),
                    static_cast<long>(error.where<char>() - buffer.data()));
        return false;
    }
    // Blank text parses without an error, so a missing element has to be found here.
    if (!FirstElement(&document)) {
        engine::log("%s: %s has no document element", what, path.c_str());
        return false;
    }
    return true;
}

XmlNode* FirstElement(XmlNode* parent) {
    // Text between tags makes nodes of its own, which are passed over.
    for (XmlNode* child = parent->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element) return child;
    return nullptr;
}

XmlNode* NextElement(XmlNode* node, const char* name) {
    for (XmlNode* next = node->next_sibling(); next; next = next->next_sibling()) {
        if (next->type() != rapidxml::node_element) continue;
        // The length comes from the node, so the comparison needs no terminator after the name.
        if (!name || std::string(next->name(), next->name_size()) == name) return next;
    }
    return nullptr;
}

}  // namespace util
