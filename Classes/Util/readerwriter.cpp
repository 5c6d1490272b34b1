/*
 * Forwards loads and saves to the engine's user store, one pair of calls for each value type, with
 * no cache and no checks of its own. A load hands on the caller's default for a key without an
 * entry. Several saves can share one Flush, which callers make after the last of them.
 */
#include "Util/readerwriter.h"

#include "engine/user_store.h"

namespace util {

int ReaderWriter::LoadIntegerFromXML(const std::string& key, int defaultValue) {
    return engine::UserStore::instance().getInt(key, defaultValue);
}

bool ReaderWriter::LoadBooleanFromXML(const std::string& key, bool defaultValue) {
    return engine::UserStore::instance().getBool(key, defaultValue);
}

std::string ReaderWriter::LoadStringFromXML(const std::string& key, const std::string& defaultValue) {
    return engine::UserStore::instance().getString(key, defaultValue);
}

void ReaderWriter::SaveIntegerToXML(const std::string& key, int value) {
    engine::UserStore::instance().setInt(key, value);
}

void ReaderWriter::SaveBooleanToXML(const std::string& key, bool value) {
    engine::UserStore::instance().setBool(key, value);
}

void ReaderWriter::SaveStringToXML(const std::string& key, const std::string& value) {
    engine::UserStore::instance().setString(key, value);
}

void ReaderWriter::Flush() { engine::UserStore::instance().flush(); }

}  // namespace util
