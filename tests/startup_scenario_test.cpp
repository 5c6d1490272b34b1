// Starts of the whole game on one data folder, as a player's phone sees them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "scenario_runner.h"
#include "test_env.h"

using testing_support::runScenarioScript;
using testing_support::TestEnv;

namespace {

// Runs the whole game from short scripts, several times on the same data folder, and compares the
// snapshots that each dump command returns. What one run leaves in store.db is all that the next
// one knows. Between two runs this helper changes that file directly through SQLite, going round
// the game's own code, so a check number stored beside a value stays as it was.
void editStore(const std::string& dataDir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir + "/store.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST(Startup, EachStartIsCountedAndTheGeneratedNameIsKept) {
    TestEnv env;
    auto first = runScenarioScript("frames 2\ndump\n", env.dataDir());
    auto second = runScenarioScript("frames 2\ndump\n", env.dataDir());
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(second.status, 0) << second.errors;
    const auto& a = first.snapshots.at(0)["store"];
    const auto& b = second.snapshots.at(0)["store"];
    EXPECT_EQ(a["kTimeOfPlay"], 1);
    EXPECT_EQ(b["kTimeOfPlay"], 2);
    // Checked first because get on a value of another type would throw instead of failing the
    // test.
    ASSERT_TRUE(a["kUserNameKey"].is_string());
    EXPECT_EQ(a["kUserNameKey"].get<std::string>().size(), 6u);
    EXPECT_EQ(a["kUserNameKey"], b["kUserNameKey"]);
    // The counterpart of the next test: data that nobody edited lets the game run on.
    EXPECT_EQ(second.snapshots.at(0)["ended"], false);
}

TEST(Startup, EditedSaveDataIsCaughtAtTheNextStart) {
    // Each edit is paired with the log line of the check that must notice it, so a stop for
    // another reason does not pass.
    const std::pair<const char*, const char*> edits[] = {
        {"INSERT OR REPLACE INTO store VALUES ('kCoinName', 'int', 99999)", "__In DataManager::Check not pass"},
        {"INSERT OR REPLACE INTO store VALUES ('kChapter_2', 'text', '1_19_0')",
         "__In WitchManager::CheckWitchData check witch 2 error"},
    };
    for (const auto& [sql, message] : edits) {
        TestEnv env;
        // A first start writes the coin balance and its check number.
        auto first = runScenarioScript("frames 2\npay-ok\nadd-coins\nframes 1\ndump\n", env.dataDir());
        ASSERT_EQ(first.status, 0) << first.errors;
        editStore(env.dataDir(), sql);
        auto second = runScenarioScript("frames 5\ndump\n", env.dataDir());
        // A caught edit still ends the process normally; only the log and the ended flag tell of
        // it.
        EXPECT_EQ(second.status, 0);
        EXPECT_NE(second.errors.find(message), std::string::npos) << second.errors;
        ASSERT_EQ(second.snapshots.size(), 1u) << "the director ends at the first frame";
        EXPECT_EQ(second.snapshots[0]["ended"], true);
    }
}
