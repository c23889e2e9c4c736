// A removal takes exactly its two tiles: the rest of the board keeps its pieces (as a multiset,
// also after the movement rules have packed them), and ice breaks only next to the pair.
#include <gtest/gtest.h>

#include <random>

#include "RandomBoards.h"
#include "rules/Game.h"

namespace {

using rules::Cell;

// Each rule direction over the playable cells (a rule reaching into the ring would pack tiles
// into it), or over a part of them, or none.
std::vector<rules::Rule> someRules(int round, const rules::Board& b) {
    const int direction = round % 5;
    if (direction == 0) return {};
    if (round % 2) return {{direction, Cell{1, 1}, Cell{b.rows() - 2, b.cols() - 2}}};
    return {{direction, Cell{b.rows() - 2, b.cols() / 2}, Cell{2, 1}}, {5 - direction, Cell{1, 1}, Cell{3, 4}}};
}

TEST(RemovalProperty, NeverChangesTheMultisetOfTheOtherTiles) {
    std::mt19937 rng(7u);
    int taken = 0;
    for (int round = 0; round < 300; ++round) {
        rules::Game g;
        g.board = rulestest::randomBoard(rng, 0.3 + 0.6 * (round % 4) / 3.0);
        g.rules = someRules(round, g.board);
        for (int32_t r = 1; r <= g.board.rows() - 2; ++r)
            for (int32_t c = 1; c <= g.board.cols() - 2; ++c) {
                if (g.board.iced({r, c})) g.iceCells.push_back({r, c}), g.blockers.push_back({r, c});
                if (g.board.code({r, c}) == rules::kStone) g.blockers.push_back({r, c});
            }
        g.regroup();
        const rules::Pairs& pairs = g.countPairs();
        if (pairs.count() == 0) continue;
        const size_t i = std::uniform_int_distribution<size_t>(0, pairs.first.size() - 1)(rng);
        const Cell a = pairs.first[i], b = pairs.second[i];
        auto expected = rulestest::pieces(g.board);
        const int32_t kind = g.board.code(a);
        if ((expected[kind] -= 2) == 0) expected.erase(kind);
        const rules::Board before = g.board;

        const rules::Removal removal = g.take(a, b);
        ASSERT_TRUE(removal.taken);
        ++taken;
        EXPECT_EQ(rulestest::pieces(g.board), expected) << "round " << round;
        for (const Cell& n : removal.freedIce) {
            EXPECT_TRUE(before.iced(n));
            EXPECT_FALSE(g.board.iced(n));
            EXPECT_EQ(std::abs(n.r - a.r) + std::abs(n.c - a.c) == 1 || std::abs(n.r - b.r) + std::abs(n.c - b.c) == 1,
                      true);
        }
        g.settle(removal, a, b);
        EXPECT_EQ(rulestest::pieces(g.board), expected) << "round " << round << " after the rules";
        // Stones stay where they were.
        for (int32_t r = 1; r <= g.board.rows() - 2; ++r)
            for (int32_t c = 1; c <= g.board.cols() - 2; ++c)
                EXPECT_EQ(before.code({r, c}) == rules::kStone, g.board.code({r, c}) == rules::kStone);
    }
    EXPECT_GT(taken, 200);
}

TEST(RemovalProperty, ARefusedPairChangesNothing) {
    rules::Game g;
    g.board = rules::Board(4, 6);
    g.board.codes[1][1] = 3;
    g.board.codes[1][4] = 3;
    g.board.codes[1][2] = 5;  // between them, and the ring is reachable: a U joins them
    g.board.codes[2][1] = 4;
    g.board.codes[2][4] = 4;
    g.board.ice[2][4] = rules::kIce;
    const rules::Board before = g.board;
    for (const auto& [a, b] : std::vector<std::pair<Cell, Cell>>{
             {{1, 1}, {1, 2}}, {{2, 1}, {2, 4}}, {{1, 1}, {1, 1}}, {{0, 1}, {1, 1}}, {{1, 3}, {1, 4}}}) {
        const rules::Removal r = g.take(a, b);
        EXPECT_FALSE(r.taken);
        EXPECT_TRUE(r.line.empty());
        EXPECT_EQ(g.board, before);
    }
    EXPECT_TRUE(g.take({1, 1}, {1, 4}).taken);
}

}  // namespace
