/*
 * Runs the game's loaders on arbitrary bytes and checks what must hold afterwards. A caller picks
 * a function from the table at the end; it returns an empty text when its checks held, otherwise a
 * sentence about the first that failed. Targets that go through files create an InScratch first,
 * which points the shared FileUtils at the scratch folder, and then write the input under the name
 * the loader opens. Loaders, caches and the user store are shared by all runs in the process, so
 * targets reset or close what they use to keep one input from colouring the next.
 */
#include "loaders.h"

#include <box2d/box2d.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "Chapter.h"
#include "ChapterManager.h"
#include "GB2ShapeCache.h"
#include "LevelConfig.h"
#include "MultilanguageUtil.h"
#include "datamanager.h"
#include "engine/file_utils.h"
#include "engine/plist.h"
#include "engine/sprite_frame.h"
#include "engine/user_store.h"
#include "input_script.h"
#include "picture_reader.h"

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// Made on first use, removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tumblefold-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern and returns a pointer into it, so the result is
        // copied into path_ before pattern goes away.
        const char* made = mkdtemp(pattern.data());
        path_ = std::string(made ? made : ".") + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // When no folder could be made, path_ is the current directory, which must not be deleted.
        if (path_ != "./") fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& scratchDir() {
    static const ScratchFolder folder;
    return folder.path();
}

// The loaders look in the scratch folder while it lives.
class InScratch {
public:
    // Both old paths are saved by the initialisers before the body redirects them, so the
    // destructor can restore them on each way out of a target.
    InScratch() : root_(files().assetRoot()), writable_(files().writablePath()) {
        files().setAssetRoot(scratchDir());
        if (writable_ != scratchDir()) files().setWritablePath(scratchDir());
    }
    ~InScratch() {
        files().setAssetRoot(root_);
        // An empty earlier path is not put back; the writable path then stays on the scratch
        // folder.
        if (!writable_.empty() && writable_ != scratchDir()) files().setWritablePath(writable_);
    }
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before a loader opens it. Truncation drops the tail of a longer earlier input.
        std::ofstream(scratchDir() + name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    static engine::FileUtils& files() { return engine::FileUtils::instance(); }
    std::string root_, writable_;
};

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::string levelTable(const uint8_t* data, size_t size) {
    InScratch scratch;
    scratch.write("levelconfig.xml", data, size);
    LevelConfig::DoInit();
    for (size_t theme = 0; theme < LevelConfig::theme_levels.size(); ++theme) {
        const size_t levels = LevelConfig::theme_levels[theme].levels.size();
        // The upper bound is included on purpose. With 3 levels the indices 0 to 3 are asked for,
        // so a lookup counting from 0 meets one past its end and a lookup counting from 1 meets
        // one before its start.
        for (size_t level = 0; level <= levels; ++level) (void)LevelConfig::GetLevelInfo(int(theme), int(level));
    }
    // The table is static and would otherwise still hold this input's themes after the run.
    LevelConfig::theme_levels.clear();
    return {};
}

std::string stringTable(const uint8_t* data, size_t size) {
    InScratch scratch;
    scratch.write("stringconfig.xml", data, size);
    MultilanguageUtil::initAllStringFromXML();
    for (const char* tag : {"1", "4", "9", "10", "12", "15", "missing"}) {
        // This searches for the two characters backslash and n, not for a line break: lookup must
        // have turned the written escape into something else.
        if (MultilanguageUtil::LoadStringByTag(tag).find("\\n") != std::string::npos)
            return std::string("tag ") + tag + " kept a \\n after lookup";
    }
    return {};
}

// Every string of a value read as a point and as a rectangle, which sheets and
// shape files do.
void readTexts(const engine::PlistValue& value) {
    // Left unset because the parse results are thrown away; only the parsing itself is exercised.
    float x, y, w, h;
    (void)engine::parsePointText(value.asString(), x, y);
    (void)engine::parseRectText(value.asString(), x, y, w, h);
    (void)value.asInteger();
    (void)value.asReal();
    // Each value is asked for both its dictionary and its array, whatever its type, and the
    // recursion goes as deep as the list is nested.
    for (const auto& entry : value.dict()) readTexts(entry.second);
    for (const auto& item : value.array()) readTexts(item);
}

std::string propertyList(const uint8_t* data, size_t size) {
    // The bytes are used twice: parsed directly here, then loaded as a sprite sheet through the
    // file below.
    readTexts(engine::parsePlist(text(data, size)));
    InScratch scratch;
    scratch.write("sheet.plist", data, size);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist", "sheet.png");
    engine::SpriteFrameCache::instance().removeAll();
    return {};
}

bool isFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whatever the cache keeps must attach to a body and simulate without going non-finite.
std::string shapeFile(const uint8_t* data, size_t size) {
    InScratch scratch;
    scratch.write("shapes.plist", data, size);
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    // Needed at the start as well as at the end, since a run that reports a problem returns
    // without reaching the last reset.
    cache->reset();
    cache->addShapesWithFile("shapes.plist");
    // The world owns its bodies and fixtures, so the unique_ptr frees them on the early returns
    // too.
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -20.0f));
    b2BodyDef ground;
    b2Body* floor = world->CreateBody(&ground);
    b2EdgeShape edge;
    // The floor is 100 units wide at y = -5. The pieces are given no position, so they start at
    // the origin above it.
    edge.SetTwoSided(b2Vec2(-50.0f, -5.0f), b2Vec2(50.0f, -5.0f));
    floor->CreateFixture(&edge, 0.0f);
    // Parsed a second time, apart from the cache, to learn the body names; those the cache did not
    // keep are skipped in the loop.
    const engine::PlistValue root = engine::parsePlist(text(data, size));
    for (const auto& body : root["bodies"].dict()) {
        if (!cache->hasShape(body.first)) continue;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* piece = world->CreateBody(&def);
        cache->addFixturesToBody(piece, body.first);
        // Checked before any step, so bad shape data is reported by body name and not as a piece
        // that later drifts off.
        if (!std::isfinite(piece->GetMass()) || !std::isfinite(piece->GetInertia()))
            return "body " + body.first + " has a non-finite mass";
        (void)cache->anchorPointForShape(body.first);
    }
    // Half a second of simulated time: 30 steps of 1/60 s.
    for (int step = 0; step < 30; ++step) world->Step(1.0f / 60.0f, 8, 1);
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (!isFinite(body->GetPosition())) return "a body left the finite world";
    cache->reset();
    return {};
}

