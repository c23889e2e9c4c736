// Proven deals and reshuffles: a level without spawners is dealt (or reshuffled) again, from the
// same random stream, until the board is proven clearable (its kinds laid again in a clearable
// order, or by the solver alone) or the budget is spent; a level with spawners is dealt once, as
// before.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "RandomBoards.h"
#include "rules/Game.h"
#include "rules/Proof.h"

namespace {

using rules::Cell;

// A small level: 4 × 6 playable cells, six kinds four times each.
rules::Level smallLevel() {
    rules::Level level;
    level.rows = 6;
    level.cols = 8;
    level.kinds = 6;
    return level;
}

// A frame of stones round 4 × 5 cells, ten kinds twice each: no line reaches the ring, and some
// deals cannot be cleared.
rules::Level walledLevel() {
    rules::Level level;
    level.rows = 8;
    level.cols = 9;
    level.kinds = 10;
    for (int32_t r = 1; r <= 6; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            if (r == 1 || c == 1 || r == 6 || c == 7) level.stones.push_back({r, c});
    return level;
}

// The walled level dealt from the seed, with its first pairs taken (up to three), so the board
// has holes for a reshuffle.
rules::Game walledGameWithHoles(uint32_t seed) {
    rules::SeededRandom dealing(seed);
    rules::Game game = rules::Game::start(walledLevel(), rules::deal(walledLevel(), dealing));
    for (int i = 0; i < 3 && game.countPairs().count() > 0; ++i) {
        const rules::Pairs& pairs = game.countPairs();
        const Cell a = pairs.first[0], b = pairs.second[0];
        game.settle(game.take(a, b), a, b);
    }
    return game;
}

// Ice in a corner walled in by two stones: no deal of it can ever be cleared.
rules::Level hopelessLevel() {
    rules::Level level = smallLevel();
    level.stones = {{1, 2}, {2, 1}};
    level.ice = {{1, 1}};
    level.kinds = 5;  // 20 tiles, kinds 0 .. 4 four times each, on the 22 free cells
    return level;
}

// The proof by the solver alone: each board tried is given to it as dealt or shuffled.
rules::ProofBudget bySolver() {
    rules::ProofBudget budget;
    budget.layKinds = false;
    return budget;
}

TEST(Proof, ADealOfALevelWithoutSpawnersIsProvenClearable) {
    int retried = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        rules::SeededRandom random(seed);
        const rules::DealProof p = rules::provenDeal(walledLevel(), random, bySolver());
        ASSERT_TRUE(p.deal.ok);
        ASSERT_TRUE(p.proven) << "seed " << seed;
        ASSERT_EQ(p.solutions.size(), static_cast<size_t>(p.attempts));
        EXPECT_TRUE(p.solutions.back().clearable());
        const rules::Solution again = rules::solve(rules::Game::start(walledLevel(), p.deal));
        EXPECT_TRUE(again.clearable()) << "seed " << seed;
        // Each deal tried before it came from the same stream, one after the other.
        rules::SeededRandom replay(seed);
        rules::Deal last;
        for (int32_t i = 0; i < p.attempts; ++i) last = rules::deal(walledLevel(), replay);
        EXPECT_EQ(last.board, p.deal.board) << "seed " << seed;
        if (p.attempts > 1) ++retried;
    }
    // Some first deals of this level cannot be cleared: the retry was needed.
    EXPECT_GT(retried, 0);
}

TEST(Proof, ALevelWithSpawnersIsDealtOnceAsBefore) {
    rules::Level level = smallLevel();
    level.spawners.push_back({rules::kSpawnFreezes, 3.0f, 5.0f});
    EXPECT_FALSE(rules::provesBoards(level));
    EXPECT_TRUE(rules::provesBoards(smallLevel()));
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        rules::SeededRandom a(seed), b(seed);
        const rules::DealProof p = rules::provenDeal(level, a);
        EXPECT_EQ(p.attempts, 1);
        EXPECT_FALSE(p.proven);
        EXPECT_TRUE(p.solutions.empty());
        EXPECT_EQ(p.deal.board, rules::deal(level, b).board);
        // The stream goes on from the same place.
        EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
    }
}

TEST(Proof, WhenNoDealIsProvenTheLastOneTriedStands) {
    rules::ProofBudget budget = bySolver();
    budget.attempts = 5;
    rules::SeededRandom random(9), replay(9);
    const rules::DealProof p = rules::provenDeal(hopelessLevel(), random, budget);
    ASSERT_TRUE(p.deal.ok);
    EXPECT_FALSE(p.proven);
    EXPECT_EQ(p.attempts, 5);
    ASSERT_EQ(p.solutions.size(), 5u);
    for (const rules::Solution& s : p.solutions) EXPECT_EQ(s.verdict, rules::Solution::Verdict::stuck);
    rules::Deal last;
    for (int i = 0; i < 5; ++i) last = rules::deal(hopelessLevel(), replay);
    EXPECT_EQ(last.board, p.deal.board);
}

// The nodes of every deal tried count against one total: once it is spent no further deal is made.
TEST(Proof, TheDealsTriedShareOneNodeBudget) {
    rules::ProofBudget budget = bySolver();
    budget.attempts = 100;
    budget.solve.nodes = 30;
    budget.totalNodes = 70;
    EXPECT_EQ(budget.next(0).nodes, 30);
    EXPECT_EQ(budget.next(50).nodes, 20);
    EXPECT_EQ(budget.next(70).nodes, 0);
    EXPECT_EQ(budget.next(90).nodes, 0);
    rules::Level level;  // the full standard board: no deal is cleared within 30 nodes
    rules::SeededRandom random(5);
    const rules::DealProof p = rules::provenDeal(level, random, budget);
    EXPECT_FALSE(p.proven);
    int64_t nodes = 0;
    for (const rules::Solution& s : p.solutions) {
        EXPECT_EQ(s.verdict, rules::Solution::Verdict::undecided);
        nodes += s.nodes;
    }
    EXPECT_EQ(nodes, 70);
    EXPECT_EQ(p.attempts, 3);  // 30 + 30 + 10 nodes
}

