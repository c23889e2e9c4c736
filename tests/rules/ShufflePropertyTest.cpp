// A shuffle moves the tiles and crates among their own cells: the multiset of pieces, the stones
// and the ice stay; crates never go under ice while a cell free of ice is left; and it ends with a
// takeable pair, or says why it could not.
#include <gtest/gtest.h>

#include <random>

#include "RandomBoards.h"
#include "rules/Ice.h"
#include "rules/PairCounter.h"
#include "rules/Shuffle.h"

namespace {

using rules::Board;
using rules::Cell;

TEST(ShuffleProperty, KeepsTheMultisetTheStonesAndTheIce) {
    std::mt19937 rng(99u);
    int shuffled = 0;
    for (int round = 0; round < 200; ++round) {
        Board board = rulestest::randomBoard(rng, 0.2 + 0.75 * (round % 5) / 4.0);
        const Board before = board;
        rules::SeededRandom random(static_cast<uint32_t>(round));
        int32_t inARow = 0;
        const rules::Shuffle s = rules::shuffle(board, random, inARow);
        EXPECT_EQ(rulestest::pieces(board), rulestest::pieces(before)) << "round " << round;
        for (int32_t r = 0; r < board.rows(); ++r)
            for (int32_t c = 0; c < board.cols(); ++c) {
                EXPECT_EQ(board.ice[r][c], before.ice[r][c]);
                EXPECT_EQ(board.codes[r][c] == rules::kStone, before.codes[r][c] == rules::kStone);
                EXPECT_EQ(board.codes[r][c] == rules::kEmpty, before.codes[r][c] == rules::kEmpty);
            }
        for (const rules::Move& m : s.moves) EXPECT_EQ(board.code(m.to), before.code(m.from));
        rules::PairCounter counter;
        switch (s.outcome) {
            case rules::Shuffle::Outcome::shuffled:
                ++shuffled;
                EXPECT_GT(counter.count(board).count(), 0);
                EXPECT_EQ(inARow, 0);
                break;
            case rules::Shuffle::Outcome::iceLost:
                EXPECT_TRUE(rules::tooFewFreeTiles(board));
                break;
            case rules::Shuffle::Outcome::noPair:
                EXPECT_EQ(s.attempts, rules::Shuffle::kMaxAttempts);
                EXPECT_EQ(inARow, 0);
                break;
        }
    }
    EXPECT_GT(shuffled, 150);
}

TEST(ShuffleProperty, TheSameSeedShufflesTheSameWay) {
    std::mt19937 rng(5u);
    const Board start = rulestest::randomBoard(rng, 0.8);
    Board one = start, two = start;
    rules::SeededRandom r1(42), r2(42);
    int32_t n1 = 0, n2 = 0;
    rules::shuffle(one, r1, n1);
    rules::shuffle(two, r2, n2);
    EXPECT_EQ(one, two);
    EXPECT_NE(one, start);
}

// Two tiles of different kinds and nothing else: no arrangement has a pair, so after 500
// attempts the shuffle gives up; the count goes on across calls until then.
TEST(ShuffleProperty, GivesUpAfterFiveHundredAttemptsInARow) {
    Board board(4, 5);
    board.codes[1][1] = 1;
    board.codes[1][2] = 2;
    board.codes[2][1] = 3;
    rules::SeededRandom random(1);
    int32_t inARow = 498;
    const rules::Shuffle s = rules::shuffle(board, random, inARow);
    EXPECT_EQ(s.outcome, rules::Shuffle::Outcome::noPair);
    EXPECT_EQ(s.attempts, 2);
    EXPECT_EQ(inARow, 0);
    EXPECT_EQ(rules::shuffle(board, random, inARow).attempts, rules::Shuffle::kMaxAttempts);
}

}  // namespace
