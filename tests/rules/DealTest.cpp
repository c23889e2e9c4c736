// The deal from a seed: the same seed deals the same board; every open cell is filled with each
// kind an even number of times; the level's entries off the board or repeated are skipped and
// named; a board whose free cells cannot be dealt in pairs is refused.
#include <gtest/gtest.h>

#include <map>

#include "rules/Deal.h"
#include "rules/Game.h"

namespace {

using rules::Cell;

rules::Level smallLevel() {
    rules::Level level;
    level.rows = 6;
    level.cols = 8;
    level.kinds = 6;
    level.stones = {{1, 1}, {0, 3}, {3, 4}, {3, 5}};
    level.crates = {{1, 1}, {2, 2}};
    level.fixedTiles = {{{4, 6}, 3}, {{3, 3}, 9}, {{4, 5}, 3}};
    level.ice = {{4, 6}, {4, 6}, {5, 5}};
    return level;
}

TEST(Deal, TheSameSeedDealsTheSameFullEvenBoard) {
    const rules::Level level = smallLevel();
    rules::SeededRandom r1(11), r2(11), r3(12);
    const rules::Deal a = rules::deal(level, r1), b = rules::deal(level, r2), c = rules::deal(level, r3);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.board, b.board);
    EXPECT_NE(a.board, c.board);
    std::map<int32_t, int> kinds;
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t col = 1; col <= 6; ++col) {
            const int32_t code = a.board.codes[r][col];
            EXPECT_NE(code, rules::kEmpty) << r << "," << col;
            if (rules::isTile(code)) ++kinds[code];
        }
    for (const auto& [kind, n] : kinds) EXPECT_EQ(n % 2, 0) << "kind " << kind;
    EXPECT_EQ(a.board.codes[1][1], rules::kStone);
    EXPECT_EQ(a.board.codes[3][4], rules::kStone);
    EXPECT_EQ(a.board.codes[2][2], rules::kCrate);
    EXPECT_EQ(a.board.codes[4][6], 3);
    EXPECT_TRUE(a.board.iced({4, 6}));
    EXPECT_EQ(a.ice, (std::vector<Cell>{{4, 6}}));
    EXPECT_EQ(a.skipped, (std::vector<std::string>{
                             "stone (0,3) is outside the board", "crate (1,1) is already taken",
                             "fixed tile kind 9 is not a tile kind", "ice (4,6) is outside the board or repeated",
                             "ice (5,5) is outside the board or repeated"}));
    // The deck filled the open cells top row first, one draw each.
    ASSERT_EQ(a.dealt.size(), 18u);
    EXPECT_EQ(a.dealt.front(), (Cell{4, 1}));
    EXPECT_EQ(a.dealt.back(), (Cell{1, 6}));
}

TEST(Deal, AFreeAreaThatCannotBeDealtInPairsIsRefused) {
    rules::Level level = smallLevel();
    level.crates = {{2, 2}, {2, 3}};
    rules::SeededRandom random(1);
    const rules::Deal d = rules::deal(level, random);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.dealt.empty());
}

TEST(Deal, TheGameStartsWithTheLevelsBlockersAndItsKeptIce) {
    const rules::Level level = smallLevel();
    rules::SeededRandom random(3);
    const rules::Deal d = rules::deal(level, random);
    const rules::Game g = rules::Game::start(level, d);
    EXPECT_EQ(g.blockers, (std::vector<Cell>{{1, 1}, {0, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 6}, {5, 5}}));
    EXPECT_EQ(g.iceCells, (std::vector<Cell>{{4, 6}}));
    EXPECT_EQ(g.ice.single, (std::vector<Cell>{{4, 6}}));
}

}  // namespace
