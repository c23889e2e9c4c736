// Two games on one data folder: the second says that the game already runs with this folder and
// ends, without opening the store, so nothing it shows can write it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "HeadlessRun.h"
#include "platform/DataFolderLock.h"
#include "platform/ScratchDir.h"
#include "platform/SqliteStore.h"

using platform::DataFolderLock;

namespace {

TEST(SecondGame, ASecondGameOnTheSameDataFolderSaysSoInThePlayersLanguageAndEndsWithoutTouchingTheStore) {
    ScratchDir dir;
    const std::string data = dir.file("data");
    std::filesystem::create_directories(data);
    {
        platform::SqliteStore store(data + "/save.db");
        store.setInt("player_coin", 77);
        ASSERT_TRUE(store.persist());
    }
    const std::string before = ScratchDir::read(data + "/save.db");
    // This test holds the folder, as the game that runs with it does.
    ASSERT_EQ(DataFolderLock::acquire(data), DataFolderLock::Result::acquired);
    const std::pair<std::string, std::string> languages[] = {
        {"en_US", "Twinlink is already running with this data folder. Close it first"},
        {"vi_VN", "Twinlink đang chạy với thư mục dữ liệu này. Hãy đóng nó trước"},
    };
    for (const auto& [locale, text] : languages) {
        const RunResult r = runShell("SDL_PREFERRED_LOCALES=" + locale + " '" + TWINLINK_BINARY +
                                     "' --headless --frames 30 --data-dir '" + data + "'");
        EXPECT_EQ(r.exitCode, 3) << r.output;
        EXPECT_NE(r.output.find(text), std::string::npos) << locale << "\n" << r.output;
        EXPECT_NE(r.output.find("another Twinlink is running with the data folder"), std::string::npos)
            << r.output;
    }
    EXPECT_EQ(ScratchDir::read(data + "/save.db"), before);
    EXPECT_FALSE(std::filesystem::exists(data + "/save.db-wal"));
    DataFolderLock::release();

    // Once the folder is free, a game plays with it and holds it in turn.
    const RunResult r = runGame("--headless --frames 3 --data-dir '" + data + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("another Twinlink is running"), std::string::npos) << r.output;
}

}  // namespace
