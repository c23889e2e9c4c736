// The session hub: the mode table of the loaders, the keys each mode touches, the four saves and
// the end of a game, resuming, the recovery price and the logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/DailyChallenge.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "session/TimeBar.h"

using platform::Storage;

namespace {

// Stops at the first recent line that contains the fragment, so a test relies on a piece of a
// message and not on its whole wording. Lines logged earlier count as well, which is why the tests
// call clearRecent before the step whose message they look for.
bool logHas(const std::string& part) {
    for (const auto& line : platform::Log::recent())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The two lists are not mirror images: game_mode and high_score have no event twin. The undo
// counts, num_item_type_3 and num_item_type_event_3, are in neither list and have a test of their
// own.
const std::vector<std::string> kRegularKeys = {
    "current_level", "current_score",   "map_data",        "can_continue",    "count_play_again",
    "game_mode",     "num_item_type_0", "num_item_type_1", "num_item_type_2", "high_score"};
// The event marker is a suffix in most keys but sits inside count_play_event_again and
// num_item_type_event_N. Tests can append "_event" only to the first kind and must spell out the
// others.
const std::vector<std::string> kEventKeys = {
    "current_level_event",    "current_score_event",   "map_data_event",        "can_continue_event",
    "count_play_event_again", "num_item_type_event_0", "num_item_type_event_1", "num_item_type_event_2"};

// The session state lives in static members, so it outlasts a test. SetUp puts back what tests
// read or rely on without loading a game first; maxLevel and the hint and shuffle counts are not
// reset, so a test has to run a loader before it checks them.
class Session : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        // Has to come before a test seeds anything, since the seeds and the checks both go through
        // Storage.
        Storage::useMemoryStore();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 1;
        GameStatic::currentScore = 0;
        GameStatic::countPlayAgain = 0;
        GameStatic::mapData.reset();
        GameStatic::timeBar = nullptr;
        // The tests expect 29 as the last level of normal mode, so the setting is pinned here.
        GameConfig::num_level = 29;
    }
    // A test may end in event mode or with a parsed board in memory; neither may reach the test
    // that runs next.
    void TearDown() override {
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::mapData.reset();
        platform::Engine::initForTests();
    }
    // Every key of the list set to a sentinel the loaders never write.
    static void seed(const std::vector<std::string>& keys) {
        // rfind with position 0 can match only at the start of the key, so it is a prefix test. It
        // catches both map_data and map_data_event, which hold text; the other keys hold numbers.
        for (const auto& k : keys)
            if (k.rfind("map_data", 0) == 0)
                Storage::setString(k, "sentinel");
            else
                Storage::setInt(k, 777);
    }
    // The defaults passed to the getters differ from the sentinels, so a deleted key fails just as
    // an overwritten one does. It needs a seed of the same list after the last deleteAll.
    static void expectUntouched(const std::vector<std::string>& keys) {
        for (const auto& k : keys) {
            if (k.rfind("map_data", 0) == 0)
                EXPECT_EQ(Storage::getString(k, ""), "sentinel") << k;
            else
                EXPECT_EQ(Storage::getInt(k, 0), 777) << k;
        }
    }
};

