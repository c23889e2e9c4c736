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
#include "common/Texts.h"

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

TEST_F(Daily, ADayPaysOnceAndAClockSetBackPaysNoDayTwice) {
    const D::Outcome first = D::finish(dec24, true, 150, 3);
    EXPECT_EQ(first.coins, D::rewardCoins(3, 1));
    EXPECT_EQ(Save::getPlayerCoin(), 100 + first.coins);
    EXPECT_EQ(D::finish(dec24, true, 120, 3).coins, 0);  // replaying the day
    // The clock set back to the day before, which was never played: that day pays once, and the
    // day after it (ahead of this clock) is no part of its streak.
    const D::Outcome back = D::finish(dec24 - 1, true, 100, 3);
    EXPECT_EQ(back.coins, D::rewardCoins(3, 1));
    EXPECT_EQ(back.streak, 1);
    EXPECT_EQ(D::finish(dec24 - 1, true, 90, 3).coins, 0);
    EXPECT_EQ(Save::getPlayerCoin(), 100 + first.coins + back.coins);
    // The clock right again: the paid day stays paid; the next real day pays, with the streak.
    EXPECT_EQ(D::finish(dec24, true, 100, 3).coins, 0);
    EXPECT_EQ(D::finish(dec24 + 1, true, 100, 1).coins, D::rewardCoins(1, 3));
    // A lost game pays nothing.
    EXPECT_EQ(D::finish(dec24 + 2, false, 0, 0).coins, 0);
}

TEST_F(Daily, AClockSetForwardThenCorrectedBlocksNoRealDay) {
    struct Step {
        D::Day day;  // the device's day
        int32_t coins;
        int32_t streak;
    };
    const Step steps[] = {
        {dec24, D::rewardCoins(2, 1), 1},
        {dec24 + 3, D::rewardCoins(2, 1), 1},  // the clock three days ahead
        {dec24 + 1, D::rewardCoins(2, 2), 2},  // corrected: the real days pay, the streak goes on
        {dec24 + 2, D::rewardCoins(2, 3), 3},  // the day paid ahead is after today: not counted
        {dec24 + 3, 0, 4},                     // that day stays paid; it joins the streak
        {dec24 + 4, D::rewardCoins(2, 5), 5},
    };
    int32_t coins = Save::getPlayerCoin();
    for (const Step& s : steps) {
        SCOPED_TRACE(D::dateText(s.day));
        const D::Outcome out = D::finish(s.day, true, 200, 2);
        EXPECT_EQ(out.coins, s.coins);
        EXPECT_EQ(out.streak, s.streak);
        EXPECT_EQ(D::streakOn(s.day), s.streak);
        coins += s.coins;
        EXPECT_EQ(Save::getPlayerCoin(), coins);
    }
    EXPECT_EQ(D::bestStreak(), 5);
}

TEST_F(Daily, PaidDaysAreKeptForAtLeastFourHundredDays) {
    // 450 days apart by a gap: more than the set keeps.
    constexpr int kDays = 450;
    const D::Day first = D::dayOf(2025, 1, 1);
    for (int i = 0; i < kDays; ++i) ASSERT_GT(D::finish(first + 2 * i, true, 100, 3).coins, 0) << i;
    const D::Day last = first + 2 * (kDays - 1);
    for (int i = 0; i < 400; ++i) EXPECT_EQ(D::finish(last - 2 * i, true, 100, 3).coins, 0) << i;
    // A day older than what is kept may have been paid: it pays nothing.
    EXPECT_EQ(D::finish(first, true, 100, 3).coins, 0);
    EXPECT_EQ(D::finish(first + 1, true, 100, 3).coins, 0);
    // A day between the kept ones that was never played pays.
    EXPECT_GT(D::finish(last - 1, true, 100, 3).coins, 0);
}

