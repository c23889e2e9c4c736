/*
 * Exercises the persistent player state behind Save: first-run defaults, the coin balance, best
 * scores and stars, continue flags, the remove-ads window and the JSON logs. Save's static
 * functions share one key-value store, which the fixture switches to memory before each test, so a
 * value written in one test is not meant to reach another. Several tests go round Save and use
 * Storage directly, which fixes the key names and the stored form as well as what the getters
 * return. The window tests fix the clock before the purchase and then move it by hand, and
 * teardown releases it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Clock.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/Save.h"

using platform::Storage;

namespace {

// In seconds, like kStart, so the two can be added to give a clock time.
constexpr int64_t kDay = 86400;
// 2024-06-01 12:00:00, away from any daylight-saving change for the spans used below.
constexpr int64_t kStart = 1717243200;

class SaveTest : public ::testing::Test {
  protected:
    // Has to run before the first Save call of a test, since the defaults below hold only for a
    // store without keys.
    void SetUp() override { Storage::useMemoryStore(); }
    // A fixed time is process-wide state; left in place it would also stop the clock for the tests
    // that run afterwards.
    void TearDown() override { platform::Clock::setFixedNow(std::nullopt); }
};

TEST_F(SaveTest, FirstRunDefaults) {
    EXPECT_EQ(Save::getCurrentLevel(), 1);
    EXPECT_EQ(Save::getCurrentScore(), 0);
    EXPECT_EQ(Save::getGameMode(), Const::GAME_MODE_NORMAL);
    EXPECT_EQ(Save::getCurrentLevelEvent(), 1);
    EXPECT_EQ(Save::getCurrentScoreEvent(), 0);
    EXPECT_FALSE(Save::canContinue());
    EXPECT_FALSE(Save::canContinueEvent());
    EXPECT_FALSE(Save::canContinueMap());
    EXPECT_TRUE(Save::getSound());
    EXPECT_EQ(Save::getUsedPack(), 100);
    EXPECT_EQ(Save::getRateStatus(), Const::STATUS_RATE_REMIND);
    EXPECT_FALSE(Save::canShowRate());
    EXPECT_TRUE(Save::canShowAds());
    EXPECT_EQ(Save::getTimeRemoveAdsRemain(), 0);
    EXPECT_EQ(Save::getPlayerCoin(), 0);
    // With nothing stored, the downloaded count falls back to the number of levels in GameConfig.
    EXPECT_EQ(Save::getDownloadedLevel(), GameConfig::num_level);
    // The second argument is the answer for a level without a stored best, so 42 comes straight
    // back.
    EXPECT_EQ(Save::GetBestScore(3, 42), 42);
    // The two readers differ on a missing key: this one answers with the text of an empty JSON
    // array, the cached one with empty text.
    EXPECT_EQ(Save::getString("anything"), "[]");
    EXPECT_EQ(Save::getStringFromCache("anything"), "");
    EXPECT_TRUE(Save::getLog(Save::key_log_level_data).empty());
}

TEST_F(SaveTest, CoinBalanceIsNeverStoredBelowZero) {
    struct Case {
        int start, add, expected;
    };
    // The last two cases sit at the limits of int: 5 + INT_MAX has to stop at INT_MAX instead of
    // wrapping round to a negative balance, and 0 + INT_MIN has to end at 0.
    const Case cases[] = {{3, -10, 0}, {3, -3, 0}, {3, 4, 7}, {5, INT_MAX, INT_MAX}, {0, INT_MIN, 0}};
    for (const auto& c : cases) {
        Save::setPlayerCoin(c.start);
        Save::addPlayerCoin(c.add);
        EXPECT_EQ(Save::getPlayerCoin(), c.expected) << c.start << " + " << c.add;
    }
    Save::setPlayerCoin(-7);
    // Reads the raw key with -1 as fallback, so 0 proves that the clamped value was written: a
    // missing key would give -1 and an unclamped one -7.
    EXPECT_EQ(Storage::getInt("player_coin", -1), 0);
}

TEST_F(SaveTest, SaveScoreKeepsBestScoreAndStarsIndependently) {
    // The arguments are score, stars, level. Each save also adds one to the level's play count,
    // whether or not it improves anything.
    Save::saveScore(800, 1, 4);
    Save::saveScore(500, 2, 4);  // more stars, fewer points
    EXPECT_EQ(Storage::getInt("best_score4"), 800);
    EXPECT_EQ(Storage::getInt("number_star_level4"), 2);
    EXPECT_EQ(Storage::getInt("count4"), 2);

    Save::saveScore(900, 1, 4);  // more points, fewer stars
    EXPECT_EQ(Save::GetBestScore(4, 0), 900);
    EXPECT_EQ(Save::getNumberStarLevel(4), 2);
    EXPECT_EQ(Save::getCountLevel(4), 3);
    // Keys carry the level number unchanged, so saving level 4 must not touch its neighbour.
    EXPECT_FALSE(Storage::hasKey("best_score3"));
}

TEST_F(SaveTest, HighScoresOnlyRise) {
    Save::saveHighScore(300);
    Save::saveHighScore(200);
    EXPECT_EQ(Save::getHighScore(), 300);
    Save::saveHighScore(301);
    EXPECT_EQ(Save::getHighScore(), 301);

    // The arguments are the event's id, then the score. Within one event the best only rises, as
    // above.
    Save::saveHighScoreEvent(1, 500);
    Save::saveHighScoreEvent(1, 300);
    EXPECT_EQ(Save::getHighScoreEvent(1), 500);
    Save::saveHighScoreEvent(2, 50);  // a new event starts from its first score, even a low one
    EXPECT_EQ(Save::getHighScoreEvent(2), 50);
    // Only one event's best is kept: once event 2 has taken the place, asking for event 1 gives 0,
    // not its old 500.
    EXPECT_EQ(Save::getHighScoreEvent(1), 0);
}

TEST_F(SaveTest, ContinueFlags) {
    Save::saveMapData("");
    EXPECT_FALSE(Save::canContinueMap());
    // Any non-empty text counts as a saved board here, even an object without content.
    Save::saveMapData("{}");
    EXPECT_TRUE(Save::canContinueMap());
    Save::setContinueStatus(0);
    EXPECT_FALSE(Save::canContinue());
    Save::setContinueStatus(1);
    EXPECT_TRUE(Save::canContinue());
    EXPECT_FALSE(Save::canContinueEvent());  // the event game keeps its own flag
}

TEST_F(SaveTest, RemoveAdsWindowCountsDownFromThePurchase) {
    platform::Clock::setFixedNow(kStart);
    // The arguments are the pack's id and the length of the window in days.
    Save::buyRemoveAdsPack(801, 7);
    EXPECT_EQ(Save::getRemoveAdsPackId(), 801);

    struct Case {
        int64_t after;
        int remain;
        bool canShowAds;
    };
    // The remainder is the window minus the time since the purchase: after 6 of 7 days 86400 s are
    // left. It is not clamped, so a day past the end gives -86400, and ads return at exactly 0.
    const Case cases[] = {
        {0, 7 * kDay, false}, {6 * kDay, kDay, false}, {7 * kDay - 1, 1, false},
        {7 * kDay, 0, true},  {8 * kDay, -kDay, true},
    };
    for (const auto& c : cases) {
        platform::Clock::setFixedNow(kStart + c.after);
        EXPECT_EQ(Save::getTimeRemoveAdsRemain(), c.remain) << c.after;
        EXPECT_EQ(Save::canShowAds(), c.canShowAds) << c.after;
    }
}

TEST_F(SaveTest, UnreadablePurchaseDateMeansNoWindow) {
    platform::Clock::setFixedNow(kStart);
    Save::buyRemoveAdsPack(801, 30);
    // Makes sure the window is open first; otherwise the checks below would pass without the bad
    // date having any effect.
    ASSERT_FALSE(Save::canShowAds());
    // Empty text, text that is no date, and text of the right shape whose month, day and time are
    // out of range.
    for (const char* text : {"", "garbage", "2024-13-45 99:99:99"}) {
        Storage::setString(Save::key_time_buy_remove_ads, text);
        EXPECT_EQ(Save::getTimeRemoveAdsRemain(), 0) << text;
        EXPECT_TRUE(Save::canShowAds()) << text;
    }
}

TEST_F(SaveTest, LogsAppendRecordsOfDecimalTextsInOrder) {
    // The arguments are mode, hints left, randoms left, level, status and score, an order that
    // differs from that of the record's keys.
    Save::logLevel(Const::GAME_MODE_HARD1, 3, 4, 7, 1, 1200);
    const auto log = Save::logLevel(Const::GAME_MODE_NORMAL, 0, 2, 8, 0, -5);
    ASSERT_EQ(log.size(), 2u);
    // Comparing the dumped text fixes the order of the keys and the fact that numbers are stored
    // as strings, not only the values.
    EXPECT_EQ(log[0].dump(),
              R"({"mode":"1","current_score":"1200","hint_remain":"3","random_remain":"4","level":"7",)"
              R"("status":"1","status_name":"Pass"})");
    EXPECT_EQ(log[1]["status_name"], "Fail");
    EXPECT_EQ(log[1]["current_score"], "-5");
    EXPECT_EQ(Save::getLog(Save::key_log_level_data), log);  // stored as text and read back

    // Each kind of log has its own key, so this one starts with a single record despite the two
    // level records above.
    const auto coins = Save::logUseCoin(0, 3, 5, 12);
    EXPECT_EQ(coins.dump(), R"([{"mode":"0","level":"3","coin_use":"5","coin_remain":"12"}])");
    const auto bought = Save::logBuyCoin("coin_small", 20, 32, "tx-1");
    EXPECT_EQ(bought.dump(),
              R"([{"pack_id":"coin_small","coin_add":"20","player_coin":"32","transaction_id":"tx-1"}])");

    // Clearing removes the key itself and does not store an empty array.
    Save::clearLog(Save::key_log_use_coin_data);
    EXPECT_FALSE(Storage::hasKey(Save::key_log_use_coin_data));
}

TEST_F(SaveTest, CorruptLogStartsAfresh) {
    // Text that is no JSON, valid JSON that is an object and not an array, and an array cut short.
    for (const char* text : {"not json", "{\"a\":1}", "[1,"}) {
        Storage::setString(Save::key_log_buy_coin_data, text);
        EXPECT_TRUE(Save::getLog(Save::key_log_buy_coin_data).empty()) << text;
        // Each round overwrites the key first, so the size is 1 every time: the new record alone,
        // with nothing kept from the bad text or the round before.
        EXPECT_EQ(Save::logBuyCoin("p", 1, 1, "t").size(), 1u) << text;
    }
}

}  // namespace
