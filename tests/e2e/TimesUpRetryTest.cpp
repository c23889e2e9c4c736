// When the level's time runs out: the "Time's up" banner comes at once and the offer to keep
// playing after it; the timer bar shows the seconds left. Giving up shows the game over panel,
// whose Retry starts a new game of the same level and spends one energy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HeadlessRun.h"

TEST(TimesUp, TheBannerComesFirstThenTheOfferAndRetryStartsTheSameLevelForOneEnergy) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Hard 2 level 35 lasts 205 s.
    const std::string script = "wait 1\n"
                               "dump " + dir.file("start.json") + "\n"
                               "wait 204.1\n"  // just after the time runs out
                               "dump " + dir.file("timeout.json") + "\n"
                               "wait 2\n"
                               "dump " + dir.file("offer.json") + "\n"
                               "tap GiveUpButton\n"
                               "wait 0.5\n"
                               "dump " + dir.file("fail.json") + "\n"
                               "tap RetryButton\n"
                               "wait 1\n"
                               "dump " + dir.file("retry.json") + "\n"
                               "quit\n";
    const RunResult r = runScript(dir, "run.txt", script,
                                  "--dt 0.25 --seed 2 --width 640 --height 360 --scene GamePlay --mode 2 --level 35");
    ASSERT_EQ(r.exitCode, 0) << lastBytes(r.output, 3000);
    const auto start = readJson(dir.file("start.json"));
    const auto timeout = readJson(dir.file("timeout.json"));
    const auto offer = readJson(dir.file("offer.json"));
    const auto fail = readJson(dir.file("fail.json"));
    const auto retry = readJson(dir.file("retry.json"));
    ASSERT_TRUE(start.is_object() && timeout.is_object() && offer.is_object() && fail.is_object() &&
                retry.is_object());

    EXPECT_EQ(start["timeText"], "3:24");  // 204 s left, in minutes and seconds
    // The moment the time runs out: the banner, no offer yet.
    EXPECT_TRUE(timeout["isGameOver"].get<bool>());
    EXPECT_TRUE(timeout["timesUpShown"].get<bool>());
    EXPECT_EQ(timeout["timeText"], "0:00");
    EXPECT_NE(timeout["backKeyTarget"], "RecoverLife");
    // Then the offer, with the banner gone.
    EXPECT_EQ(offer["backKeyTarget"], "RecoverLife");
    EXPECT_FALSE(offer["timesUpShown"].get<bool>());

    EXPECT_EQ(fail["mapState"], 4);  // the result state: the game over panel
    const int energy = fail["energy"].get<int>();
    EXPECT_EQ(retry["mapState"], 1);  // playing again
    EXPECT_EQ(retry["mode"], 2);
    EXPECT_EQ(retry["level"], 35);
    EXPECT_EQ(retry["score"], 0);
    EXPECT_EQ(retry["energy"], energy - 1);
    EXPECT_GT(retry["timeRemain"].get<double>(), 200.0);
    EXPECT_FALSE(retry["isGameOver"].get<bool>());
}
