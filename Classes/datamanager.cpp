/*
 * Keeps the player's saved state behind static managers that read and write through ReaderWriter.
 * DoInit sets the managers up, then compares the stored check number with one computed from the
 * stored coins and first-start flag, and ends the game when they differ. Code that saves either of
 * those two must therefore save the check number after it. Coins also live in memory as a value
 * with a shadow, while energy is read from the store at each request and refilled from the time
 * that has passed.
 */
#include "datamanager.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "Rules/Props.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"

namespace datamanager {

// These strings name entries in the player's store: with a changed key the old entry is no longer
// found and its default takes over.
const std::string kCoinNameKey = "kCoinName";
const std::string kCheckNumKey = "kDMTotalKey";
const std::string kIsFirstKey = "kIsFirstKey";
const std::string kSignInKey = "kSignInKey";
const std::string kUserNameKey = "kUserNameKey";
const std::string kProBombNumKey = rules::Props::of(rules::kBombProp).store_key;
const std::string kProAddtimeNumKey = rules::Props::of(rules::kAddTimeProp).store_key;
const std::string kProResetNumKey = rules::Props::of(rules::kResetProp).store_key;
const std::string kTotalEnergyNumKey = "TotalEnergyNum";
const std::string kEnergyBeginTimeKey = "EnergyBeginTimeName";
const std::string kIsFirstNum25Key = "kIsFirstNum25";
const std::string kIsFirstTimeLeft10Key = "kIsFirstTimeLeft10";
const std::string kTimeOfPlayKey = "kTimeOfPlay";

namespace {

using util::ReaderWriter;

// Five pairs of year and day, oldest first. parseSignRecords expects these very separators, so the
// two must change together.
const char* const kSignInPattern = "%d_%d|%d_%d|%d_%d|%d_%d|%d_%d";
// Year 0 with days two apart: no run, so a new player starts at 1.
const int kDefaultSignRecords[kSignRecords][2] = {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}};
// Stands for a missing name. A generated name has six characters and so can never be mistaken for
// it.
const char* const kNoUserName = "abc";
constexpr int kUserNameLength = 6;

// Edited save data can hold any integer: shadows and check numbers only need to
// match, so their sums wrap instead of overflowing (balances saturate, below).
int wrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// Going through unsigned makes the wrap defined: 2000000000 times 3 is 6000000000, which becomes
// 1705032704.
int wrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// The clock as the stored 32-bit begin time: seconds since the epoch taken modulo 2^32,
// so that times past 2038 (or a far-off scenario clock) stay defined, and differences
// of such values, taken modulo 2^32 as well, stay right.
uint32_t nowSeconds32() {
    const double seconds = std::floor(engine::Clock::instance().now());
    // Infinity and NaN have no integer value, and converting them would be undefined.
    if (!std::isfinite(seconds)) return 0;
    constexpr double kWrap = 4294967296.0;
    double wrapped = std::fmod(seconds, kWrap);
    // fmod keeps the sign of its first operand: half a second before the epoch is floored to -1,
    // stays -1, and becomes 4294967295 here.
    if (wrapped < 0) wrapped += kWrap;
    return static_cast<uint32_t>(wrapped);
}

bool validPropIndex(int index) {
    if (index >= 0 && index < kPropKinds) return true;
    engine::log("ProNumManager: prop index %d out of range", index);
    return false;
}

// Does not check index: it must have passed validPropIndex or come from a loop up to kPropKinds.
// The order of the keys fixes which prop each index of ProNum means.
const std::string& propKey(int index) {
    static const std::string* const keys[kPropKinds] = {&kProBombNumKey, &kProAddtimeNumKey, &kProResetNumKey};
    return *keys[index];
}

std::string formatSignRecords(const int (&records)[kSignRecords][2]) {
    // The returned string copies the text at once, before the autoreleased object behind it can
    // die.
    return util::str_format(kSignInPattern, records[0][0], records[0][1], records[1][0], records[1][1],
                            records[2][0], records[2][1], records[3][0], records[3][1], records[4][0],
                            records[4][1]);
}

// Reads the sign-in text field by field as kSignInPattern describes it; returns how
// many of the ten numbers it supplied, in order. Records keep their values for the rest.
int parseSignRecords(const std::string& text, int (&records)[kSignRecords][2]) {
    const char* cursor = text.c_str();
    for (int field = 0; field < kSignRecords * 2; ++field) {
        // An odd field is a day and follows '_'; an even one starts a new record and follows '|';
        // field 0 has nothing before it. The text "7_5|x" gives 7 and 5, passes the '|', fails at
        // the x and returns 2.
        if (field > 0 && !util::ReadLiteral(cursor, field % 2 == 1 ? '_' : '|')) return field;
        long long value = 0;
        if (!util::ReadDecimal(cursor, INT_MIN, INT_MAX, value)) return field;
        records[field / 2][field % 2] = static_cast<int>(value);
    }
    return kSignRecords * 2;
}

void checkStoredData() {
    int computed = get_check_num();
    // The computed number is also the default, so a store without a check number passes.
    int stored = ReaderWriter::LoadIntegerFromXML(kCheckNumKey, computed);
    if (stored != get_check_num()) {
        engine::log("__In DataManager::Check not pass");
        engine::Director::instance().end();
    }
}

}  // namespace

