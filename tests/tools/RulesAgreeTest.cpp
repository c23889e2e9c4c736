// The board's rules as a plain model agree with the game's board controller on every shipped
// level: from the same seed the model deals (and, when the deal has no pair, shuffles) the same
// board, ice included, shuffles it the same way on request, and counts the same takeable pairs in
// the same order; on a level without spawners both show the proven deal and shuffle.
#include <gtest/gtest.h>

#include <string>

#include "EngineBoard.h"
#include "LevelCheck.h"
#include "board/Map.h"
#include "level/LevelData.h"
#include "session/LogicLevel.h"
#include "level/RulesLevel.h"
#include "rules/BoardText.h"
#include "rules/Deal.h"
#include "rules/Game.h"
#include "rules/Proof.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "board/SavedGame.h"

namespace {

TEST(RulesAgree, TheModelDealsShufflesAndCountsAsTheBoardOnEveryLevel) {
    int compared = 0;
    for (const levelcheck::LevelId& id : levelcheck::allLevels()) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(id.label() + " seed " + std::to_string(seed));
            GameStatic::currentMode = id.mode;
            GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
            const LevelData data(id.level, id.mode);
            const bool tutorial = id.level == LogicLevel::kTutorialLevel;
            levelcheck::HeadlessBoard b = levelcheck::startBoard(id, seed, tutorial);
            const Map& m = *b.map;
            const rules::Level level =
                rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind);
            // A level without spawners shows only boards proven clearable, dealt and shuffled.
            const bool proves = rules::provesBoards(level);
            rules::SeededRandom random(seed);
            const rules::Deal deal = rules::provenDeal(level, random).deal;
            ASSERT_TRUE(deal.ok);
            rules::Game game = rules::Game::start(level, deal);
            if (game.countPairs().count() == 0) {
                rules::provenShuffle(game, random, proves);
            }
            auto sameBoard = [&] {
                for (int32_t r = 0; r < m.row; ++r)
                    for (int32_t c = 0; c < m.col; ++c) {
                        ASSERT_EQ(game.board.codes[r][c], m.MAP[r][c]) << r << "," << c;
                        ASSERT_EQ(game.board.ice[r][c], m.MAP_FROZEN[r][c]) << r << "," << c;
                    }
            };
            sameBoard();
            // A shuffle asked for (the item) draws the same from the same stream.
            Map& board = *b.map;
            board.RandomMap();
            rules::provenShuffle(game, random, proves);
            sameBoard();
            const rules::Pairs& pairs = game.countPairs();
            ASSERT_EQ(pairs.count(), board.getNumberPieceCanEat());
            for (size_t i = 0; i < pairs.first.size(); ++i) {
                EXPECT_EQ(pairs.first[i], (rules::Cell{m.list_piece_can_eat1[i].R, m.list_piece_can_eat1[i].C}));
                EXPECT_EQ(pairs.second[i], (rules::Cell{m.list_piece_can_eat2[i].R, m.list_piece_can_eat2[i].C}));
            }
            EXPECT_EQ(pairs.tiles, m.numberPieceRemain);
            ++compared;
            levelcheck::endBoard();
        }
    }
    EXPECT_EQ(compared, 3 * static_cast<int>(levelcheck::allLevels().size()));
}

// A saved board (another seed's deal) laid over the deal: the model resumes it as the board
// controller does, ice list and blockers included, and shuffles the same way when it has no pair.
TEST(RulesAgree, TheModelResumesASavedBoardAsTheBoard) {
    int compared = 0;
    for (const levelcheck::LevelId& id : levelcheck::allLevels()) {
        if (id.level == LogicLevel::kTutorialLevel) continue;
        SCOPED_TRACE(id.label());
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        const rules::Level level =
            rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind);
        rules::SeededRandom other(1000u + static_cast<uint32_t>(compared));
        const rules::Board saved = rules::deal(level, other).board;
        const std::string text = SavedGame::write(saved.codes, saved.ice, {}, 100);

        levelcheck::HeadlessBoard b = levelcheck::startBoard(id, 7);
        Map& m = *b.map;
        rules::SeededRandom random(7);
        const rules::Deal deal = rules::deal(level, random);
        rules::Game game = rules::Game::start(level, deal);
        if (game.countPairs().count() == 0) game.reshuffle(random);
        m._loadOldMap(text);
        game.resume(*rules::BoardText::read(text, level.rows, level.cols), level.stones);
        if (game.countPairs().count() == 0 && !game.deadEnd().lost) game.reshuffle(random);
        for (int32_t r = 0; r < m.row; ++r)
            for (int32_t c = 0; c < m.col; ++c) {
                ASSERT_EQ(game.board.codes[r][c], m.MAP[r][c]) << r << "," << c;
                ASSERT_EQ(game.board.ice[r][c], m.MAP_FROZEN[r][c]) << r << "," << c;
            }
        std::vector<rules::Cell> ice;
        for (const Vec2& v : *m.list_block_frozen) ice.push_back({v.R, v.C});
        EXPECT_EQ(game.iceCells, ice);
        std::vector<rules::Cell> blockers;
        for (const Vec2& v : b.logic->levelData->list_block_stone_and_frozen) blockers.push_back({v.R, v.C});
        EXPECT_EQ(game.blockers, blockers);
        ++compared;
        levelcheck::endBoard();
    }
    EXPECT_GT(compared, 80);
}

}  // namespace
