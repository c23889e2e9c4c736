// "Reset progress" clears what was earned in play and keeps what was paid for in money.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "session/DailyChallenge.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/PlayStats.h"
#include "session/ProgressReset.h"
#include "session/Save.h"

using platform::Storage;

namespace {

// Gives every test the same player, with something in each area that a reset clears or keeps. A
// check after the reset therefore sees a real change and not a value that was empty from the
// start.
class Reset : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        Storage::useMemoryStore();
        // Progress of a player who bought 150 coins with money and earned more in play.
        Save::logBuyCoin("coin_pack_small", 50, 50, "tx-1");
        Save::logBuyCoin("card_VIETTEL", 100, 150, "tx-2");
        // Sets the balance outright after the purchases of 50 and 100 coins, which leaves 230 -
        // 150 = 80 coins as the earned part.
        Save::setPlayerCoin(230);
        Save::setLevelLock(12);
        Save::saveScore(900, 3, 4);
        Save::saveMapData("{\"map_data\":{}}");
        Save::setContinueStatus(1);
        Storage::setInt(Save::key_num_item_type + std::string("0"), 25);
        ItemController::addUndoItem(6);
        PlayStats::recordGame(0, 4, true, 120);
        PlayStats::addPair();
        DailyChallenge::finish(DailyChallenge::dayOf(2026, 12, 24), true, 100, 3);
        Save::buyRemoveAdsPack(801, 7);
        Save::turnSound(false);
        Save::setSoundVolume(0.4f);
        Save::setTutorial(1);
        Save::persist();
    }
};

// The figures and the confirmation text are read before run, while the balance still holds the
// earned coins: the text must name 80 earned and 150 bought.
TEST_F(Reset, ClearsWhatWasEarnedInPlayAndKeepsWhatWasPaidFor) {
    const int32_t coinsBefore = Save::getPlayerCoin();
    EXPECT_EQ(ProgressReset::paidCoins(), 150);
    EXPECT_EQ(ProgressReset::coinsKept(), 150);
    const std::string text = ProgressReset::confirmationText();
    EXPECT_NE(text.find(std::to_string(coinsBefore - 150) + " coins earned"), std::string::npos) << text;
    EXPECT_NE(text.find("150 coins bought"), std::string::npos) << text;

    ProgressReset::run();
    EXPECT_EQ(Save::getPlayerCoin(), 150);
    EXPECT_FALSE(Storage::hasKey(Save::key_level_lock));
    EXPECT_EQ(Save::getNumberStarLevel(4), 0);
    EXPECT_EQ(Save::GetBestScore(4, 0), 0);
    EXPECT_FALSE(Save::canContinue());
    EXPECT_EQ(Save::getMapData(), "");
    // Hints return to their starting count instead of the stored 25, whereas the undo key is
    // removed altogether.
    EXPECT_EQ(ItemController::getNumItem(ItemController::hint), GameConfig::num_item_hint_start);
    EXPECT_FALSE(Storage::hasKey(ItemController::keyOf(ItemController::undo)));
    EXPECT_EQ(PlayStats::played(0), 0);
    EXPECT_FALSE(PlayStats::bestTime(0, 4));
    EXPECT_EQ(PlayStats::pairs(), 0);
    EXPECT_FALSE(DailyChallenge::recordOf(DailyChallenge::dayOf(2026, 12, 24)));
    EXPECT_EQ(DailyChallenge::streakOn(DailyChallenge::dayOf(2026, 12, 24)), 0);
    // Kept.
    EXPECT_FALSE(Save::canShowAds());
    // Both purchases must still be listed, as they are the record of what was paid for.
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 2u);  // the purchase log
    EXPECT_FALSE(Save::getSound());
    EXPECT_FLOAT_EQ(Save::getSoundVolume(), 0.4f);
    EXPECT_EQ(Save::getTutorialStatus(), 1);
}

// Stores the clocks as ints under one pair of keys and as floats under the other, then expects all
// four keys gone. Only their presence is checked, so float rounding of the large value does not
// matter.
TEST_F(Reset, ClearsTheRegularAndTheEventEnergyClocks) {
    // Clocks as this game keeps them and as older stores did.
    for (const std::string& key : {Save::key_energy_clock, Save::key_energy_clock_event})
        Storage::setInt(key, 1'790'000'000);
    for (const std::string& key : {Save::key_time_energy, Save::key_time_energy_event})
        Storage::setFloat(key, 1'790'000'000.0f);
    ProgressReset::run();
    for (const std::string& key : {Save::key_energy_clock, Save::key_energy_clock_event,
                                   Save::key_time_energy, Save::key_time_energy_event})
        EXPECT_FALSE(Storage::hasKey(key)) << key;
}

// What is kept is the smaller of the balance and the coins bought: 30 against 150 gives 30, while
// the 230 of the fixture gives 150. A reset thus never hands back bought coins that were already
// spent.
TEST_F(Reset, CoinsSpentBelowWhatWasBoughtStaySpent) {
    Save::setPlayerCoin(30);
    EXPECT_EQ(ProgressReset::coinsKept(), 30);
    ProgressReset::run();
    EXPECT_EQ(Save::getPlayerCoin(), 30);
}

}  // namespace