void DoInit() {
    CoinManager::DoInit();
    FirstGameManager::DoInit();
    SignManager::DoInit();
    UserManager::DoInit();
    ProNumManager::DoInit();
    EnergyManager::DoInit();
    GuideDataManage::DoInit();
    // The check reads the store, not the managers: a set-up step above that saved coins or the
    // first-start flag without a new check number would make it fail.
    checkStoredData();
}

// Works on the stored values, not those in memory, so it must be called after the coins or the
// flag have been saved. The defaults, 0 coins and a first start, match those used when the
// managers load.
int get_check_num() {
    int coins = ReaderWriter::LoadIntegerFromXML(kCoinNameKey, 0);
    int flag = ReaderWriter::LoadBooleanFromXML(kIsFirstKey, true) ? 1 : 0;
    return wrapAdd(wrapAdd(wrapMul(coins, kCheckNumMultiplier), flag), kCheckNumAddend);
}

// --- DataChecker ---------------------------------------------------------------

std::pair<int, int> DataChecker::MakePair(int value) { return {value, wrapAdd(value, kShadowOffset)}; }

// The second number must equal the first plus kShadowOffset. When it does not, the second is
// believed: if the first was turned from 50 into 999, it goes back to 50. False tells the caller
// that a repair was made.
bool DataChecker::CheckPair(std::pair<int, int>& pair) {
    if (wrapAdd(pair.first, kShadowOffset) == pair.second) return true;
    pair.first = wrapAdd(pair.second, -kShadowOffset);
    return false;
}

// Adds in 64 bits so that the clamp sees the true sum: 2147483000 plus 1000 is 2147484000 and is
// kept as 2147483647. The shadow is rebuilt from the result.
void DataChecker::AddToPair(std::pair<int, int>& pair, long long amount) {
    const long long target = static_cast<long long>(pair.first) + amount;
    const int value = static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
    if (value != target) engine::log("DataChecker: %d %+lld saturated at %d", pair.first, amount, value);
    pair = MakePair(value);
}

// --- CoinManager ------------------------------------------------------------------

std::pair<int, int> CoinManager::coin_num_;
// Observers of the balance register under this token, which SaveCurCoinNumber posts.
const std::string CoinManager::kDiamondChangeName_ =
    util::GenerateGUIDName("datamanager::CoinManager::kDiamondChangeName_");

void CoinManager::DoInit() { coin_num_ = DataChecker::MakePair(ReaderWriter::LoadIntegerFromXML(kCoinNameKey, 0)); }

int CoinManager::GetCurCoinNumber() {
    DataChecker::CheckPair(coin_num_);
    return coin_num_.first;
}

void CoinManager::AddCoin(int n) {
    // Must come before the addition: AddToPair makes a new shadow from the first number, which
    // would turn a wrong value into a matching pair.
    DataChecker::CheckPair(coin_num_);
    DataChecker::AddToPair(coin_num_, n);
    SaveCurCoinNumber();
}

// Does not ask whether the coins suffice: 5 less 8 is stored as -3, so a caller that must not go
// below zero has to compare first.
void CoinManager::SubCoin(int n) {
    DataChecker::CheckPair(coin_num_);
    // Widened before the sign changes, because the negative of INT_MIN does not fit an int.
    DataChecker::AddToPair(coin_num_, -static_cast<long long>(n));
    SaveCurCoinNumber();
}

