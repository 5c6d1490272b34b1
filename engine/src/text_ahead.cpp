/*
 * Draws label texts before their labels need them. ask sets the list of wanted texts, makeNext
 * draws one missing picture per call, and take hands a picture to a label with the same key. Equal
 * texts share one entry, whose labels count says how many takes remain before it is erased.
 */
#include "engine/text_ahead.h"

#include <algorithm>
#include <set>

#include "engine/bidi_text.h"
#include "engine/file_utils.h"
#include "engine/label.h"

namespace engine {

namespace {

// "" and "Arial" name the platform's default font; a missing file falls back to ours.
std::string resolveFont(const std::string& fontName) {
    auto& files = FileUtils::instance();
    if (fontName.empty() || fontName == "Arial") return files.fullPathForFilename(Label::defaultFont());
    std::string path = files.fullPathForFilename(fontName);
    if (files.isFileExist(path)) return path;
    static std::set<std::string> reported;
    // insert succeeds only the first time, so a missing font is reported once, not for every label
    // using it.
    if (reported.insert(fontName).second) files.reportMissingAsset(path, "font");
    return files.fullPathForFilename(Label::defaultFont());
}

// Rounds to the nearest whole size, at least 1: 17.4 gives 17, 17.5 gives 18, 0.3 gives 1.
int points(float fontSize) { return fontSize < 1.f ? 1 : int(fontSize + 0.5f); }

// The default font by its name now: a picture made before the language changed it is
// not this label's.
std::string keyOf(const LabelText& text) {
    const bool platformDefault = text.fontName.empty() || text.fontName == "Arial";
    std::string key = platformDefault ? Label::defaultFont() : text.fontName;
    // The zero byte keeps neighbouring parts apart: without it, size 1 with text "2x" and size 12
    // with text "x" would give the same key.
    key += '\0';
    key += std::to_string(points(text.fontSize));
    key += '\0';
    key += text.text;
    return key;
}

}  // namespace

TextAhead& TextAhead::instance() {
    static TextAhead ahead;
    return ahead;
}

Texture* TextAhead::draw(const LabelText& text) {
    std::string shaped = text.text;
    const bool rightToLeft = arrangeForRightToLeft(shaped);
    return Texture::createFromText(shaped, resolveFont(text.fontName), points(text.fontSize), rightToLeft);
}

void TextAhead::ask(const std::vector<LabelText>& texts) { ask({texts}); }

void TextAhead::ask(std::initializer_list<std::vector<LabelText>> lists) {
    std::vector<Entry> kept;
    for (const std::vector<LabelText>& texts : lists)
        for (const LabelText& text : texts) {
            if (text.text.empty()) continue;
            Entry entry{keyOf(text), text, nullptr};
            auto same = [&](const Entry& e) { return e.key == entry.key; };
            auto again = std::find_if(kept.begin(), kept.end(), same);
            if (again != kept.end()) {
                // Counts start afresh from the new lists: a text asked for three times is one
                // entry with three labels, whatever its count was before.
                ++again->labels;
                continue;
            }
            auto made = std::find_if(entries_.begin(), entries_.end(), same);
            // A picture already drawn moves to the new list, so makeNext does not draw it again;
            // entries not asked for again go with the old list.
            if (made != entries_.end()) entry.picture = made->picture;
            kept.push_back(std::move(entry));
        }
    entries_.swap(kept);
}

void TextAhead::askToo(const std::vector<LabelText>& texts) {
    std::vector<LabelText> all;
    // ask counts repeats, so an entry with three labels left is listed three times to keep its
    // count.
    for (const Entry& entry : entries_) all.insert(all.end(), size_t(entry.labels), entry.text);
    all.insert(all.end(), texts.begin(), texts.end());
    ask(all);
}

size_t TextAhead::size() const {
    size_t labels = 0;
    for (const Entry& entry : entries_) labels += size_t(entry.labels);
    return labels;
}

bool TextAhead::makeNext() {
    for (Entry& entry : entries_)
        if (!entry.picture) {
            // draw gives an empty texture, not null, for a text it cannot draw, so a failing text
            // is not tried again on each call.
            entry.picture = draw(entry.text);
            return true;
        }
    return false;
}

std::vector<Texture*> TextAhead::madeAhead() const {
    std::vector<Texture*> made;
    for (const Entry& entry : entries_)
        if (entry.picture) made.push_back(entry.picture.get());
    return made;
}

RefPtr<Texture> TextAhead::take(const LabelText& text) {
    if (entries_.empty()) return nullptr;
    const std::string key = keyOf(text);
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (found == entries_.end()) return nullptr;
    RefPtr<Texture> picture = found->picture;
    // Counts down even when the picture is still null, as this label has had its turn. The picture
    // was copied first, so it survives the erase.
    if (--found->labels == 0) entries_.erase(found);
    return picture;
}

}  // namespace engine