// Each row runs a loader over a store that holds the other family's sentinels, then checks the
// result twice: in the static members and under the stored keys. A loader that updates just one of
// the two fails.
TEST_F(Session, NewGameOfEachModeTakesItsRowOfTheTable) {
    struct Row {
        int mode, maxLevel, allowance;
        bool event;
    };
    // For mode 7 only the level count and the allowance fall back to the normal row. The mode
    // itself stays 7, both in currentMode and in the stored game_mode.
    const Row rows[] = {{Const::GAME_MODE_NORMAL, 29, 5, false},
                        {Const::GAME_MODE_HARD1, 10, 8, false},
                        {Const::GAME_MODE_HARD2, 40, 10, false},
                        {Const::GAME_MODE_EVENT, 10, 10, true},
                        {7, 29, 5, false}};  // an unknown mode reads as the normal row
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Emptying the store first keeps the previous row's values from satisfying this row's
        // checks. The seeding must follow, or the sentinels would be wiped too.
        Storage::deleteAll();
        seed(row.event ? kRegularKeys : kEventKeys);
        // Items bought or won before stay (99 hints); below the allowance (2 shuffles) they are
        // raised to it.
        Storage::setInt(row.event ? "num_item_type_event_0" : "num_item_type_0", 99);
        Storage::setInt(row.event ? "num_item_type_event_1" : "num_item_type_1", 2);
        // Leftovers of a finished game: score, recoveries and a board that is not null. Without
        // them the checks for zero and for no board would pass even if the loader cleared nothing.
        GameStatic::currentScore = 500;
        GameStatic::countPlayAgain = 3;
        GameStatic::mapData = nlohmann::ordered_json::object();
        if (row.event)
            GameStatic::loadNewGameEvent();
        else
            GameStatic::loadNewGameRegular(row.mode);
        EXPECT_EQ(GameStatic::currentMode, row.event ? Const::GAME_MODE_EVENT : row.mode);
        EXPECT_EQ(GameStatic::maxLevel, row.maxLevel);
        EXPECT_EQ(GameStatic::currentLevel, 1);
        EXPECT_EQ(GameStatic::currentScore, 0);
        EXPECT_EQ(GameStatic::countPlayAgain, 0);
        EXPECT_EQ(GameStatic::currentHint, 99);
        // The larger of stored count and allowance wins: in normal mode 2 shuffles become 5, while
        // the 99 hints stay above 5.
        EXPECT_EQ(GameStatic::currentRandom, row.allowance);
        EXPECT_FALSE(GameStatic::mapData);
        const std::string suffix = row.event ? "_event" : "";
        EXPECT_EQ(Storage::getInt("current_level" + suffix, -1), 1);
        EXPECT_EQ(Storage::getInt("current_score" + suffix, -1), 0);
        // The default "x" tells a stored empty text from a missing key, so the loader has to write
        // the empty board and not merely delete it. The -1 defaults do the same for the numbers.
        EXPECT_EQ(Storage::getString("map_data" + suffix, "x"), "");
        EXPECT_EQ(Storage::getInt(row.event ? "count_play_event_again" : "count_play_again", -1), 0);
        const std::string items = row.event ? "num_item_type_event_" : "num_item_type_";
        EXPECT_EQ(Storage::getInt(items + "0", -1), 99);
        EXPECT_EQ(Storage::getInt(items + "1", -1), row.allowance);
        if (row.event) {
            expectUntouched(kRegularKeys);
        } else {
            EXPECT_EQ(Storage::getInt("game_mode", -1), row.mode);
            expectUntouched(kEventKeys);
        }
    }
}

// The expected count is the larger of what was stored and what the mode gives: in normal mode a
// missing count and 0 both become 3, and 7 stays 7.
TEST_F(Session, ANewGameGivesTheModesUndoAllowanceAndKeepsTheUndosBought) {
    struct Row {
        int mode;
        bool event;
        int allowance;
    };
    const Row rows[] = {{Const::GAME_MODE_NORMAL, false, 3},
                        {Const::GAME_MODE_HARD1, false, 2},
                        {Const::GAME_MODE_HARD2, false, 1},
                        {Const::GAME_MODE_EVENT, true, 0}};
    for (const Row& row : rows) {
        for (const int stored : {-1, 0, 7}) {  // -1: the count was never stored
            SCOPED_TRACE(std::to_string(row.mode) + " stored " + std::to_string(stored));
            Storage::deleteAll();
            const std::string key = row.event ? "num_item_type_event_3" : "num_item_type_3";
            if (stored >= 0) Storage::setInt(key, stored);
            if (row.event)
                GameStatic::loadNewGameEvent();
            else
                GameStatic::loadNewGameRegular(row.mode);
            // The same item has a different key in event mode, so keyOf is asked only after the
            // loader has switched the mode.
            EXPECT_EQ(ItemController::keyOf(ItemController::undo), key);
            // In event mode with nothing stored, the larger of -1 and 0 is 0 while the default is
            // -1, so even an allowance of zero must be written.
            EXPECT_EQ(Storage::getInt(key, -1), std::max(stored, row.allowance));
            EXPECT_EQ(ItemController::getNumUndoItem(), std::max(stored, row.allowance));
        }
    }
    // The daily challenge gives none: its games use the undos the player has.
    for (const int stored : {-1, 0, 4}) {
        Storage::deleteAll();
        if (stored >= 0) Storage::setInt("num_item_type_3", stored);
        GameStatic::loadDailyChallenge(DailyChallenge::dayOf(2026, 12, 24));
        // A count that was never stored reads as 0, and 4 stays 4.
        EXPECT_EQ(ItemController::getNumUndoItem(), std::max(stored, 0)) << stored;
        GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);  // leaves the daily game
    }
}

