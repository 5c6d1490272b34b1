// Property lists: the XML format the sprite sheets and shape files use.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/file_utils.h"
#include "engine/plist.h"
#include "test_env.h"

using engine::PlistValue;
using testing_support::LogCapture;
using testing_support::TestEnv;

TEST(Plist, ReadsNestedDictionariesArraysAndScalars) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <!-- frames of a sheet -->
    <key>frames</key>
    <dict>
        <key>cat.png</key>
        <dict>
            <key>frame</key><string>{{2, 4}, {74, 70}}</string>
            <key>rotated</key><false/>
        </dict>
    </dict>
    <key>bodies</key>
    <array>
        <integer>-42</integer>
        <real>0.25</real>
        <true/>
        <array><string>a &amp; b</string><string><![CDATA[<raw>]]></string></array>
        <dict/>
    </array>
    <key>big</key><integer> 9007199254740993 </integer>
    <key>when</key><date>2026-01-01T00:00:00Z</date>
    <key>blob</key><data>
        AAEC
        AwQ=
    </data>
    <key>empty</key><string></string>
</dict>
</plist>)";
    LogCapture log;
    PlistValue root = engine::parsePlist(text);
    // The document type line and the comment inside the dictionary must be passed over without a
    // complaint.
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root.size(), 6u);

    const PlistValue& frame = root["frames"]["cat.png"];
    // A rectangle is plain text at this level; parseRectText, tested below, takes it apart.
    EXPECT_EQ(frame["frame"].asString(), "{{2, 4}, {74, 70}}");
    EXPECT_EQ(frame["rotated"].type(), PlistValue::Type::Bool);
    EXPECT_FALSE(frame["rotated"].asBool());

    const PlistValue& bodies = root["bodies"];
    ASSERT_TRUE(bodies.isArray());
    ASSERT_EQ(bodies.size(), 5u);
    EXPECT_EQ(bodies[0].type(), PlistValue::Type::Integer);
    EXPECT_EQ(bodies[0].asInteger(), -42);
    // Numbers can also be read as text, without changing the type they were stored with.
    EXPECT_EQ(bodies[0].asString(), "-42");
    EXPECT_EQ(bodies[1].type(), PlistValue::Type::Real);
    EXPECT_DOUBLE_EQ(bodies[1].asReal(), 0.25);
    EXPECT_EQ(bodies[1].asString(), "0.25");
    EXPECT_TRUE(bodies[2].asBool());
    EXPECT_EQ(bodies[3][0].asString(), "a & b");
    EXPECT_EQ(bodies[3][1].asString(), "<raw>");
    EXPECT_TRUE(bodies[4].isDict());
    EXPECT_EQ(bodies[4].size(), 0u);

    // This is 2^53 + 1, which a double cannot hold, so a parser going through floating point would
    // give ...992. The blanks around the digits are ignored.
    EXPECT_EQ(root["big"].asInteger(), 9007199254740993LL);
    EXPECT_EQ(root["when"].asString(), "2026-01-01T00:00:00Z");
    // Data stays in its base64 form, undecoded; only the line breaks and indentation are taken
    // out.
    EXPECT_EQ(root["blob"].asString(), "AAECAwQ=");
    // An empty string element is still a String, unlike an absent key, which is None.
    EXPECT_EQ(root["empty"].type(), PlistValue::Type::String);

    // Absent keys and indices, and lookups through the wrong kind, are None.
    EXPECT_TRUE(root["nothing"].isNone());
    // Looking something up in a None gives None again, so a chain of lookups needs no check at
    // each step.
    EXPECT_TRUE(root["nothing"]["deeper"][3].isNone());
    // The array has 5 elements, so index 5 is the first one past its end.
    EXPECT_TRUE(bodies[5].isNone());
    EXPECT_TRUE(bodies["frames"].isNone());
    EXPECT_EQ(root["nothing"].asInteger(), 0);
    EXPECT_EQ(root["nothing"].asString(), "");
}

TEST(Plist, LenientConversions) {
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number.
    EXPECT_EQ(PlistValue::makeString(" 12abc").asInteger(), 12);
    EXPECT_DOUBLE_EQ(PlistValue::makeString("3.5").asReal(), 3.5);
    EXPECT_TRUE(PlistValue::makeString("true").asBool());
    EXPECT_TRUE(PlistValue::makeString("1").asBool());
    EXPECT_FALSE(PlistValue::makeString("no").asBool());
    // The fraction is cut off towards zero; rounding down would give -3.
    EXPECT_EQ(PlistValue::makeReal(-2.75).asInteger(), -2);
    // A real too large for the integer type is held at its limit, because a plain C++ cast of such
    // a value is undefined.
    EXPECT_EQ(PlistValue::makeReal(1e300).asInteger(), LLONG_MAX);
    EXPECT_EQ(PlistValue::makeBool(true).asInteger(), 1);
    EXPECT_EQ(PlistValue::makeInteger(0).asString(), "0");
}