// Decides whether a value is stored as an integer or as text. Calling rfind with position 0 tests
// for a prefix, so any key that begins with "kPro" counts as an integer key.
bool isIntegerKey(const std::string& key) {
    return key == "kCoinName" || key == "kDMTotalKey" || key == "kTimeOfPlay" || key == "TotalEnergyNum" ||
           key == "EnergyBeginTimeName" || key.rfind("kTransformDataKey", 0) == 0 || key.rfind("kPro", 0) == 0;
}

// "key=value" lines set the store the player data loads from (integer keys read with
// strtoll, saturated); then a start-up, a coin grant, a start count and a purchase of
// each prop as the game makes them.
std::string storedProgress(const uint8_t* data, size_t size) {
    InScratch scratch;
    auto& store = engine::UserStore::instance();
    store.close();
    // The store is closed before its files go. SQLite's side files are removed too, because a
    // leftover log belongs to the old database and not to the new one.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(scratchDir() + "store.db" + suffix);
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (!all.empty()) {
        size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        // The last line may lack a line break. Then end is npos, and end + 1 would wrap to 0 and
        // start over with the same text for ever, so the rest is set to empty.
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // Only the first '=' separates: "a=b=c" stores "b=c" under "a". An empty key is passed on
        // as well.
        std::string key(line.substr(0, equals)), value(line.substr(equals + 1));
        if (isIntegerKey(key)) {
            long long number = std::strtoll(value.c_str(), nullptr, 10);
            // Compared as long long before narrowing, so "3000000000" is stored as 2147483647 and
            // does not wrap to a negative number. A value without leading digits becomes 0.
            store.setInt(key, int(number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : number));
        } else {
            store.setString(key, value);
        }
    }
    // Comes after the lines are stored, so that start-up sees the values of this input.
    datamanager::DoInit();
    ChapterManager* chapters = ChapterManager::SharedInstance();
    chapters->InitChapteres();
    for (int id = 0; id < ChapterManager::kChapterCount; ++id) {
        Chapter* chapter = chapters->GetChapter(id);
        chapters->UpdateLevel(chapter, chapter->current_barrier(), 3);
    }
    const int coins = datamanager::CoinManager::GetCurCoinNumber();
    datamanager::CoinManager::AddCoin(2000);
    // Asks only that the balance did not drop, so a balance held at a ceiling passes while one
    // that wrapped to a negative number fails.
    if (datamanager::CoinManager::GetCurCoinNumber() < coins) return "a coin grant lowered the balance";
    const int starts = datamanager::GuideDataManage::GetTimePlayGame();
    datamanager::GuideDataManage::SetTimePlayGame(starts + 1);  // as the splash screen counts a start
    if (datamanager::GuideDataManage::GetTimePlayGame() < starts) return "the start count wrapped";
    for (int prop = 0; prop < datamanager::kPropKinds; ++prop) {
        const int count = datamanager::ProNumManager::GetProNum(prop);
        datamanager::ProNumManager::SetProNum(prop, count + 1);  // as the shop sells one
        if (datamanager::ProNumManager::GetProNum(prop) < count) return "a purchase lowered a prop count";
    }
    (void)datamanager::EnergyManager::CatchUpEnergy();
    store.close();
    return {};
}