// Runs all the saves and the end of a game in one go for each family of keys, so a single write to
// the wrong family shows up, whichever call made it.
TEST_F(Session, EverySaveAndTheEndOfAGameKeepToTheModesKeys) {
    for (bool event : {false, true}) {
        SCOPED_TRACE(event);
        Storage::deleteAll();
        seed(event ? kRegularKeys : kEventKeys);
        GameStatic::currentMode = event ? Const::GAME_MODE_EVENT : Const::GAME_MODE_HARD2;
        GameStatic::currentLevel = 4;
        GameStatic::currentScore = 250;
        GameStatic::saveGame();
        GameStatic::saveGameTime();
        GameStatic::saveGameWithoutMap();
        GameStatic::saveGameForReplay();
        GameStatic::endGame();
        expectUntouched(event ? kRegularKeys : kEventKeys);
        const std::string suffix = event ? "_event" : "";
        // Level 4 becomes 5 because saveGameWithoutMap moves on by one; the replay save after it
        // keeps the level it finds.
        EXPECT_EQ(Storage::getInt("current_level" + suffix, 0), 5);
        // endGame runs last and clears the flag that the saves before it had set, so swapping the
        // order would leave the game resumable.
        EXPECT_EQ(Storage::getInt("can_continue" + suffix, -1), 0);
    }
}

TEST_F(Session, SaveGameWithoutMapStoresTheNextLevelAndResumingStartsItFresh) {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);
    GameStatic::currentLevel = 4;
    GameStatic::currentScore = 910;
    GameStatic::saveGame();  // no board on screen: level, score and the continue flag only
    EXPECT_TRUE(Save::canContinue());
    // Puts a board in the store and one in memory, so that the checks below show
    // saveGameWithoutMap dropping both.
    Storage::setString("map_data",
                       R"({"map_data":{}, "map_frozen_data":{}, "auto_gen":[  ], "current_time":"9"})");
    GameStatic::mapData = nlohmann::ordered_json::object();
    GameStatic::saveGameWithoutMap();
    EXPECT_EQ(GameStatic::currentLevel, 5);
    EXPECT_FALSE(GameStatic::mapData);
    EXPECT_EQ(Save::getCurrentLevel(), 5);
    EXPECT_EQ(Save::getCurrentScore(), 910);
    EXPECT_EQ(Save::getMapData(), "");
    EXPECT_TRUE(Save::canContinue());

    // Wipes the values in memory; the 5 and 910 found after resuming can then only have come from
    // the store.
    GameStatic::currentLevel = 1;
    GameStatic::currentScore = 0;
    GameStatic::loadOldGameRegular();
    EXPECT_EQ(GameStatic::currentLevel, 5);
    EXPECT_EQ(GameStatic::currentScore, 910);
    EXPECT_FALSE(GameStatic::mapData);
    // Without a board there is no saved time either, and the result is empty instead of zero.
    EXPECT_FALSE(GameStatic::savedCurrentTime());
}

