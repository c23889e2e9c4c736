/*
 * Checks when saved values reach the disk, by writing through the game's own store and reading the
 * same file through a separate connection. One test makes deferred writes, finds them absent from
 * the file but visible to the game, then calls persist() and finds them all. The other runs a
 * table of writers that must commit without that call. Both rely on the fixture giving them a new,
 * empty file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/Clock.h"
#include "platform/SqliteStore.h"
#include "platform/Storage.h"
#include "session/Save.h"

namespace fs = std::filesystem;
using platform::SqliteStore;
using platform::Storage;

namespace {

// The game's store is a file; `disk()` opens a second connection to the same file, which sees
// only what has been committed.
class SavePersistTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep the directories of parallel runs apart.
        dir_ =
            fs::temp_directory_path() / ("twinlink-save-" + std::to_string(::getpid()) + "-" + info->name());
        // A crashed run with the same id could leave an old save.db, whose keys would break the
        // checks for absent ones.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "save.db").string();
        Storage::openFile(path_);
    }
    void TearDown() override {
        // The game's store is switched away from the file before the directory holding it is
        // deleted.
        Storage::useMemoryStore();
        platform::Clock::setFixedNow(std::nullopt);
        fs::remove_all(dir_);
    }
    SqliteStore disk() { return SqliteStore(path_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(SavePersistTest, DeferredWritesReachTheDiskOnlyWithTheNextPersist) {
    // The purchase is stamped with the current time, and the last check compares that stamp with
    // localNow(). A running clock could tick in between.
    platform::Clock::setFixedNow(1717243200);
    Save::turnSound(false);
    Save::usePack(2);
    Save::countLevelPass();
    Save::buyRemoveAdsPack(801, 7);
    {
        // The inner block ends this connection before persist() writes to the same file.
        SqliteStore before(path_);
        EXPECT_FALSE(before.hasKey("sound"));
        EXPECT_FALSE(before.hasKey("pack_use"));
        EXPECT_FALSE(before.hasKey("number_level_pass"));
        EXPECT_FALSE(before.hasKey("remove_ads_pack_id"));
        EXPECT_FALSE(before.hasKey("time_buy_remove_ads"));
        EXPECT_FALSE(before.hasKey("time_remove_ads"));
    }
    // The game reads its own pending writes meanwhile.
    EXPECT_FALSE(Save::getSound());
    EXPECT_EQ(Save::getUsedPack(), 2);

    ASSERT_TRUE(Save::persist());
    SqliteStore after(path_);
    // The default of -1 differs from every expected number, so a key that never arrived cannot
    // pass as a stored 0.
    EXPECT_EQ(after.getInt("sound", -1), 0);
    EXPECT_EQ(after.getInt("pack_use", -1), 2);
    EXPECT_EQ(after.getInt("number_level_pass", -1), 1);
    EXPECT_EQ(after.getInt("remove_ads_pack_id", -1), 801);
    EXPECT_EQ(after.getInt("time_remove_ads", -1), 7);
    EXPECT_EQ(after.getString("time_buy_remove_ads", ""), platform::Clock::localNow().toString());
}

TEST_F(SavePersistTest, OtherWritersPersistAtOnce) {
    // Each key is one its writer should create. The database starts empty, so finding the key
    // proves that this call committed it.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"player_coin", [] { Save::setPlayerCoin(12); }},
        {"best_score4", [] { Save::saveScore(300, 2, 4); }},
        {"current_level", [] { Save::saveLevel(3); }},
        {"map_data_event", [] { Save::saveMapDataEvent("{}"); }},
        {"pack_info101", [] { Save::savePackInfo(101); }},
        {"tutorial_change_ui", [] { Save::saveTutorialChangeUI(1); }},
        {"log_level_data", [] { Save::logLevel(0, 1, 1, 1, 1, 10); }},
    };
    for (const auto& [key, write] : writers) {
        write();
        // A new connection is opened for each check, so it reads the file as it stands right after
        // the write.
        EXPECT_TRUE(disk().hasKey(key)) << key;
    }
}

}  // namespace