// A fresh store file in the scratch folder: every "store.db…" file of the last input goes.
void clearStoreFiles() {
    engine::UserStore::instance().close();
    std::error_code ignored;
    for (const auto& item : fs::directory_iterator(scratchDir(), ignored))
        if (item.path().filename().string().rfind("store.db", 0) == 0) fs::remove(item.path(), ignored);
}

// What must hold of any store once open: it takes a write, the write survives a reopen,
// and so does every entry the first open read.
std::string storeHolds() {
    auto& store = engine::UserStore::instance();
    // A copy, because the entries are compared after the store has been changed, closed and opened
    // again.
    const std::map<std::string, engine::UserStore::Entry> read = store.entries();
    store.setInt("fuzz-written", 7);
    if (!store.flush()) return {};  // an unwritable file is allowed (a damaged one that cannot move)
    store.close();
    // The default 0 differs from the 7 written, so a missing entry cannot pass for a kept one.
    if (store.getInt("fuzz-written", 0) != 7) return "a flushed write was lost";
    for (const auto& [key, entry] : read) {
        // The input may already have held this key with another value, which the write above
        // replaced.
        if (key == "fuzz-written") continue;
        auto found = store.entries().find(key);
        if (found == store.entries().end()) return "entry " + key + " was lost by a reopen";
        if (found->second.type != entry.type || found->second.number != entry.number || found->second.text != entry.text)
            return "entry " + key + " changed across a reopen";
    }
    size_t copies = 0;
    // Each comparison adds 0 or 1. The -wal and -shm files beside a damaged copy are left out, so
    // a copy with its side files counts once.
    for (const auto& item : fs::directory_iterator(scratchDir()))
        copies += item.path().filename().string().find(".damaged-") != std::string::npos &&
                  item.path().filename().string().find("-wal") == std::string::npos &&
                  item.path().filename().string().find("-shm") == std::string::npos;
    if (copies > 3) return "more than three damaged copies kept";
    store.close();
    return {};
}