// Uses the new game only to store the mode, then overwrites the rest with values of a game in
// progress.
TEST_F(Session, ResumingParsesTheBoardAndItsTime) {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_HARD1);
    Storage::setInt("current_level", 3);
    Storage::setInt("current_score", 120);
    Storage::setInt("count_play_again", 2);
    Storage::setInt("num_item_type_0", 4);
    Storage::setInt("num_item_type_1", 6);
    Storage::setString(
        "map_data",
        R"({"map_data":{"1":{"1":"3"}}, "map_frozen_data":{}, "auto_gen":[  ], "current_time":"45"})");
    // Memory now disagrees with the store, so HARD1 and its 10 levels must come from the stored
    // game_mode.
    GameStatic::currentMode = Const::GAME_MODE_NORMAL;
    GameStatic::loadOldGameRegular();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_HARD1);
    EXPECT_EQ(GameStatic::maxLevel, 10);
    EXPECT_EQ(GameStatic::currentLevel, 3);
    EXPECT_EQ(GameStatic::currentScore, 120);
    EXPECT_EQ(GameStatic::countPlayAgain, 2);
    // Resuming does not top items up: 4 hints and 6 shuffles stay below the 8 that a new game in
    // this mode would give.
    EXPECT_EQ(GameStatic::currentHint, 4);
    EXPECT_EQ(GameStatic::currentRandom, 6);
    // Stops the test here when no board was parsed, since the time below is read from it. The time
    // is stored as the text "45" and comes back as a number.
    ASSERT_TRUE(GameStatic::mapData);
    EXPECT_EQ(GameStatic::savedCurrentTime(), 45.0f);
}

// The three texts fail in different ways: one is cut off, one is valid JSON whose map_data is a
// text instead of an object, and one is an array at the top. Parsing alone is therefore not
// enough; the shape counts too.
TEST_F(Session, AStoredTextThatIsNoBoardIsLoggedClearedAndDealtFresh) {
    for (const char* bad : {"{broken", R"({"map_data":"x", "map_frozen_data":{}})", "[]"}) {
        SCOPED_TRACE(bad);
        // Cleared in each round, so every bad text has to produce its own message.
        platform::Log::clearRecent();
        Storage::setString("map_data", bad);
        GameStatic::mapData = nlohmann::ordered_json::object();
        GameStatic::loadOldGameRegular();
        EXPECT_FALSE(GameStatic::mapData);
        EXPECT_EQ(Storage::getString("map_data", "x"), "");
        EXPECT_TRUE(logHas("unreadable"));
    }
}

// Here the mode itself is replaced, unlike a new game with an unknown mode, which keeps the number
// it was given.
TEST_F(Session, AStoredModeThatIsNotRegularResumesAsNormalMode) {
    Storage::setInt("game_mode", 3);
    GameStatic::loadOldGameRegular();
    EXPECT_EQ(GameStatic::currentMode, Const::GAME_MODE_NORMAL);
    EXPECT_EQ(GameStatic::maxLevel, 29);
}

// A missing key and an empty text both mean that there is no board. The save must neither create
// the key nor turn the empty text into a board that holds just a time.
TEST_F(Session, TimeSaveWithNoStoredBoardChangesNothing) {
    GameStatic::saveGameTime();
    EXPECT_FALSE(Storage::hasKey("map_data"));
    Storage::setString("map_data", "");
    GameStatic::saveGameTime();
    EXPECT_EQ(Storage::getString("map_data", "x"), "");
}

TEST_F(Session, TimeSaveReplacesOnlyTheTime) {
    // The auto_gen entry has a current_time of its own, 2.5, which must survive. The comparison is
    // on the exact text, so even a change in the spacing would fail.
    const std::string before =
        R"({"map_data":{"1":{"1":"4"}}, "map_frozen_data":{"1":{"1":"-1"}}, "auto_gen":[ {"current_time":"2.5"} ], "current_time":"80"})";
    Storage::setString("map_data", before);
    GameStatic::saveGameTime();  // no timer on screen: nothing to save
    EXPECT_EQ(Storage::getString("map_data", ""), before);
    auto* timer = platform::GameObject::create("TimeBar")->addComponent<TimeBar>();
    // The bar stands at 61.7 and the store gets "61": the fraction is cut off, not rounded.
    timer->startBar(300, 61.7f);
    GameStatic::timeBar = timer;
    GameStatic::saveGameTime();
    // The pointer is static, so it is cleared before the checks and cannot outlast this test.
    GameStatic::timeBar = nullptr;
    EXPECT_EQ(
        Storage::getString("map_data", ""),
        R"({"map_data":{"1":{"1":"4"}}, "map_frozen_data":{"1":{"1":"-1"}}, "auto_gen":[ {"current_time":"2.5"} ], "current_time":"61"})");
}