TEST(Plist, MalformedTextGivesNoneAndOneLogLine) {
    // Every array is properly closed, so this text is well-formed XML and can be refused only for
    // its depth.
    std::string deep = "<plist>";
    for (int i = 0; i < 1000; ++i) deep += "<array>";
    for (int i = 0; i < 1000; ++i) deep += "</array>";
    deep += "</plist>";
    // Deep enough to exhaust the stack inside the XML parser itself.
    std::string hostile = "<plist>";
    // As the parser itself would not survive this text, the depth has to be judged before the text
    // reaches it.
    for (int i = 0; i < 100000; ++i) hostile += "<array>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not XML", "frames = {}"},
        {"unclosed element", "<plist><dict><key>a</key><string>x</string>"},
        {"mismatched tags", "<plist><dict><key>a</key><string>x</dict></string></plist>"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without a key", "<plist><dict><string>x</string></dict></plist>"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"nested too deeply", deep},
        {"nested beyond what the parser survives", hostile},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_TRUE(engine::parsePlist(text).isNone());
        // Exactly one line whatever the fault, so a text that is wrong in several ways is not
        // reported several times.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("not a property list"), 1);
    }
}

TEST(Plist, FilesAreReadThroughFileUtils) {
    TestEnv env;
    auto& files = engine::FileUtils::instance();
    const std::string good = env.dataDir() + "/sheet.plist";
    const std::string broken = env.dataDir() + "/broken.plist";
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before it is parsed.
    std::ofstream(good) << "<plist><dict><key>n</key><integer>3</integer></dict></plist>";
    std::ofstream(broken) << "<plist><dict><key>n</key>";

    EXPECT_EQ(engine::parsePlistFile(good)["n"].asInteger(), 3);
    {
        LogCapture log;
        EXPECT_TRUE(engine::parsePlistFile(broken).isNone());
        EXPECT_EQ(log.lines().size(), 1u);
        // The log line names the file at fault. The file exists, so it does not count as a missing
        // asset.
        EXPECT_EQ(log.count(broken), 1);
        EXPECT_EQ(files.missingAssetCount(), 0);
    }
    LogCapture log;
    EXPECT_TRUE(engine::parsePlistFile(env.dataDir() + "/absent.plist").isNone());
    // An absent file yields only the missing-asset line; a second complaint about its empty
    // content would make this 2.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("missing asset: " + env.dataDir() + "/absent.plist"), 1);
    EXPECT_EQ(files.missingAssetCount(), 1);
}

TEST(Plist, PointAndRectTexts) {
    struct PointCase {
        const char* text;
        bool ok;
        float x, y;
    };
    // A number left out before the comma reads as 0, so "{, 7}" is the point 0, 7. Without a
    // comma, without braces or with a third number, the text is refused.
    for (const PointCase& c : std::vector<PointCase>{
             {"{3, -4.5}", true, 3, -4.5f},
             {" {0.5,2} ", true, 0.5f, 2},
             {"{, 7}", true, 0, 7},
             {"{}", false, 0, 0},
             {"3, 4", false, 0, 0},
             {"{1, 2, 3}", false, 0, 0},
             {"", false, 0, 0},
         }) {
        SCOPED_TRACE(c.text);
        // Starting from 99 shows that a refused text sets both outputs to 0 rather than leaving
        // them untouched.
        float x = 99, y = 99;
        EXPECT_EQ(engine::parsePointText(c.text, x, y), c.ok);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }

    struct RectCase {
        const char* text;
        bool ok;
        float x, y, w, h;
    };
    // A rectangle needs two complete pairs inside an outer pair of braces. In "{{1, 2}, {3}}" the
    // first pair is good, yet all four outputs must be 0, so no half-read rectangle gets out. The
    // last text lacks only its final brace.
    for (const RectCase& c : std::vector<RectCase>{
             {"{{2, 4}, {74, 70}}", true, 2, 4, 74, 70},
             {"{{-1.5,0},{10,  20}}", true, -1.5f, 0, 10, 20},
             {"{{1, 2}, {3}}", false, 0, 0, 0, 0},
             {"{1, 2}", false, 0, 0, 0, 0},
             {"{{1, 2}, {3, 4}", false, 0, 0, 0, 0},
         }) {
        SCOPED_TRACE(c.text);
        float x = 99, y = 99, w = 99, h = 99;
        EXPECT_EQ(engine::parseRectText(c.text, x, y, w, h), c.ok);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        EXPECT_FLOAT_EQ(w, c.w);
        EXPECT_FLOAT_EQ(h, c.h);
    }
}
