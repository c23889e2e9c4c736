// The proven deals of the shipped levels: a level without spawners is dealt from the seed's stream
// until the solver proves a deal clearable, or the proof's whole budget is spent; a level with
// spawners is dealt once, as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HeadlessGame.h"
#include "LevelCheck.h"
#include "level/LevelData.h"
#include "level/RulesLevel.h"
#include "rules/Game.h"
#include "rules/Proof.h"
#include "common/Const.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"

namespace {

// The solver alone, on the deals as dealt.
TEST(ProvenDeals, EveryNormalLevelIsProvenOrSpendsTheProofsWholeBudget) {
    rules::ProofBudget budget;
    budget.layKinds = false;
    int proven = 0, proving = 0;
    for (const levelcheck::LevelId& id : levelcheck::levelsOf(Const::GAME_MODE_NORMAL)) {
        SCOPED_TRACE(id.label());
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        const rules::Level level =
            rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind);
        HeadlessRandom random(1);
        const rules::DealProof p = rules::provenDeal(level, random, budget);
        ASSERT_TRUE(p.deal.ok);
        if (!rules::provesBoards(level)) {
            EXPECT_EQ(p.attempts, 1);
            EXPECT_TRUE(p.solutions.empty());
            continue;
        }
        ++proving;
        ASSERT_EQ(p.solutions.size(), static_cast<size_t>(p.attempts));
        int64_t nodes = 0;
        for (const rules::Solution& s : p.solutions) nodes += s.nodes;
        EXPECT_LE(nodes, budget.totalNodes);
        if (p.proven) {
            ++proven;
            // The deal kept is the one proven: the solver clears it again.
            EXPECT_TRUE(rules::solve(rules::Game::start(level, p.deal)).clearable());
        } else {
            EXPECT_TRUE(p.attempts == budget.attempts || nodes >= budget.totalNodes)
                << p.attempts << " deals, " << nodes << " nodes";
        }
    }
    EXPECT_GE(proving, 20);
    EXPECT_GT(proven, proving / 2);
}

// As the game deals: the kinds laid again in a clearable order. Every level without spawners of
// every mode is proven for every seed tried, mostly at its first deal, and the deal shown keeps
// the level's stones, crates, ice and the deck's kinds.
TEST(ProvenDeals, EveryLevelWithoutSpawnersIsDealtProvenClearable) {
    int deals = 0, first = 0;
    for (const levelcheck::LevelId& id : levelcheck::allLevels()) {
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        const rules::Level level =
            rulesLevelOf(data, GameConfig::map_start_row, GameConfig::map_start_col, GameConfig::total_tile_kind);
        if (!rules::provesBoards(level)) continue;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(id.label() + " seed " + std::to_string(seed));
            HeadlessRandom random(seed), plain(seed);
            const rules::DealProof p = rules::provenDeal(level, random);
            ASSERT_TRUE(p.deal.ok);
            EXPECT_TRUE(p.proven);
            EXPECT_TRUE(rules::clears(rules::Game::start(level, p.deal), p.order));
            // The first deal of the stream, its kinds laid again: the same pieces on the same cells.
            rules::Deal dealt = rules::deal(level, plain);
            for (int32_t i = 1; i < p.attempts; ++i) dealt = rules::deal(level, plain);
            EXPECT_EQ(rules::pairKindsOf(dealt.board), rules::pairKindsOf(p.deal.board));
            EXPECT_EQ(dealt.board.ice.size(), p.deal.board.ice.size());
            for (int32_t r = 0; r < dealt.board.rows(); ++r)
                for (int32_t c = 0; c < dealt.board.cols(); ++c) {
                    EXPECT_EQ(dealt.board.ice[r][c], p.deal.board.ice[r][c]);
                    EXPECT_EQ(rules::isTile(dealt.board.codes[r][c]), rules::isTile(p.deal.board.codes[r][c]));
                    if (!rules::isTile(dealt.board.codes[r][c])) EXPECT_EQ(dealt.board.codes[r][c], p.deal.board.codes[r][c]);
                }
            ++deals;
            if (p.attempts == 1) ++first;
        }
    }
    EXPECT_GE(deals, 5 * 60);
    EXPECT_GE(first * 10, deals * 9);
}

}  // namespace
