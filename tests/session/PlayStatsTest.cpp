// The statistics counters: games and wins per mode, a level's best time, pairs and time on the board.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "session/PlayStats.h"

using platform::Storage;

namespace {

// A fresh memory store for each test makes the counts start from nothing, so the exact totals
// below hold in any order of tests.
class Stats : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        Storage::useMemoryStore();
    }
};

// Four games with three wins in normal mode. The best time goes from 200 to 150 and stays there
// after 180; the lost game's 0 seconds must not count as a record.
TEST_F(Stats, GamesWinsAndTheBestTimeOfALevel) {
    PlayStats::recordGame(Const::GAME_MODE_NORMAL, 3, false, 0);
    PlayStats::recordGame(Const::GAME_MODE_NORMAL, 3, true, 200);
    PlayStats::recordGame(Const::GAME_MODE_NORMAL, 3, true, 150);
    PlayStats::recordGame(Const::GAME_MODE_NORMAL, 3, true, 180);  // slower: the best stays
    PlayStats::recordGame(Const::GAME_MODE_HARD2, 3, true, 90);
    EXPECT_EQ(PlayStats::played(Const::GAME_MODE_NORMAL), 4);
    EXPECT_EQ(PlayStats::won(Const::GAME_MODE_NORMAL), 3);
    EXPECT_EQ(PlayStats::bestTime(Const::GAME_MODE_NORMAL, 3), 150);
    EXPECT_EQ(PlayStats::bestTime(Const::GAME_MODE_HARD2, 3), 90);  // modes apart
    // A level never won has no best time, which is not the same as a time of 0.
    EXPECT_FALSE(PlayStats::bestTime(Const::GAME_MODE_NORMAL, 4));
    EXPECT_EQ(PlayStats::played(Const::GAME_MODE_HARD1), 0);
}

TEST_F(Stats, TimeOnTheBoardAddsUpFramesIntoWholeSeconds) {
    // Each step is far below a second, so the fractions must carry over between calls. 0.02 has no
    // exact binary form and the sum may end just under 5, hence the range of 4 to 5.
    for (int i = 0; i < 250; ++i) PlayStats::addPlayTime(0.02f);  // 5 s of frames
    PlayStats::addPlayTime(-3);                                   // a bad step adds nothing
    PlayStats::addPlayTime(std::numeric_limits<float>::infinity());
    EXPECT_GE(PlayStats::playSeconds(), 4);
    EXPECT_LE(PlayStats::playSeconds(), 5);
    PlayStats::addPair();
    PlayStats::addPair();
    EXPECT_EQ(PlayStats::pairs(), 2);
}

// One more pair on top of the largest int must leave it there, since going past it would overflow.
TEST_F(Stats, CountersSaturateInsteadOfWrapping) {
    Storage::setInt(PlayStats::key_pairs, std::numeric_limits<int>::max());
    PlayStats::addPair();
    EXPECT_EQ(PlayStats::pairs(), std::numeric_limits<int>::max());
    Storage::setInt(PlayStats::playedKey(0), -5);  // a damaged value reads as none
    EXPECT_EQ(PlayStats::played(0), 0);
}

TEST_F(Stats, DurationTexts) {
    // Units that do not fit are dropped: 754 s is 12 min and 34 s, shown as 12 min. Above an hour
    // the minutes take two digits, so 7530 s reads 2 h 05 min.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 s"}, {45, "45 s"}, {60, "1 min"}, {754, "12 min"}, {3600, "1 h 00 min"}, {7530, "2 h 05 min"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PlayStats::durationText(seconds), text) << seconds;
}

}  // namespace