void CoinManager::SaveCurCoinNumber() {
    // The coins go first because get_check_num reads them back from the store. In the other order
    // the check number would belong to the old balance, and the next start would fail the check.
    ReaderWriter::SaveIntegerToXML(kCoinNameKey, coin_num_.first);
    ReaderWriter::SaveIntegerToXML(kCheckNumKey, get_check_num());
    util::post_notification(kDiamondChangeName_);
    ReaderWriter::Flush();
}

// --- FirstGameManager -------------------------------------------------------------

bool FirstGameManager::is_first_start_ = false;

void FirstGameManager::DoInit() { is_first_start_ = ReaderWriter::LoadBooleanFromXML(kIsFirstKey, true); }
bool FirstGameManager::IsFirstStart() { return is_first_start_; }
// Changes memory only; the stored flag is cleared by HasPresentDiamond.
void FirstGameManager::SetIsFirstStart(bool first) { is_first_start_ = first; }

// Clears the stored flag and renews the check number, of which the flag is a part. IsFirstStart
// keeps its answer for the rest of this run unless SetIsFirstStart changes it.
void FirstGameManager::HasPresentDiamond() {
    ReaderWriter::SaveBooleanToXML(kIsFirstKey, false);
    ReaderWriter::SaveIntegerToXML(kCheckNumKey, get_check_num());
    ReaderWriter::Flush();
}

// --- SignManager ------------------------------------------------------------------

int SignManager::sign_index_ = 0;
bool SignManager::is_first_time_today_ = false;

// Loads the last five sign-in days, appends today if the newest record is another day, and counts
// the run that ends today.
void SignManager::DoInit() {
    int records[kSignRecords][2];
    for (int i = 0; i < kSignRecords; ++i) {
        records[i][0] = kDefaultSignRecords[i][0];
        records[i][1] = kDefaultSignRecords[i][1];
    }
    std::string text = ReaderWriter::LoadStringFromXML(kSignInKey, formatSignRecords(kDefaultSignRecords));
    // A damaged text keeps the default records for every field it cannot supply.
    if (parseSignRecords(text, records) != kSignRecords * 2) {
        engine::log("SignManager: damaged sign-in record \"%s\"", text.c_str());
    }

    engine::Clock::Date today = engine::Clock::instance().localDate();
    // The test is for a different day, not a later one, so a clock set back also counts as a new
    // day.
    is_first_time_today_ = records[4][0] != today.year || records[4][1] != today.dayOfYear;
    if (is_first_time_today_) {
        // Moves each record one place down, from the oldest on, so that no record is overwritten
        // before it is copied. The oldest is dropped and the last place is free for today.
        for (int i = 0; i < kSignRecords - 1; ++i) {
            records[i][0] = records[i + 1][0];
            records[i][1] = records[i + 1][1];
        }
        records[4][0] = today.year;
        records[4][1] = today.dayOfYear;
        ReaderWriter::SaveStringToXML(kSignInKey, formatSignRecords(records));
        ReaderWriter::Flush();
    }
    // Counted after today has been entered, so the index starts at 1 and reaches at most 5.
    sign_index_ = GetSignNum(records);
}

// Answers true at most once per start: asking clears the flag, so only the first caller learns of
// the new day.
bool SignManager::IsFirstTimeToday() {
    bool first = is_first_time_today_;
    is_first_time_today_ = false;
    return first;
}

// Walks back from the newest record while each day directly follows the one before it. Days 7, 10,
// 11, 12 and 13 of one year hold three such steps from the end, so the result is 4.
int SignManager::GetSignNum(int (*records)[2]) {
    int count = 0;
    for (int i = kSignRecords - 1; i >= 1; --i) {
        // 64-bit differences: damaged records may hold any integer.
        const long long year = records[i][0], day = records[i][1];
        const long long prev_year = records[i - 1][0], prev_day = records[i - 1][1];
        bool consecutive;
        if (year == prev_year) {
            consecutive = day - prev_day == 1;
        } else {
            // Days count from 0, so a year ends on day 364, or on 365 when it is divisible by 4.
            // Only day 0 of the following year continues a run across the change.
            const long long last_day_of_prev = (prev_year % 4 == 0) ? 365 : 364;
            consecutive = year - prev_year == 1 && prev_day == last_day_of_prev && day == 0;
        }
        if (!consecutive) break;
        ++count;
    }
    return count + 1;
}

