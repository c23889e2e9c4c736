// The pair count's hint cells: the last pair of cells the count tried, and none from a count that
// tried none, whatever an earlier count tried.
#include <gtest/gtest.h>

#include "rules/PairCounter.h"

namespace {

using rules::Board;
using rules::Cell;

TEST(PairCounter, KeepsTheLastCellsOfThisCountOnly) {
    Board board(10, 18);
    board.codes[2][2] = 4;
    board.codes[2][5] = 4;
    board.codes[6][3] = 7;
    board.codes[7][9] = 7;
    rules::PairCounter counter;
    const rules::Pairs& pairs = counter.count(board);
    EXPECT_EQ(pairs.count(), 2);
    ASSERT_TRUE(pairs.lastFirst && pairs.lastSecond);
    EXPECT_EQ(*pairs.lastFirst, (Cell{6, 3}));
    EXPECT_EQ(*pairs.lastSecond, (Cell{7, 9}));

    // Tiles of distinct kinds: nothing is tried, so nothing is named.
    Board lone(10, 18);
    lone.codes[3][3] = 1;
    lone.codes[4][4] = 2;
    const rules::Pairs& none = counter.count(lone);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.tiles, 2);
    EXPECT_FALSE(none.lastFirst);
    EXPECT_FALSE(none.lastSecond);
}

}  // namespace
