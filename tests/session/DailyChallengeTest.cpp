// The daily challenge's rules: the board of a date, the streak, the reward table and the clock-back
// rule that pays a day at most once.
#include <gtest/gtest.h>

#include <set>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/DailyChallenge.h"
#include "session/Save.h"

using platform::Storage;
using D = DailyChallenge;

namespace {

class Daily : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        Storage::useMemoryStore();
        Save::setPlayerCoin(100);
    }
    void TearDown() override { platform::Clock::setFixedNow(std::nullopt); }
    const D::Day dec24 = D::dayOf(2026, 12, 24);
};

TEST_F(Daily, CalendarDaysAndTheirTexts) {
    EXPECT_EQ(D::dayOf(1970, 1, 1), 0);
    EXPECT_EQ(D::dayOf(2000, 3, 1) - D::dayOf(2000, 2, 28), 2);  // a leap day between
    EXPECT_EQ(D::dayOf(2027, 1, 1) - D::dayOf(2026, 12, 31), 1);
    EXPECT_EQ(D::dateText(dec24), "2026-12-24");
    EXPECT_EQ(D::dateText(D::dayOf(2028, 2, 29)), "2028-02-29");
    platform::Clock::setFixedNow(platform::DateTime{2026, 12, 24, 12, 0, 0}.unixSeconds());
    const platform::DateTime local = platform::Clock::localNow();
    EXPECT_EQ(D::today(), D::dayOf(local.year, local.month, local.day));
}

TEST_F(Daily, TheBoardOfADateIsStableAndDatesDiffer) {
    // Pinned values: every player, build and machine deals the same board on a date.
    EXPECT_EQ(D::seedFor(dec24), D::seedFor(D::dayOf(2026, 12, 24)));
    EXPECT_EQ(D::seedFor(D::dayOf(1970, 1, 1)), 0x54be32e0u);
    std::set<uint32_t> seeds;
    std::set<int32_t> levels;
    int32_t previous = 0;
    for (D::Day d = dec24; d < dec24 + 365; ++d) {
        seeds.insert(D::seedFor(d));
        const int32_t level = D::levelFor(d);
        EXPECT_GE(level, D::kFirstLevel);
        EXPECT_LE(level, D::kLastLevel);
        EXPECT_NE(level, previous) << D::dateText(d);
        previous = level;
        levels.insert(level);
    }
    EXPECT_EQ(seeds.size(), 365u);
    EXPECT_EQ(levels.size(), static_cast<size_t>(D::kLastLevel - D::kFirstLevel + 1));
}

TEST_F(Daily, RewardsGrowWithStarsAndStreak) {
    EXPECT_EQ(D::rewardCoins(0, 5), 0);
    for (int32_t streak = 1; streak < 10; ++streak) {
        EXPECT_LT(D::rewardCoins(1, streak), D::rewardCoins(2, streak));
        EXPECT_LT(D::rewardCoins(2, streak), D::rewardCoins(3, streak));
        EXPECT_LE(D::rewardCoins(3, streak), D::rewardCoins(3, streak + 1));
    }
    EXPECT_LT(D::rewardCoins(3, 1), D::rewardCoins(3, 7));
}

TEST_F(Daily, StreakCountsDaysPlayedInARow) {
    struct Step {
        D::Day day;
        bool won;
        int32_t streakAfter;
    };
    const Step steps[] = {
        {dec24, false, 1},      // a lost game counts as played
        {dec24, true, 1},       // the same day again
        {dec24 + 1, true, 2},   // the next day
        {dec24 + 2, false, 3},  //
        {dec24 + 5, true, 1},   // two days missed: a new streak
    };
    for (const Step& s : steps) {
        EXPECT_EQ(D::finish(s.day, s.won, 200, 2).streak, s.streakAfter) << D::dateText(s.day);
        EXPECT_EQ(D::streakOn(s.day), s.streakAfter);
    }
    EXPECT_EQ(D::bestStreak(), 3);
    EXPECT_EQ(D::streakOn(dec24 + 6), 1);  // yesterday played: still standing
    EXPECT_EQ(D::streakOn(dec24 + 7), 0);  // broken
}

TEST_F(Daily, ADayPaysOnceAndAClockSetBackPaysNothing) {
    const D::Outcome first = D::finish(dec24, true, 150, 3);
    EXPECT_EQ(first.coins, D::rewardCoins(3, 1));
    EXPECT_EQ(Save::getPlayerCoin(), 100 + first.coins);
    EXPECT_EQ(D::finish(dec24, true, 120, 3).coins, 0);  // replaying the day
    // The clock set back to the day before: the game plays and keeps records, but pays nothing,
    // and the streak is not changed by it.
    const D::Outcome back = D::finish(dec24 - 1, true, 100, 3);
    EXPECT_EQ(back.coins, 0);
    EXPECT_EQ(back.streak, 1);
    EXPECT_EQ(Save::getPlayerCoin(), 100 + first.coins);
    // The next real day pays again, with the streak.
    EXPECT_EQ(D::finish(dec24 + 1, true, 100, 1).coins, D::rewardCoins(1, 2));
    // A lost game pays nothing.
    EXPECT_EQ(D::finish(dec24 + 2, false, 0, 0).coins, 0);
}

TEST_F(Daily, RecordsKeepTheBestTimeAndStarsOfEachDay) {
    EXPECT_FALSE(D::recordOf(dec24));
    D::finish(dec24, true, 210, 2);
    EXPECT_TRUE(D::finish(dec24, true, 180, 1).newBest);
    EXPECT_FALSE(D::finish(dec24, true, 190, 3).newBest);
    D::finish(dec24, false, 0, 0);
    const auto r = D::recordOf(dec24);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->bestSeconds, 180);
    EXPECT_EQ(r->stars, 3);
    EXPECT_EQ(r->plays, 4);
    // Old days are dropped so the record stays small.
    for (D::Day d = dec24 + 1; d <= dec24 + D::kRecordsKept; ++d) D::finish(d, false, 0, 0);
    EXPECT_FALSE(D::recordOf(dec24));
    EXPECT_TRUE(D::recordOf(dec24 + 1));
}

TEST_F(Daily, UnreadableStoredRecordsStartAnewWithoutLosingCoins) {
    Storage::setString(D::key_records, "{not json");
    EXPECT_FALSE(D::recordOf(dec24));
    EXPECT_GT(D::finish(dec24, true, 100, 2).coins, 0);
    EXPECT_TRUE(D::recordOf(dec24));
}

}  // namespace