// --- UserManager ------------------------------------------------------------------

std::string UserManager::user_name_;

// Keeps a stored name, or makes one of a letter followed by five characters, each a letter or a
// digit with about equal chance. The new name is saved at once so that the next start finds the
// same one.
void UserManager::DoInit() {
    user_name_ = ReaderWriter::LoadStringFromXML(kUserNameKey, kNoUserName);
    if (user_name_ != kNoUserName) return;
    // Seeded from the clock as the level screen does, or every player would get the
    // generator's first name; the level screen reseeds, so its draws are unchanged.
    srand48(static_cast<long>(engine::Clock::instance().now()));
    std::string name;
    name += static_cast<char>('a' + lrand48() % 26);
    while (static_cast<int>(name.size()) < kUserNameLength) {
        if (lrand48() % 2 == 0) {
            name += static_cast<char>('a' + lrand48() % 26);
        } else {
            name += static_cast<char>('0' + lrand48() % 10);
        }
    }
    user_name_ = name;
    ReaderWriter::SaveStringToXML(kUserNameKey, user_name_);
    ReaderWriter::Flush();
}

std::string UserManager::GetTheUserName() { return user_name_; }

// --- ProNumManager ----------------------------------------------------------------

int ProNumManager::ProNum[kPropKinds] = {};

namespace {

// The shop buys with GetProNum() + 1: a count never reaches the top of the range, so
// that sum cannot overflow (no player gets near it).
int boundedPropCount(int index, int count) {
    constexpr int kMaxPropCount = INT_MAX - 1;
    if (count <= kMaxPropCount) return count;
    engine::log("ProNumManager: prop %d count %d saturated", index, count);
    return kMaxPropCount;
}

}  // namespace

void ProNumManager::DoInit() {
    // Counts loaded from the store pass the same bound as those set later.
    for (int i = 0; i < kPropKinds; ++i) ProNum[i] = boundedPropCount(i, ReaderWriter::LoadIntegerFromXML(propKey(i), 0));
}

// An index out of range is logged and reads as none owned.
int ProNumManager::GetProNum(int index) { return validPropIndex(index) ? ProNum[index] : 0; }

void ProNumManager::SetProNum(int index, int count) {
    if (!validPropIndex(index)) return;
    ProNum[index] = boundedPropCount(index, count);
    // Saves the bounded count, so that store and memory agree. There is no flush here: the count
    // becomes durable with the next one made elsewhere.
    ReaderWriter::SaveIntegerToXML(propKey(index), ProNum[index]);
}

// --- EnergyManager ----------------------------------------------------------------

int EnergyManager::m_nRemainingTime = kEnergyRefillSeconds;

// Nothing to load: energy and begin time are fetched from the store when asked for, and only the
// remaining time lives in memory.
void EnergyManager::DoInit() {}

// Without a stored entry the energy counts as full.
int EnergyManager::GetEnergyNum() { return ReaderWriter::LoadIntegerFromXML(kTotalEnergyNumKey, kMaxEnergy); }

// A negative n takes energy away. The sum is formed in 64 bits and cut at kMaxEnergy; below, only
// the range of an int limits it.
void EnergyManager::AddEnergyNum(int n) {
    long long energy = static_cast<long long>(GetEnergyNum()) + n;
    if (energy > kMaxEnergy) energy = kMaxEnergy;
    if (energy < INT32_MIN) energy = INT32_MIN;
    ReaderWriter::SaveIntegerToXML(kTotalEnergyNumKey, static_cast<int>(energy));
    ReaderWriter::Flush();
}

namespace {

void saveEnergyBeginTime(uint32_t seconds) {
    // Begin times from 2^31 on are stored as negative integers; CatchUpEnergy casts them back to
    // the same unsigned value.
    ReaderWriter::SaveIntegerToXML(kEnergyBeginTimeKey, static_cast<int>(seconds));
    ReaderWriter::Flush();
}

}  // namespace

void EnergyManager::SaveEnergyBeginTime() { saveEnergyBeginTime(nowSeconds32()); }