TEST(Proof, AReshuffleIsProvenClearableAndItsMovesComeFromTheCellsBefore) {
    int retried = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        rules::Game game = walledGameWithHoles(seed);
        const rules::Board before = game.board;
        rules::SeededRandom random(seed * 7);
        const rules::ShuffleProof p = rules::provenShuffle(game, random, true, bySolver());
        ASSERT_EQ(p.shuffle.outcome, rules::Shuffle::Outcome::shuffled);
        ASSERT_TRUE(p.proven) << "seed " << seed;
        EXPECT_TRUE(rules::solve(game).clearable());
        EXPECT_EQ(rulestest::pieces(game.board), rulestest::pieces(before));
        ASSERT_FALSE(p.shuffle.moves.empty());
        for (const rules::Move& m : p.shuffle.moves) EXPECT_EQ(game.board.code(m.to), before.code(m.from));
        if (p.attempts > 1) ++retried;
    }
    EXPECT_GT(retried, 0);
}

TEST(Proof, AnUnprovenReshuffleIsOneShuffleAsBefore) {
    rules::SeededRandom dealing(4);
    const rules::Deal deal = rules::deal(smallLevel(), dealing);
    rules::Game one = rules::Game::start(smallLevel(), deal), two = one;
    rules::SeededRandom a(11), b(11);
    const rules::ShuffleProof p = rules::provenShuffle(one, a, false);
    const rules::Shuffle s = two.reshuffle(b);
    EXPECT_EQ(p.attempts, 1);
    EXPECT_FALSE(p.proven);
    EXPECT_EQ(one.board, two.board);
    EXPECT_EQ(p.shuffle.attempts, s.attempts);
    ASSERT_EQ(p.shuffle.moves.size(), s.moves.size());
    for (size_t i = 0; i < s.moves.size(); ++i) {
        EXPECT_EQ(p.shuffle.moves[i].from, s.moves[i].from);
        EXPECT_EQ(p.shuffle.moves[i].to, s.moves[i].to);
    }
}

TEST(Proof, AHopelessReshuffleStopsAtTheBudget) {
    rules::SeededRandom dealing(2);
    rules::Game game = rules::Game::start(hopelessLevel(), rules::deal(hopelessLevel(), dealing));
    rules::ProofBudget budget = bySolver();
    budget.attempts = 4;
    rules::SeededRandom random(3);
    const rules::ShuffleProof p = rules::provenShuffle(game, random, true, budget);
    EXPECT_EQ(p.shuffle.outcome, rules::Shuffle::Outcome::shuffled);
    EXPECT_FALSE(p.proven);
    EXPECT_EQ(p.attempts, 4);
    EXPECT_GT(game.countPairs().count(), 0);
}

// As the game reshuffles: the shuffled board's kinds laid again in a clearable order; each tile
// still comes from a cell that held its kind, and the order found clears the board.
TEST(Proof, ALaidReshuffleClearsAndEachTileComesFromACellOfItsKind) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        rules::Game game = walledGameWithHoles(seed);
        const rules::Board before = game.board;
        rules::SeededRandom random(seed * 7);
        const rules::ShuffleProof p = rules::provenShuffle(game, random, true);
        ASSERT_EQ(p.shuffle.outcome, rules::Shuffle::Outcome::shuffled);
        ASSERT_TRUE(p.proven) << "seed " << seed;
        EXPECT_TRUE(p.solutions.empty());
        EXPECT_TRUE(rules::clears(game, p.order)) << "seed " << seed;
        EXPECT_EQ(rulestest::pieces(game.board), rulestest::pieces(before));
        ASSERT_FALSE(p.shuffle.moves.empty());
        std::set<std::pair<int32_t, int32_t>> from, to;
        for (const rules::Move& m : p.shuffle.moves) {
            EXPECT_EQ(game.board.code(m.to), before.code(m.from)) << "seed " << seed;
            from.insert({m.from.r, m.from.c});
            to.insert({m.to.r, m.to.c});
        }
        // Every piece moved once, onto a cell of its own.
        EXPECT_EQ(from.size(), p.shuffle.moves.size());
        EXPECT_EQ(to.size(), p.shuffle.moves.size());
    }
}

// A deal with fixed tiles: they keep their kinds and cells, the others are laid again, and the
// order found clears the board.
TEST(Proof, FixedTilesKeepTheirKindsWhenADealIsLaid) {
    rules::Level level = smallLevel();
    level.kinds = 5;
    level.fixedTiles = {{{1, 1}, 4}, {{4, 6}, 4}, {{2, 3}, 0}, {{3, 3}, 0}};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        rules::SeededRandom random(seed);
        const rules::DealProof p = rules::provenDeal(level, random);
        ASSERT_TRUE(p.deal.ok);
        ASSERT_TRUE(p.proven) << "seed " << seed;
        EXPECT_TRUE(p.solutions.empty());
        for (const rules::FixedTile& t : level.fixedTiles) EXPECT_EQ(p.deal.board.code(t.cell), t.kind);
        EXPECT_TRUE(rules::clears(rules::Game::start(level, p.deal), p.order)) << "seed " << seed;
    }
}

}  // namespace
