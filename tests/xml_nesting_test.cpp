// The nesting guard that runs before the XML parser: it must count what the parser
// would descend into, never less, and the loaders must refuse a hostile file with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LevelConfig.h"
#include "MultilanguageUtil.h"
#include "engine/file_utils.h"
#include "engine/xml_nesting.h"
#include "test_env.h"

using testing_support::LogCapture;
using testing_support::TestEnv;

namespace {

// The tags are never closed, so the depth equals the count: nested(3) gives <a><a><a>.
std::string nested(int depth, const std::string& open = "<a>") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    return text;
}

bool within(const std::string& text, int maxDepth) {
    return engine::xmlNestingWithin(text.data(), text.size(), maxDepth);
}

}  // namespace

// The limit is 2, so a root with children fits and a grandchild does not. Rows expecting true hold
// tags that must not be counted or that close again; rows expecting false hide real depth behind
// quotes or brackets. In <r"><a><b>"</b> the quote belongs to the name: read as opening a string,
// it would swallow <a><b> and leave one level where there are three.
TEST(XmlNesting, CountsWhatTheParserDescendsInto) {
    struct Case {
        const char* name;
        std::string text;
        bool withinTwo;
    } cases[] = {
        {"siblings", "<r><a></a><b/><c>x</c></r>", true},
        {"three levels", "<r><a><b></b></a></r>", false},
        {"self-closing tags add no level", "<r><a/><a/><a/></r>", true},
        {"closing tags of any name", "<r><a></x><b></y></r>", true},
        {"tags inside a comment", "<r><!-- <a><b><c> --></r>", true},
        {"tags inside CDATA", "<r><![CDATA[<a><b><c>]]></r>", true},
        {"tags inside a processing instruction", "<?xml version='1.0'?><?pi <a><b>?><r/>", true},
        {"doctype subset with '>'", "<!DOCTYPE r [ <!ELEMENT r ANY> ]><r><a/></r>", true},
        {"'>' inside an attribute", "<r k='>'><a v=\"/>\"><b></b></a></r>", false},
        {"closing tag inside an attribute", "<r k='</r></r>'><a/></r>", true},
        {"a quote in an element name opens nothing", "<r\"><a><b>\"</b></a></r\">", false},
        {"a quote in an attribute name opens nothing", "<r \"k='x'><a><b></b></a></r>", false},
        {"an unknown declaration ends at its first '>'", "<r><!x [ > <a><b>]></b></a></r>", false},
        {"a closing tag's spaces", "<r><a></a ><b></b   ></r>", true},
    };
    for (const Case& c : cases) EXPECT_EQ(within(c.text, 2), c.withinTwo) << c.name;

    // The limit itself still passes and one level more fails. The last text goes far beyond it,
    // with an attribute in each tag.
    EXPECT_TRUE(within(nested(engine::kMaxXmlDepth), engine::kMaxXmlDepth));
    EXPECT_FALSE(within(nested(engine::kMaxXmlDepth + 1), engine::kMaxXmlDepth));
    EXPECT_FALSE(within(nested(100000, "<a b='1'>"), engine::kMaxXmlDepth));
}

TEST(XmlNesting, TheTablesRefuseAHostileFileWithOneLine) {
    TestEnv env;
    auto& files = engine::FileUtils::instance();
    // The loaders look below the asset root, so pointing it at the test's own folder makes them
    // read the files written here.
    files.setAssetRoot(env.dataDir());
    const std::string hostile = "<strings>" + nested(100000, "<language type=\"CN\">");
    for (const char* file : {"levelconfig.xml", "stringconfig.xml"}) {
        std::ofstream(env.dataDir() + "/" + file) << hostile;
    }
    // Capturing starts just before the two loads, so the counts below cover only what they log.
    LogCapture log;
    LevelConfig::DoInit();
    MultilanguageUtil::initAllStringFromXML();
    EXPECT_TRUE(LevelConfig::theme_levels.empty());
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("9"), "");
    // Two refusals in all and one line naming each table: neither loader reports twice or stays
    // silent.
    EXPECT_EQ(log.count("nested deeper than"), 2);
    EXPECT_EQ(log.count("level table: "), 1);
    EXPECT_EQ(log.count("string table: "), 1);
    // The string table outlives this test, so it is filled again from the real assets for whatever
    // runs next.
    files.setAssetRoot(TestEnv::assetsDir());
    MultilanguageUtil::initAllStringFromXML();
}