TEST_F(Session, RecoveryPrices) {
    struct Case {
        int coins, recovered, price;
        bool canPay;
    };
    // The first recovery costs what the player has, held between 1 and 5: 0 coins give 1, 3 give
    // 3, 12 give 5. After one recovery the price is 10 and after two it is 15, whatever the
    // balance, so 9 coins cannot pay for the second.
    const Case cases[] = {
        {0, 0, 1, false}, {1, 0, 1, true},   {3, 0, 3, true},   {4, 0, 4, true},   {5, 0, 5, true},
        {12, 0, 5, true}, {12, 1, 10, true}, {9, 1, 10, false}, {40, 2, 15, true}, {14, 2, 15, false},
    };
    for (const Case& c : cases) {
        Save::setPlayerCoin(c.coins);
        GameStatic::countPlayAgain = c.recovered;
        const int price = GameStatic::getCoinNeedToRecover();
        EXPECT_EQ(price, c.price) << c.coins << " coins, " << c.recovered << " recovered";
        // checkEnoughCoinToRecover takes no price, so the field has to be set before the call.
        GameStatic::coin_need_to_recover = price;
        EXPECT_EQ(GameStatic::checkEnoughCoinToRecover(), c.canPay) << c.coins << " coins";
    }
}

TEST_F(Session, ReplaySaveGivesTheGiftAndCountsTheRecovery) {
    GameStatic::loadNewGameRegular(Const::GAME_MODE_NORMAL);  // 5 hints, 5 shuffles
    // Moves the hints off their starting count, so the gift is seen to add to what is left: 2 + 10
    // = 12 hints, and 5 + 10 = 15 shuffles.
    ItemController::setHintItem(2);
    GameStatic::currentLevel = 6;
    GameStatic::currentScore = 300;
    Storage::setString("map_data", "{}");
    GameStatic::mapData = nlohmann::ordered_json::object();
    const int versionBefore = ItemController::updateVersion;
    GameStatic::saveGameForReplay();
    EXPECT_EQ(GameStatic::currentHint, 12);
    EXPECT_EQ(GameStatic::currentRandom, 15);
    EXPECT_EQ(GameStatic::countPlayAgain, 1);
    EXPECT_EQ(ItemController::getNumHintItem(), 12);
    EXPECT_EQ(ItemController::getNumRandomItem(), 15);
    EXPECT_EQ(Save::getCountPlayAgain(), 1);
    // The lost level is played again, so it stays 6, whereas saveGameWithoutMap would have stored
    // 7.
    EXPECT_EQ(Save::getCurrentLevel(), 6);
    EXPECT_EQ(Save::getCurrentScore(), 300);
    EXPECT_EQ(Save::getMapData(), "");
    EXPECT_FALSE(GameStatic::mapData);
    // Only growth is checked; how many steps the version takes during one save is left open.
    EXPECT_GT(ItemController::updateVersion, versionBefore);
    EXPECT_EQ(GameStatic::getCoinNeedToRecover(), 10);  // the next one costs more
}