TEST_F(Daily, AnOlderStoresLastPlayedAndPaidDaysCarryOver) {
    // What the older store knew: days dec22 and dec23 played and won, then the clock three days
    // ahead (dec26) paid and, under the older rule, blocked dec24 and dec25 and broke the streak.
    Storage::setInt(D::key_last_played, static_cast<int>(dec24 + 2 + 1));
    Storage::setInt(D::key_streak, 1);
    Storage::setInt(D::key_best_streak, 2);
    Storage::setInt(D::key_last_paid, static_cast<int>(dec24 + 2 + 1));
    Storage::setString(D::key_records,
                       R"({"2026-12-22": {"plays": 1, "stars": 2, "best_time": 150},
                           "2026-12-23": {"plays": 2, "stars": 3, "best_time": 120},
                           "2026-12-26": {"plays": 1, "stars": 1, "best_time": 200}})");
    EXPECT_EQ(D::streakOn(dec24 + 2), 1);
    EXPECT_EQ(D::streakOn(dec24), 2);  // dec22 and dec23, standing on the next day
    // The real dec24: it pays, and the streak counts the days played before it.
    const D::Outcome out = D::finish(dec24, true, 100, 3);
    EXPECT_EQ(out.coins, D::rewardCoins(3, 3));
    EXPECT_EQ(out.streak, 3);
    EXPECT_EQ(D::bestStreak(), 3);
    for (const std::string& older : {D::key_last_played, D::key_streak, D::key_last_paid})
        EXPECT_FALSE(Storage::hasKey(older)) << older;
    // The days the older store paid stay paid; days before what it knew pay nothing.
    for (const D::Day paid : {dec24 - 2, dec24 - 1, dec24 + 2})
        EXPECT_EQ(D::finish(paid, true, 100, 3).coins, 0) << D::dateText(paid);
    EXPECT_EQ(D::finish(dec24 - 10, true, 100, 3).coins, 0);
    const D::Outcome next = D::finish(dec24 + 1, true, 100, 3);
    EXPECT_EQ(next.streak, 4);  // dec22 to dec25; dec26, ahead of this day, does not count yet
    EXPECT_EQ(next.coins, D::rewardCoins(3, 4));
}

TEST_F(Daily, UnreadableStoredDaysAreRebuiltFromTheRecordsAndPayNoDayTwice) {
    D::finish(dec24, true, 100, 2);
    for (const std::string& key : {D::key_played_days, D::key_paid_days}) Storage::setString(key, "[1, 2");
    EXPECT_EQ(D::finish(dec24, true, 100, 2).coins, 0);
    EXPECT_EQ(D::finish(dec24 + 1, true, 100, 2).coins, D::rewardCoins(2, 2));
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

TEST_F(Daily, TheShareLineCarriesTheDayStarsTimePairsAndStreakInThePlayersLanguage) {
    struct Case {
        std::string language;
        D::Result result;
        std::string line;
    };
    const D::Day dec31 = D::dayOf(2026, 12, 31);
    const Case cases[] = {
        {"en", {dec31, 3, 102, 64, 5}, "Twinlink daily 2026-12-31 \u2605\u2605\u2605 1:42 \u00b7 64 pairs \u00b7 streak 5"},
        {"en", {dec31, 1, 59, 3, 1}, "Twinlink daily 2026-12-31 \u2605\u2606\u2606 0:59 \u00b7 3 pairs \u00b7 streak 1"},
        {"en", {dec24, 0, 3605, 0, 0}, "Twinlink daily 2026-12-24 \u2606\u2606\u2606 60:05 \u00b7 0 pairs \u00b7 streak 0"},
        {"vi", {dec31, 2, 600, 64, 12},
         "Twinlink th\u1eed th\u00e1ch ng\u00e0y 2026-12-31 \u2605\u2605\u2606 10:00 \u00b7 64 c\u1eb7p \u00b7 chu\u1ed7i 12 ng\u00e0y"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Texts::setLanguage(c.language));
        EXPECT_EQ(D::shareText(c.result), c.line) << c.language;
    }
    // Out-of-range values never make a line longer or negative.
    ASSERT_TRUE(Texts::setLanguage("en"));
    EXPECT_EQ(D::shareText({dec31, 7, -4, -1, -2}),
              "Twinlink daily 2026-12-31 \u2605\u2605\u2605 0:00 \u00b7 0 pairs \u00b7 streak 0");
}

TEST_F(Daily, UnreadableStoredRecordsStartAnewWithoutLosingCoins) {
    Storage::setString(D::key_records, "{not json");
    EXPECT_FALSE(D::recordOf(dec24));
    EXPECT_GT(D::finish(dec24, true, 100, 2).coins, 0);
    EXPECT_TRUE(D::recordOf(dec24));
}

}  // namespace
