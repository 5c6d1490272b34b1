#pragma once
// How deeply the elements of an XML text nest, measured without building a tree.
//
// The XML parser we use descends one stack frame per element level, so a file of a
// hundred thousand nested elements overflows the stack before the parser can report
// anything. Loaders call this first and refuse a text that nests beyond kMaxXmlDepth.
// The scan follows the parser's reading of markup (comments, CDATA sections,
// processing instructions, doctype, quoted attribute values), so it never reports less
// nesting than the parser would reach; on malformed markup it may report more.
#include <cstddef>

namespace engine {

// Far more than any file of ours (a property list nests about six levels deep).
constexpr int kMaxXmlDepth = 256;

// True when no element of text[0, size) lies deeper than maxDepth levels.
bool xmlNestingWithin(const char* text, size_t size, int maxDepth = kMaxXmlDepth);

}  // namespace engine