// Covers three endings in a row: 4200 sets the record, 100 does not lower it, and 9000 in event
// mode does not raise it. The continue flag is set beforehand so that its clearing is visible.
TEST_F(Session, EndGameOffersTheHighScoreOnlyInTheRegularModes) {
    Save::setContinueStatus(1);
    GameStatic::currentScore = 4200;
    GameStatic::endGame();
    EXPECT_EQ(Save::getHighScore(), 4200);
    EXPECT_FALSE(Save::canContinue());
    GameStatic::currentScore = 100;
    GameStatic::endGame();
    EXPECT_EQ(Save::getHighScore(), 4200);

    GameStatic::currentMode = Const::GAME_MODE_EVENT;
    GameStatic::currentScore = 9000;
    Save::setContinueEventStatus(1);
    GameStatic::endGame();
    EXPECT_EQ(Save::getHighScore(), 4200);
    EXPECT_FALSE(Save::canContinueEvent());
}

// The score is the last of the six numbers passed but the second field written, and each number
// becomes a text. Comparing the dump checks order and quoting together; status 1 is named Pass and
// 0 Fail.
TEST_F(Session, LevelLogKeepsItsFieldsInOrderAsTexts) {
    platform::Log::clearRecent();
    GameStatic::logLevel(2, 3, 4, 7, 1, 980);
    GameStatic::logLevel(2, 3, 4, 7, 0, 990, true);
    const auto log = GameStatic::getLogLevelData();
    // Ends the test if an entry is missing, because both are read by index below.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(
        log[0].dump(),
        R"({"mode":"2","current_score":"980","hint_remain":"3","random_remain":"4","level":"7","status":"1","status_name":"Pass"})");
    EXPECT_EQ(log[1]["status_name"], "Fail");
    EXPECT_TRUE(logHas("logLevel :: [{"));
    GameStatic::logUseCoin(0, 3, 5, 7);
    EXPECT_EQ(GameStatic::getLogUseCoinData()[0].dump(),
              R"({"mode":"0","level":"3","coin_use":"5","coin_remain":"7"})");
    GameStatic::logBuyCoin("small", 20, 27, "tx-1");
    EXPECT_EQ(GameStatic::getLogBuyCoinData()[0]["transaction_id"], "tx-1");
    GameStatic::clearLogLevelData();
    GameStatic::clearLogUseCoinData();
    GameStatic::clearLogBuyCoinData();
    EXPECT_TRUE(GameStatic::getLogLevelData().empty());
    EXPECT_TRUE(GameStatic::getLogUseCoinData().empty());
    EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());
}

}  // namespace

// Saves through the overloads that take the board text and the seconds as arguments, in both
// families of keys. The text must be stored exactly as given, with the level unchanged and the
// continue flag set.
TEST_F(Session, ABoardPlayedWithoutTheScreenIsSavedFromItsTextAndItsSeconds) {
    const std::string board =
        R"({"map_data":{"1":{"1":"4"}}, "map_frozen_data":{"1":{"1":"-1"}}, "auto_gen":[  ], "current_time":"80"})";
    for (bool event : {false, true}) {
        SCOPED_TRACE(event);
        Storage::deleteAll();
        seed(event ? kRegularKeys : kEventKeys);
        GameStatic::currentMode = event ? Const::GAME_MODE_EVENT : Const::GAME_MODE_HARD1;
        GameStatic::currentLevel = 6;
        GameStatic::currentScore = 430;
        GameStatic::saveGame(board);
        const std::string suffix = event ? "_event" : "";
        EXPECT_EQ(Storage::getString("map_data" + suffix, ""), board);
        EXPECT_EQ(Storage::getInt("current_level" + suffix, 0), 6);
        EXPECT_EQ(Storage::getInt("current_score" + suffix, 0), 430);
        EXPECT_EQ(Storage::getInt("can_continue" + suffix, 0), 1);
        expectUntouched(event ? kRegularKeys : kEventKeys);
        // SetUp left timeBar null, so the 17 can only come from the argument; it replaces the 80
        // and leaves the rest of the text alone.
        GameStatic::saveGameTime(17);
        EXPECT_EQ(Storage::getString("map_data" + suffix, ""),
                  R"({"map_data":{"1":{"1":"4"}}, "map_frozen_data":{"1":{"1":"-1"}}, "auto_gen":[  ], "current_time":"17"})");
    }
}
