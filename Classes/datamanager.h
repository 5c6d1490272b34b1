#pragma once
// The player's economy and flags: coins, props, energy, sign-in days, the player
// name and the one-time hint flags. Loaded once at start-up by DoInit(); every
// change is written through to the store.
#include <string>
#include <utility>

#include "Rules/Props.h"

namespace datamanager {

// Stored keys.
extern const std::string kCoinNameKey;            // "kCoinName"
extern const std::string kCheckNumKey;            // "kDMTotalKey"
extern const std::string kIsFirstKey;             // "kIsFirstKey"
extern const std::string kSignInKey;              // "kSignInKey"
extern const std::string kUserNameKey;            // "kUserNameKey"
extern const std::string kProBombNumKey;          // "kProBombNumKey"
extern const std::string kProAddtimeNumKey;       // "kProAddtimeNumKey"
extern const std::string kProResetNumKey;         // "kProResetNumKey"
extern const std::string kTotalEnergyNumKey;      // "TotalEnergyNum"
extern const std::string kEnergyBeginTimeKey;     // "EnergyBeginTimeName"
extern const std::string kIsFirstNum25Key;        // "kIsFirstNum25"
extern const std::string kIsFirstTimeLeft10Key;   // "kIsFirstTimeLeft10"
extern const std::string kTimeOfPlayKey;          // "kTimeOfPlay"

// The shadow of every protected value sits this far from the value. Stored data of
// earlier builds depend on it: never change it.
constexpr int kShadowOffset = 17;
// Check number = coins * multiplier + first-start flag + addend. Same rule as above.
constexpr int kCheckNumMultiplier = 7;
constexpr int kCheckNumAddend = 31;

constexpr int kMaxEnergy = 7;
constexpr int kEnergyRefillSeconds = 600;
constexpr int kPropKinds = rules::Props::kCount;  // 0 bomb, 1 add time, 2 reset
constexpr int kSignRecords = 5;

// Loads every slice, then runs the start-up check (which ends the director on a
// mismatch).
void DoInit();
int get_check_num();

class DataChecker {
public:
    static std::pair<int, int> MakePair(int value);
    // Restores the value from the shadow when they disagree; false then.
    static bool CheckPair(std::pair<int, int>& pair);
    // Moves both members; the value stops at the ends of the int range instead of
    // wrapping (and logs), the shadow follows it.
    static void AddToPair(std::pair<int, int>& pair, long long amount);
};

class CoinManager {
public:
    static std::pair<int, int> coin_num_;  // value, shadow
    static const std::string kDiamondChangeName_;  // posted after every coin change

    static void DoInit();
    static int GetCurCoinNumber();
    static void AddCoin(int n);
    static void SubCoin(int n);
    static void SaveCurCoinNumber();
};

class FirstGameManager {
public:
    static bool is_first_start_;

    static void DoInit();
    static bool IsFirstStart();
    static void SetIsFirstStart(bool first);
    static void HasPresentDiamond();
};

class SignManager {
public:
    static int sign_index_;
    static bool is_first_time_today_;

    static void DoInit();
    // True at most once per run.
    static bool IsFirstTimeToday();
    // Length (1 to 5) of the run of consecutive days ending with record 4.
    static int GetSignNum(int (*records)[2]);
};

class UserManager {
public:
    static std::string user_name_;

    static void DoInit();
    static std::string GetTheUserName();
};

class ProNumManager {
public:
    static int ProNum[kPropKinds];

    static void DoInit();
    static int GetProNum(int index);
    static void SetProNum(int index, int count);  // writes, does not flush
};

class EnergyManager {
public:
    static int m_nRemainingTime;  // seconds to the next unit, shown by the maps

    static void DoInit();
    static int GetEnergyNum();
    static void AddEnergyNum(int n);  // capped at kMaxEnergy, no lower bound
    static void SaveEnergyBeginTime();
    static int GetEnergyBeginTime();
    static void SetRemainTime(int seconds);
    static int GetRemainTime();

    // The maps' refill on entry: with 6 or fewer units, adds one unit per full refill
    // period since the stored begin time (moving the begin time on by those periods,
    // so the part-period run so far is kept) and, when still short, sets the remaining
    // time. Returns whether the countdown should run. A begin time in the future counts
    // as no time passed and is stored as now. Begin times are 32-bit and compared
    // modulo 2^32, so the refill goes on past 2038.
    static bool CatchUpEnergy();
};

class GuideDataManage {
public:
    static bool m_bIsFirstNum25;
    static bool m_bIsFirstTimeLeft10;
    static int m_nTimeOfPlay;

    static void DoInit();
    static bool GetIsFirstNum25();
    static void SetIsFirstNum25(bool first);
    static bool GetIsFirstTimeLeft10();
    static void SetIsFirstTimeLeft10(bool first);
    static int GetTimePlayGame();
    static void SetTimePlayGame(int count);
};

}  // namespace datamanager
