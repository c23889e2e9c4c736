// Kinds laid in a clearable order: the board is played with its tiles as one kind, each pair taken
// gets the next kind, and the order found clears the board on the running game, for each movement
// rule, with stones, crates and ice.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "RandomBoards.h"
#include "rules/BoardText.h"
#include "rules/Clearable.h"
#include "rules/Deal.h"
#include "rules/Game.h"
#include "rules/Solver.h"

namespace {

using rules::Cell;

struct Case {
    const char* name;
    int32_t direction;  // 0: no movement
    bool obstacles;     // stones, crates and ice on drawn cells
};

// A level of 4 × 6 playable cells, every free cell dealt, with the case's rule over all of them
// and its obstacles drawn from `rng`.
rules::Level smallLevel(const Case& k, std::mt19937& rng) {
    rules::Level level;
    level.rows = 6;
    level.cols = 8;
    level.kinds = 5;
    if (k.direction != 0) level.rules.push_back({k.direction, Cell{1, 1}, Cell{4, 6}});
    if (k.obstacles) {
        std::uniform_int_distribution<int> die(0, 9);
        for (int32_t r = 1; r <= 4; ++r)
            for (int32_t c = 1; c <= 6; ++c) {
                const int roll = die(rng);
                if (roll == 0) level.stones.push_back({r, c});
                if (roll == 1) level.crates.push_back({r, c});
                if (roll == 2 || roll == 3) level.ice.push_back({r, c});
            }
    }
    return level;
}

// Everything but the tiles' kinds: stones, crates, ice, and which cells hold a tile.
std::string shape(const rules::Board& b) {
    std::string out;
    for (int32_t r = 0; r < b.rows(); ++r)
        for (int32_t c = 0; c < b.cols(); ++c) {
            const int32_t code = b.codes[r][c];
            out += rules::isTile(code) ? 't' : code == rules::kEmpty ? '.' : code == rules::kStone ? '#' : '+';
            out += b.ice[r][c] != rules::kEmpty ? '*' : ' ';
        }
    return out;
}

class LaidClearable : public ::testing::TestWithParam<Case> {};

TEST_P(LaidClearable, TheOrderFoundClearsTheBoardAndOnlyTheKindsChange) {
    const Case& k = GetParam();
    std::mt19937 rng(99u + static_cast<uint32_t>(k.direction * 2 + k.obstacles));
    int laid = 0, tried = 0, clearable = 0;
    rules::SolveBudget unlimited;
    unlimited.nodes = 1'000'000;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        const rules::Level level = smallLevel(k, rng);
        rules::SeededRandom random(seed);
        const rules::Deal deal = rules::deal(level, random);
        if (!deal.ok) continue;
        ++tried;
        rules::Game game = rules::Game::start(level, deal);
        const std::optional<std::vector<int32_t>> kinds = rules::pairKindsOf(game.board);
        ASSERT_TRUE(kinds.has_value());
        const rules::Board before = game.board;
        if (rules::solve(game, unlimited).clearable()) ++clearable;
        const std::optional<rules::PairOrder> order = rules::layClearable(game, *kinds, random);
        const std::string trace = std::string(k.name) + " seed " + std::to_string(seed) + "\n" +
                                  rules::BoardText::write(game.board);
        if (!order) {
            EXPECT_EQ(game.board, before) << trace;  // a failed play leaves the board alone
            continue;
        }
        ++laid;
        EXPECT_EQ(shape(game.board), shape(before)) << trace;
        EXPECT_EQ(rulestest::pieces(game.board), rulestest::pieces(before)) << trace;
        EXPECT_EQ(order->size(), kinds->size()) << trace;
        EXPECT_TRUE(rules::clears(game, *order)) << trace;
        // The solver, on its own, agrees.
        EXPECT_TRUE(rules::solve(game, unlimited).clearable()) << trace;
        // Without its last pair the order leaves two tiles.
        rules::PairOrder shorter = *order;
        shorter.pop_back();
        EXPECT_FALSE(rules::clears(game, shorter)) << trace;
    }
    // Most deals that can be cleared in some order at all get a clearable order of kinds.
    EXPECT_GE(tried, 60) << k.name;
    EXPECT_GE(laid, clearable / 2) << k.name;
    EXPECT_GE(laid, 20) << k.name;
}

INSTANTIATE_TEST_SUITE_P(EachMovementRule, LaidClearable,
                         ::testing::Values(Case{"NoMovement", 0, false}, Case{"NoMovementObstacles", 0, true},
                                           Case{"Left", rules::kLeft, true}, Case{"Right", rules::kRight, true},
                                           Case{"Up", rules::kUp, true}, Case{"Down", rules::kDown, true},
                                           Case{"DownPlain", rules::kDown, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An order that is not one: a pair of two kinds, a pair not joined, a pair taken twice.
TEST(LaidClearable, AnOrderThatCannotBeTakenDoesNotClear) {
    rules::Board b(5, 6);
    b.codes[1][1] = 0;
    b.codes[1][2] = 0;
    b.codes[3][1] = 1;
    b.codes[3][4] = 1;
    rules::Game g;
    g.board = b;
    EXPECT_TRUE(rules::clears(g, {{Cell{1, 1}, Cell{1, 2}}, {Cell{3, 1}, Cell{3, 4}}}));
    EXPECT_FALSE(rules::clears(g, {{Cell{1, 1}, Cell{3, 1}}, {Cell{1, 2}, Cell{3, 4}}}));
    EXPECT_FALSE(rules::clears(g, {{Cell{1, 1}, Cell{1, 2}}, {Cell{1, 1}, Cell{1, 2}}}));
    EXPECT_FALSE(rules::clears(g, {}));
}

TEST(LaidClearable, KindsComeInPairsOrNotAtAll) {
    rules::Board b(5, 6);
    b.codes[1][1] = 3;
    b.codes[1][2] = 3;
    b.codes[2][1] = 3;
    b.codes[2][2] = 3;
    b.codes[3][3] = 0;
    b.codes[3][4] = 0;
    b.codes[2][4] = rules::kStone;
    b.codes[2][3] = rules::kCrate;
    EXPECT_EQ(rules::pairKindsOf(b), (std::vector<int32_t>{0, 3, 3}));
    b.codes[3][4] = 1;
    EXPECT_FALSE(rules::pairKindsOf(b).has_value());
}

}  // namespace