int EnergyManager::GetEnergyBeginTime() { return ReaderWriter::LoadIntegerFromXML(kEnergyBeginTimeKey, 0); }
void EnergyManager::SetRemainTime(int seconds) { m_nRemainingTime = seconds; }
int EnergyManager::GetRemainTime() { return m_nRemainingTime; }

// Turns the time since the stored begin into energy, one unit for each full period. True means
// that a refill is still running and the remaining time has been set; false means full energy,
// with the remaining time left as it was. If the period were 300 s, 700 s would give 2 units, move
// the begin on by 600 s and leave 200 s to wait.
bool EnergyManager::CatchUpEnergy() {
    if (GetEnergyNum() >= kMaxEnergy) return false;
    const uint32_t begin = static_cast<uint32_t>(GetEnergyBeginTime());
    // The unsigned difference is right across the wrap: from 4294967290 to 10 is 16 s. Read as
    // signed, a begin time ahead of the clock comes out negative.
    long long elapsed = static_cast<int32_t>(nowSeconds32() - begin);
    if (elapsed < 0) {
        // The clock went back: neither grant nor take energy for it, and start the
        // period now, or time away would not count until the clock caught up.
        engine::log("EnergyManager: refill start lies %lld s in the future, starting it now", -elapsed);
        SaveEnergyBeginTime();
        elapsed = 0;
    }
    const int units = static_cast<int>(elapsed / kEnergyRefillSeconds);
    if (units > 0) {
        AddEnergyNum(units);
        // Only the whole periods are used up: the part of the next one already run counts.
        saveEnergyBeginTime(begin + static_cast<uint32_t>(units) * kEnergyRefillSeconds);
    }
    // Asked again because the units just added may have filled the energy.
    if (GetEnergyNum() >= kMaxEnergy) return false;
    // The remainder is below one period, so the time set lies between 1 second and the whole
    // period, never 0.
    SetRemainTime(kEnergyRefillSeconds - static_cast<int>(elapsed % kEnergyRefillSeconds));
    return true;
}

// --- GuideDataManage --------------------------------------------------------------

bool GuideDataManage::m_bIsFirstNum25 = true;
bool GuideDataManage::m_bIsFirstTimeLeft10 = true;
int GuideDataManage::m_nTimeOfPlay = 0;

void GuideDataManage::DoInit() {
    m_bIsFirstNum25 = ReaderWriter::LoadBooleanFromXML(kIsFirstNum25Key, true);
    m_bIsFirstTimeLeft10 = ReaderWriter::LoadBooleanFromXML(kIsFirstTimeLeft10Key, true);
    m_nTimeOfPlay = ReaderWriter::LoadIntegerFromXML(kTimeOfPlayKey, 0);
    // The splash screen counts this start as the count plus one: a count at the top of
    // the range stays there rather than overflow.
    if (m_nTimeOfPlay == INT_MAX) {
        engine::log("GuideDataManage: start count %d saturated", m_nTimeOfPlay);
        // One below the top, so that adding one gives INT_MAX, which the next start brings down
        // again.
        m_nTimeOfPlay = INT_MAX - 1;
    }
}

bool GuideDataManage::GetIsFirstNum25() { return m_bIsFirstNum25; }

// Memory and store change together, so a later read in this run and the next load agree.
void GuideDataManage::SetIsFirstNum25(bool first) {
    m_bIsFirstNum25 = first;
    ReaderWriter::SaveBooleanToXML(kIsFirstNum25Key, first);
}

bool GuideDataManage::GetIsFirstTimeLeft10() { return m_bIsFirstTimeLeft10; }

void GuideDataManage::SetIsFirstTimeLeft10(bool first) {
    m_bIsFirstTimeLeft10 = first;
    ReaderWriter::SaveBooleanToXML(kIsFirstTimeLeft10Key, first);
}

int GuideDataManage::GetTimePlayGame() { return m_nTimeOfPlay; }

// Like the two flag setters, this does not flush: the new count is durable only after a Flush made
// elsewhere.
void GuideDataManage::SetTimePlayGame(int count) {
    m_nTimeOfPlay = count;
    ReaderWriter::SaveIntegerToXML(kTimeOfPlayKey, count);
}

}  // namespace datamanager
