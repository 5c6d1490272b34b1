/*
 * Points the asset root at a directory, loads the interface texts from its stringconfig.xml and
 * looks them up by tag. The loaded texts are static and outlive a test, so the fixture goes back
 * to the real assets and loads again after each one. The last test does without the loader and
 * parses the packaged file itself, which lets it check all language sections, including those the
 * game does not pick.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include "MultilanguageUtil.h"
#include "test_env.h"
#include "engine/file_utils.h"
#include "test_env.h"

namespace {

std::string Fixture(const char* folder) { return testing_support::TestEnv::sourceDir() + "/tests/fixtures/" + folder; }

class MultilanguageTest : public ::testing::Test {
protected:
    // The root has to be set before the load, because the load reads from whatever root is
    // current. A second call replaces the texts of the first.
    void Load(const std::string& dir) {
        engine::FileUtils::instance().setAssetRoot(dir);
        MultilanguageUtil::initAllStringFromXML();
    }
    // Tests that run later in the same process expect the real texts, so both the root and the
    // loaded table are put back.
    void TearDown() override {
        engine::FileUtils::instance().setAssetRoot(testing_support::TestEnv::assetsDir());
        MultilanguageUtil::initAllStringFromXML();
    }
    testing_support::TestEnv env_;
};

// Tags the screens look up.
const char* const kGameTags[] = {"1", "2", "3", "4", "6", "7", "8", "9", "10", "12", "13", "14", "15"};

}  // namespace

TEST_F(MultilanguageTest, ReadsOnlyTheFirstMatchingSectionAndTheFirstTextOfATag) {
    Load(Fixture("strings"));
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("1"), "two\nlines") << "first child taken, first text wins, EN skipped";
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("1"), "two\nlines") << "and again on a later lookup";
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("2"), "") << "siblings must be <stringresource>";
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("3"), "a & b\n\nc");
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("4"), " spaced ") << "spaces are part of the text";
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("5"), "") << "a second CN section is not read";
}

TEST_F(MultilanguageTest, TheFirstSectionIsExaminedWhateverItsName) {
    Load(Fixture("strings_first_child"));
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("1"), "first child");
}

TEST_F(MultilanguageTest, UnknownTagGivesAnEmptyText) {
    Load(Fixture("strings"));
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("no such tag"), "");
    // Asking twice checks that the first miss leaves nothing behind that would change the next
    // answer.
    EXPECT_EQ(MultilanguageUtil::LoadStringByTag("no such tag"), "");
}

// Good texts are loaded first, so that any left over from them would show up after the failed
// load. The missing-asset log is reset so that an earlier report cannot silence this one, and the
// capture starts after the good load so that it holds the bad load's lines alone.
TEST_F(MultilanguageTest, MissingOrMalformedFileLogsOnceAndLeavesNoTexts) {
    for (const char* folder : {"empty", "broken"}) {
        Load(Fixture("strings"));
        ASSERT_EQ(MultilanguageUtil::LoadStringByTag("1"), "two\nlines");
        engine::FileUtils::instance().resetMissingAssetLog();
        testing_support::LogCapture log;
        Load(Fixture(folder));
        EXPECT_EQ(log.lines().size(), 1u) << folder;
        EXPECT_EQ(log.count("stringconfig.xml"), 1) << folder;
        EXPECT_EQ(MultilanguageUtil::LoadStringByTag("1"), "") << folder;
    }
}

TEST_F(MultilanguageTest, TheGameRunsInChineseWithTheLatinFontFile) {
    Load(testing_support::TestEnv::assetsDir());
    EXPECT_EQ(MultilanguageUtil::language_type_, 1);
    EXPECT_STREQ(MultilanguageUtil::CurrentFontFileName(), "fonts/en.ttf");
    for (const char* tag : kGameTags) EXPECT_NE(MultilanguageUtil::LoadStringByTag(tag), "") << tag;
    // The shop's question is put together from four texts with the price between the first two:
    // tag 1, "900", tag 2, tag 6, tag 3. Comparing the whole sentence also catches texts that have
    // swapped tags.
    const std::string question = MultilanguageUtil::LoadStringByTag("1") + "900" +
                                 MultilanguageUtil::LoadStringByTag("2") + MultilanguageUtil::LoadStringByTag("6") +
                                 MultilanguageUtil::LoadStringByTag("3");
    EXPECT_EQ(question, "确定花费900金币购买炸弹吗？");
}

// Every section of the packaged file carries every tag once, with line breaks
// written as backslash-n.
TEST(PackagedStrings, EveryLanguageHasEveryTag) {
    const std::string path = testing_support::TestEnv::assetsDir() + "stringconfig.xml";
    std::vector<unsigned char> data = engine::FileUtils::instance().getFileData(path);
    ASSERT_FALSE(data.empty());
    std::vector<char> buffer(data.begin(), data.end());
    // rapidxml parses in place: it needs a writable buffer ending in a zero byte, and the nodes
    // point into that buffer, so it must live as long as the document.
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    ASSERT_NO_THROW(document.parse<0>(buffer.data()));
    rapidxml::xml_node<>* root = document.first_node();
    ASSERT_NE(root, nullptr);

    std::set<std::string> languages;
    for (auto* language = root->first_node("language"); language; language = language->next_sibling("language")) {
        const std::string code = language->first_attribute("type")->value();
        // insert() reports false for a code already in the set, which exposes a second section for
        // the same language. The tags below are checked the same way with emplace().
        EXPECT_TRUE(languages.insert(code).second) << "two sections for " << code;
        std::map<std::string, std::string> texts;
        for (auto* entry = language->first_node("stringresource"); entry;
             entry = entry->next_sibling("stringresource")) {
            const std::string tag = entry->first_attribute("tag")->value();
            EXPECT_TRUE(texts.emplace(tag, entry->value()).second) << code << " repeats tag " << tag;
        }
        for (const char* tag : kGameTags) {
            auto found = texts.find(tag);
            // This has to stop the test, because the next lines dereference the iterator.
            ASSERT_NE(found, texts.end()) << code << " lacks tag " << tag;
            EXPECT_FALSE(found->second.empty()) << code << " tag " << tag;
            EXPECT_EQ(found->second.find('\n'), std::string::npos) << code << " tag " << tag << ": use \\n";
        }
    }
    // Comparing whole sets fails for a missing language as well as for an extra one, whatever
    // their order in the file.
    EXPECT_EQ(languages, (std::set<std::string>{"CN", "TW", "EN", "KR", "JP", "FA"}));
}
