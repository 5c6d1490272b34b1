// Every text of every language section can be drawn with that language's font, with no
// missing-glyph boxes; and a picture of one sample per language for people to look at.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <rapidxml.hpp>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "MultilanguageUtil.h"
#include "engine/bidi_text.h"
#include "harness.h"

using testing_support::Harness;

namespace {

struct Section {
    std::string code;
    int type;
    std::vector<std::string> texts;
};

std::vector<uint32_t> codepoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

std::vector<Section> sections() {
    const std::pair<const char*, int> languages[] = {{"CN", 1}, {"TW", 2}, {"EN", 3}, {"KR", 4}, {"JP", 5}, {"FA", 6}};
    auto bytes = engine::FileUtils::instance().getFileData(
        engine::FileUtils::instance().fullPathForFilename("stringconfig.xml"));
    bytes.push_back(0);
    rapidxml::xml_document<> doc;
    doc.parse<0>(reinterpret_cast<char*>(bytes.data()));
    std::vector<Section> out;
    for (auto* lang = doc.first_node()->first_node("language"); lang; lang = lang->next_sibling("language")) {
        Section s;
        s.code = lang->first_attribute("type")->value();
        s.type = 0;
        for (const auto& [code, type] : languages)
            if (s.code == code) s.type = type;
        for (auto* res = lang->first_node("stringresource"); res; res = res->next_sibling("stringresource")) {
            std::string text = res->value();
            for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            s.texts.push_back(text);
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(LanguageFonts, EachSectionsFontHasEveryGlyphItsTextsUse) {
    Harness h;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    auto all = sections();
    ASSERT_EQ(all.size(), 6u);
    int saved = MultilanguageUtil::language_type_;
    for (const Section& s : all) {
        ASSERT_NE(s.type, 0) << s.code;
        MultilanguageUtil::language_type_ = s.type;
        std::string font_file = MultilanguageUtil::CurrentFontFileName();
        std::vector<unsigned char> bytes = engine::FileUtils::instance().getFileData(
            engine::FileUtils::instance().fullPathForFilename(font_file));
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face), 0) << font_file;
        for (const std::string& text : s.texts)
            for (uint32_t cp : codepoints(text))
                if (cp != '\n') {
                    EXPECT_NE(FT_Get_Char_Index(face, cp), 0u)
                        << s.code << " U+" << std::hex << cp << " in " << font_file;
                }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    MultilanguageUtil::language_type_ = saved;
}

TEST(LanguageFonts, OneSamplePerLanguageDrawsRealText) {
    Harness h(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B(250, 246, 236, 255)));
    int saved = MultilanguageUtil::language_type_;
    auto all = sections();
    float y = 900;
    for (const Section& s : all) {
        MultilanguageUtil::language_type_ = s.type;
        // The tutorial tip and the pause text: a long line and a short one.
        for (size_t index : {size_t(9), size_t(7)}) {
            ASSERT_LT(index, s.texts.size());
            engine::Label* label = engine::Label::create(s.texts[index], MultilanguageUtil::CurrentFontFileName(), 24);
            label->setColor(engine::Color3B(60, 40, 30));
            label->setPosition(320, y);
            scene->addChild(label);
            EXPECT_GT(label->getContentSize().width, 40.f) << s.code;
            y -= label->getContentSize().height + 8;
        }
        y -= 10;
    }
    MultilanguageUtil::language_type_ = saved;
    h.start(scene);
    EXPECT_EQ(engine::FileUtils::instance().missingAssetCount(), 0);
    EXPECT_TRUE(h.renderer()->savePNG(std::string(TUMBLEFOLD_BINARY_DIR) + "/language_samples.png"));
}

// Persian drawn right to left with joined letters, digits left to right inside it and
// the closing marks on the left: a picture to look at, and the shaping must differ
// from a plain left-to-right pass (joined letters are narrower than isolated ones).
TEST(LanguageFonts, PersianSamplesAreShapedRightToLeft) {
    Harness h(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B(250, 246, 236, 255)));
    std::vector<Section> all = sections();
    auto persian = std::find_if(all.begin(), all.end(), [](const Section& s) { return s.code == "FA"; });
    ASSERT_NE(persian, all.end());
    float y = 900;
    for (size_t index : {size_t(7), size_t(8), size_t(3), size_t(9), size_t(10), size_t(12)}) {
        ASSERT_LT(index, persian->texts.size());
        engine::Label* label = engine::Label::create(persian->texts[index], "fonts/FA.ttf", 30);
        label->setColor(engine::Color3B(60, 40, 30));
        label->setPosition(320, y);
        scene->addChild(label);
        y -= label->getContentSize().height + 16;
    }
    const std::string word = persian->texts[7];  // the pause text: one line, letters that join
    std::string arranged = word;
    ASSERT_TRUE(engine::arrangeForRightToLeft(arranged));
    const std::string font = engine::FileUtils::instance().fullPathForFilename("fonts/FA.ttf");
    engine::RefPtr<engine::Texture> plain(engine::Texture::createFromText(word, font, 30));
    engine::RefPtr<engine::Texture> joined(engine::Texture::createFromText(arranged, font, 30, true));
    EXPECT_LT(joined->width(), plain->width());
    h.start(scene);
    EXPECT_TRUE(h.renderer()->savePNG(std::string(TUMBLEFOLD_BINARY_DIR) + "/persian_samples.png"));
}

// The fonts are cut to the game's characters (tools/assets/fonts.py); the full CJK font
// copied back under its four names would add 20 MB to the phone's download.
TEST(LanguageFonts, PackagedAssetsStayUnderEightMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testing_support::TestEnv::assetsDir()))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 8u * 1024 * 1024) << "assets/ holds " << total << " bytes";
}
