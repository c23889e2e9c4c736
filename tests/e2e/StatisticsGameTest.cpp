// Statistics through the whole game: a won level counts a game, a win, its pairs, its best time
// and the time on the board.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/PlayStats.h"

namespace {

using platform::Storage;

TEST(StatisticsGame, AWonLevelCountsItsGamePairsBestTimeAndPlayTime) {
    ScratchDir dir;
    std::string script = "wait_frames 3\n";
    for (int i = 0; i < 70; ++i) script += "tap PairCell1\nwait_frames 1\ntap PairCell2\nwait 0.6\n";
    script += "wait 1\ndump " + dir.file("won.json") + "\nquit\n";
    const RunResult r =
        runScript(dir, "win.txt", script,
                  "--dt 0.1 --seed 3 --width 320 --height 180 --scene GamePlay --mode 0 --level 1");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const nlohmann::json won = readJson(dir.file("won.json"));
    ASSERT_EQ(won["tiles"], 0) << "the level was not won";

    platform::Log::setEcho(false);
    Storage::openFile(dir.file("data") + "/save.db");
    EXPECT_EQ(PlayStats::played(0), 1);
    EXPECT_EQ(PlayStats::won(0), 1);
    EXPECT_EQ(PlayStats::pairs(), 64);  // a full board of 8 x 16 cells
    const auto best = PlayStats::bestTime(0, 1);
    ASSERT_TRUE(best);
    EXPECT_GT(*best, 0);
    EXPECT_GE(PlayStats::playSeconds(), *best - 1);
    Storage::close();
}

}  // namespace
