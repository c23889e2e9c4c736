// The headless game's start from a level record and its saved-game text: the level's countdown as
// the timer is set up, and a text that reads back to the game's board, spawners and whole seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HeadlessGame.h"
#include "HeadlessLevel.h"
#include "HeadlessSave.h"
#include "board/SavedGame.h"
#include "common/Const.h"
#include "level/LevelData.h"
#include "rules/BoardText.h"
#include "session/GameStatic.h"

namespace {

LevelData levelRecord(int32_t mode, int32_t level) {
    GameStatic::currentMode = mode;
    GameStatic::maxLevel = GameStatic::modeRow(mode).maxLevel;
    return LevelData(level, mode);
}

TEST(HeadlessLevel, StartsWithTheLevelsCountdownAsTheTimerIsSetUp) {
    const LevelData data = levelRecord(Const::GAME_MODE_NORMAL, 3);
    const HeadlessGame timed = HeadlessLevel::start(data, 5);
    ASSERT_TRUE(timed.dealt());
    EXPECT_TRUE(timed.countdown().running);
    EXPECT_EQ(timed.countdown().total, data.time_dead);
    EXPECT_EQ(timed.countdown().left, data.time_dead);
    EXPECT_EQ(timed.countdown().star1, data.time_star3);  // the first star goes at the shortest time
    EXPECT_EQ(timed.countdown().star2, data.time_star2);
    EXPECT_EQ(timed.countdown().star3, data.time_star1);
    EXPECT_FALSE(HeadlessLevel::start(data, 5, false).countdown().running);
}

TEST(HeadlessSave, TheTextReadsBackToTheBoardTheSpawnersAndTheWholeSecondsLeft) {
    // Hard-2 level 40 has stones, crates, ice and a spawner.
    const LevelData data = levelRecord(Const::GAME_MODE_HARD2, 40);
    HeadlessGame game = HeadlessLevel::start(data, 9);
    ASSERT_TRUE(game.dealt());
    ASSERT_FALSE(game.spawners().empty());
    for (int i = 0; i < 125; ++i) game.step(0.1f);
    const std::string text = HeadlessSave::text(game);
    const auto root = SavedGame::parse(text);
    ASSERT_TRUE(root) << text;
    EXPECT_EQ(SavedGame::readInt(*root, SavedGame::key_current_time), static_cast<int32_t>(data.time_dead - 12.5f));
    EXPECT_EQ(HeadlessSave::remainingSeconds(game), static_cast<int32_t>(game.countdown().left));
    const std::vector<SavedGame::Spawner> saved = SavedGame::spawners(*root);
    ASSERT_EQ(saved.size(), game.spawners().size());
    for (size_t i = 0; i < saved.size(); ++i) {
        const HeadlessGame::Spawner& s = game.spawners()[i];
        EXPECT_EQ(saved[i].current_time, s.time);
        EXPECT_EQ(saved[i].current_clock_time, s.clockTime);
        EXPECT_EQ(saved[i].type, s.setup.type);
        EXPECT_EQ(saved[i].time_wait, s.setup.wait);
        EXPECT_EQ(saved[i].time_run, s.setup.run);
        EXPECT_EQ(saved[i].row, s.cell ? s.cell->r : 0);
        EXPECT_EQ(saved[i].col, s.cell ? s.cell->c : 0);
    }
    const rules::Board& board = game.game().board;
    const auto back = rules::BoardText::read(text, board.rows(), board.cols());
    ASSERT_TRUE(back);
    EXPECT_EQ(rules::BoardText::write(*back), rules::BoardText::write(board));
}

}  // namespace