// Any bytes as store.db: opened, salvaged or moved aside, never a crash.
std::string rawStoreFile(const uint8_t* data, size_t size) {
    InScratch scratch;
    // Done before the write, so that no side file of an earlier input is applied to these bytes.
    clearStoreFiles();
    scratch.write("store.db", data, size);
    // Kept in a variable so the clean-up runs whether or not a check failed; storeHolds may return
    // with the store still open.
    std::string problem = storeHolds();
    clearStoreFiles();
    return problem;
}

// Lines "key<TAB>type<TAB>value" as rows of a hand-made table without constraints, as
// the sqlite3 tool can leave one; a value starting with "i:", "r:" or "b:" is stored as
// an integer, a real or a blob, "null" as NULL, anything else as text.
std::string storeRows(const uint8_t* data, size_t size) {
    InScratch scratch;
    clearStoreFiles();
    sqlite3* db = nullptr;
    if (sqlite3_open((scratchDir() + "store.db").c_str(), &db) != SQLITE_OK) {
        // sqlite3_open usually hands back a handle even when it fails, and that handle must be
        // closed too.
        sqlite3_close(db);
        return "cannot make the store file";
    }
    // Columns without a type keep each value as it was bound, and without a key constraint the
    // same key may occur in several rows.
    sqlite3_exec(db, "CREATE TABLE store(key, type, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO store VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        const size_t tab1 = line.find('\t');
        // A missing first tab is carried over as npos, so the one test below covers lines with no
        // tab and lines with a single tab.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;
        const std::string key(line.substr(0, tab1)), type(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const std::string value(line.substr(tab2 + 1));
        // A statement that has been stepped must be reset before it takes new values. All three
        // parameters are bound again for each row, so nothing carries over.
        sqlite3_reset(insert);
        // SQLITE_TRANSIENT makes SQLite take its own copy; the strings live only until the end of
        // this pass.
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, type.data(), int(type.size()), SQLITE_TRANSIENT);
        // The prefix picks how the value is stored, independently of the type column:
        // "x<TAB>text<TAB>i:12" puts the integer 12 beside the type "text". Such mismatches are
        // part of what the store has to cope with.
        if (value.rfind("i:", 0) == 0) sqlite3_bind_int64(insert, 3, std::strtoll(value.c_str() + 2, nullptr, 10));
        else if (value.rfind("r:", 0) == 0) sqlite3_bind_double(insert, 3, std::strtod(value.c_str() + 2, nullptr));
        else if (value.rfind("b:", 0) == 0) sqlite3_bind_blob(insert, 3, value.data() + 2, int(value.size() - 2), SQLITE_TRANSIENT);
        else if (value == "null") sqlite3_bind_null(insert, 3);
        else sqlite3_bind_text(insert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while a
    // statement is still open. The store then opens a file nobody else holds.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    // Whatever the game reads of a row it reads as the type it asks for, or the default.
    auto& store = engine::UserStore::instance();
    for (const auto& [key, entry] : store.entries()) {
        const bool isInt = entry.type == engine::UserStore::Type::Int;
        const bool isBool = entry.type == engine::UserStore::Type::Bool;
        // -77 marks the fallback: an entry that is not an Int must give the default and not a
        // converted number, so a text "5" has to read as -77.
        if (store.getInt(key, -77) != (isInt ? entry.number : -77)) return "an int read of " + key + " is wrong";
        if (isBool && entry.number != 0 && entry.number != 1) return "a bool of " + key + " is neither 0 nor 1";
        // The same rule for texts, with a one-character default that is easily told from an empty
        // text.
        if (store.getString(key, "\x01") != (entry.type == engine::UserStore::Type::Text ? entry.text : "\x01"))
            return "a text read of " + key + " is wrong";
    }
    std::string problem = storeHolds();
    clearStoreFiles();
    return problem;
}

// Either reader may be handed any file: a picture it reads is whole and within the size
// limit; one it refuses leaves nothing allocated behind.
std::string pictures(const uint8_t* data, size_t size) {
    const engine::FileBytes file(data, data + size);
    using Reader = bool (*)(const engine::FileBytes&, std::vector<unsigned char>&, int&, int&, std::string&);
    using SizeReader = bool (*)(const engine::FileBytes&, int&, int&);
    // Pairs each header reader with the pixel reader of the same format, so that their answers can
    // be compared.
    const std::pair<SizeReader, Reader> readers[] = {{engine::readPngSize, engine::readPngPixels},
                                                     {engine::readJpegSize, engine::readJpegPixels}};
    for (const auto& [readSize, readPixels] : readers) {
        int headerWidth = 0, headerHeight = 0;
        const bool header = readSize(file, headerWidth, headerHeight);
        std::vector<unsigned char> rgba;
        int width = 0, height = 0;
        std::string error;
        if (!readPixels(file, rgba, width, height, error)) {
            // Capacity is checked and not size, because clear() empties a vector but normally
            // keeps its memory.
            if (rgba.capacity() != 0) return "a refused picture kept " + std::to_string(rgba.capacity()) + " bytes";
            continue;
        }
        // If the pixels were read, the header must have been readable too. The reverse is allowed:
        // a good header over broken pixel data is simply refused above.
        if (!header || width != headerWidth || height != headerHeight) return "the pixels disagree with the header";
        if (width > engine::kMaxPictureSide || height > engine::kMaxPictureSide) return "a picture beyond the limit";
        // Four bytes for each pixel, so 3 x 2 must give 24. The sides are widened to size_t first
        // so that the product is not computed in int.
        if (rgba.size() != size_t(width) * size_t(height) * 4) return "the pixels are not width x height";
    }
    return {};
}

// Whatever a line is read as stays inside the scenario limits.
std::string scenarioLines(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    // The body runs before the end is tested, so an empty input still parses one empty line, and
    // "a\n" parses "a" and then an empty line.
    while (true) {
        size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        inputscript::Command command;
        std::string problem;
        if (inputscript::parseLine(line, command, problem) == inputscript::LineKind::Command) {
            if (line.find('\0') != std::string_view::npos) return "a line with a NUL byte was accepted";
            if (command.frames < 0 || command.frames > inputscript::kMaxFrames) return "frame count beyond the limit";
            for (const inputscript::Point& p : command.points) {
                // Written as a negated "within the limit" so that NaN fails too; a plain "greater
                // than" would be false for NaN and let it through.
                if (!(std::fabs(p.x) <= inputscript::kMaxCoordinate && std::fabs(p.y) <= inputscript::kMaxCoordinate))
                    return "a point beyond the limit";
            }
            // The second argument is one above the limit, so even a count that stops there still
            // compares as too long.
            if (command.points.size() >= 2 &&
                inputscript::pathSteps(command.points, inputscript::kMaxPathSteps + 1) > inputscript::kMaxPathSteps)
                return "a path beyond the step limit";
            // Finiteness is tested separately because a NaN would pass the comparison with
            // kMaxClock.
            if (!std::isfinite(command.seconds) || std::fabs(command.seconds) > inputscript::kMaxClock)
                return "a clock step beyond the limit";
        }
        if (end == std::string_view::npos) break;
        all = all.substr(end + 1);
    }
    return {};
}

}  // namespace

const std::vector<Target>& targets() {
    // Built once and not changed afterwards, so pointers to its elements stay valid until the
    // process ends; findTarget hands them out.
    static const std::vector<Target> all = {
        {"level_table", levelTable},   {"string_table", stringTable},       {"property_list", propertyList},
        {"shape_file", shapeFile},     {"stored_progress", storedProgress}, {"scenario_lines", scenarioLines},
        {"pictures", pictures},        {"store_rows", storeRows},           {"raw_store_files", rawStoreFile},
    };
    return all;
}

// Compares the exact name in table order and gives null for an unknown one, which the caller has
// to check.
const Target* findTarget(const std::string& name) {
    for (const Target& target : targets())
        if (name == target.name) return &target;
    return nullptr;
}

}  // namespace fuzzing
