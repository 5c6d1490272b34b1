#pragma once
// Packaged XML files, read whole and parsed in place with the parser's default flags.
#include <rapidxml.hpp>
#include <vector>

namespace util {

using XmlNode = rapidxml::xml_node<>;

// Parses the asset into document, keeping its text in buffer (the nodes point into
// it). what names the file in log lines ("level table"); copiedLine, when given, is
// logged once the bytes are copied. False, with one log line, when the file is missing,
// empty, unreadable, malformed or has no document element.
bool ParseXmlAsset(const char* file, const char* what, std::vector<char>& buffer,
                   rapidxml::xml_document<>& document, const char* copiedLine = nullptr);

// The first child element, whatever its name.
XmlNode* FirstElement(XmlNode* parent);
// The next sibling element called name (any name when name is nullptr).
XmlNode* NextElement(XmlNode* node, const char* name);

}  // namespace util
