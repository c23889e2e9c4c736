// The game's removal without the take's checks, the ice it breaks and the ice laid at once: the
// ice list and the blockers follow the board.
#include <gtest/gtest.h>

#include <random>

#include "RandomBoards.h"
#include "rules/Game.h"

namespace {

using rules::Cell;

// Builds a game straight from a board, without a level or a deal. The ice cells enter both lists
// in row order, skipping the outermost rows and columns: a board of 10 by 18 is scanned over rows
// 1 to 8 and columns 1 to 16.
rules::Game gameOn(const rules::Board& board) {
    rules::Game g;
    g.board = board;
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (board.iced(Cell{r, c})) {
                g.iceCells.push_back(Cell{r, c});
                g.blockers.push_back(Cell{r, c});
            }
    // Runs after the loops, so that the ice list is complete when the game regroups.
    g.regroup();
    return g;
}

TEST(GameRemoval, ATakeablePairIsRemovedAsTheTakeRemovesIt) {
    std::mt19937 rng(77);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const rules::Board board = rulestest::randomBoard(rng, 0.6);
        rules::Game taking = gameOn(board);
        const rules::Pairs& pairs = taking.countPairs();
        if (pairs.count() == 0) continue;
        // Copied by value, so the cells stay the same while the take changes the game that
        // returned the pairs.
        const Cell a = pairs.first[0], b = pairs.second[0];
        // Copied before the take, so both removals start from the same state.
        rules::Game removing = taking;
        const rules::Removal took = taking.take(a, b);
        const rules::Removal removed = removing.remove(a, b);
        ASSERT_TRUE(took.taken && removed.taken);
        EXPECT_TRUE(removed.line.empty());
        EXPECT_EQ(removed.freedIce, took.freedIce);
        EXPECT_EQ(removed.cleared, took.cleared);
        EXPECT_TRUE(removing.board == taking.board);
        EXPECT_EQ(removing.iceCells, taking.iceCells);
        EXPECT_EQ(removing.blockers, taking.blockers);
        ++compared;
    }
    // Rounds without a pair are skipped; this keeps the test from passing with hardly any
    // comparison made.
    EXPECT_GT(compared, 100);
}

TEST(GameRemoval, RemovesWithoutTheChecksAndBreaksTheIceAroundBoth) {
    rules::Board board(10, 18);
    board.codes[4][4] = 1;
    board.codes[4][9] = 2;  // another kind, far away: no take
    board.codes[5][4] = 3;
    board.ice[5][4] = rules::kIce;
    board.codes[4][10] = 4;
    board.ice[4][10] = rules::kIce;
    rules::Game g = gameOn(board);
    // The same game is used below, so the refused take has to leave both tiles in place.
    ASSERT_FALSE(g.take(Cell{4, 4}, Cell{4, 9}).taken);
    const rules::Removal r = g.remove(Cell{4, 4}, Cell{4, 9});
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(g.board.codes[4][4], rules::kEmpty);
    EXPECT_EQ(g.board.codes[4][9], rules::kEmpty);
    // The ice at (5,4) touches the first cell and that at (4,10) the second; the list follows that
    // order.
    EXPECT_EQ(r.freedIce, (std::vector<Cell>{{5, 4}, {4, 10}}));
    EXPECT_TRUE(g.iceCells.empty());
    EXPECT_TRUE(g.blockers.empty());
    EXPECT_TRUE(g.ice.single.empty());
    EXPECT_FALSE(r.cleared);  // the freed tiles are left
}

TEST(GameRemoval, IceLaidAtOnceJoinsTheListAndTheBlockers) {
    rules::Board board(10, 18);
    board.codes[2][2] = 6;
    rules::Game g = gameOn(board);
    // Changes only the game's own state, so the board, the ice list and the blockers are each
    // checked afterwards.
    g.addIce(Cell{2, 2});
    EXPECT_TRUE(g.board.iced(Cell{2, 2}));
    EXPECT_EQ(g.iceCells, (std::vector<Cell>{{2, 2}}));
    EXPECT_EQ(g.blockers, (std::vector<Cell>{{2, 2}}));
    // Breaking it again takes it out of both.
    EXPECT_EQ(g.breakIceNextTo(Cell{2, 3}), (std::vector<Cell>{{2, 2}}));
    EXPECT_TRUE(g.iceCells.empty());
    EXPECT_TRUE(g.blockers.empty());
}

}  // namespace
