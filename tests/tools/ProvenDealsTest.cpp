// The proven deals of the shipped levels: a level without spawners is dealt from the seed's stream
// until the solver proves a deal clearable, or the proof's whole budget is spent; a level with
// spawners is dealt once, as before.
#include <gtest/gtest.h>

#include <cstdint>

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

TEST(ProvenDeals, EveryNormalLevelIsProvenOrSpendsTheProofsWholeBudget) {
    const rules::ProofBudget budget;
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

}  // namespace
