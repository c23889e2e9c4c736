// Taking back the last pair: the game comes back exactly as it was before the take (its saved-board
// text, ice lists, blockers, queued freezes and the score), movement included; one step only, and
// never across a reshuffle, a spawner's tick, broken ice or a spawner's clock the take stopped.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "RandomBoards.h"
#include "rules/BoardText.h"
#include "rules/Game.h"
#include "rules/Random.h"
#include "rules/Undo.h"

namespace {

using rules::Cell;
using rules::Undo;

rules::Game gameOn(const rules::Board& board, std::vector<rules::Rule> rules) {
    rules::Game g;
    g.board = board;
    g.rules = std::move(rules);
    for (int32_t r = 1; r <= g.board.rows() - 2; ++r)
        for (int32_t c = 1; c <= g.board.cols() - 2; ++c) {
            if (g.board.code({r, c}) == rules::kStone) g.blockers.push_back({r, c});
            if (g.board.iced({r, c})) g.iceCells.push_back({r, c}), g.blockers.push_back({r, c});
        }
    g.regroup();
    return g;
}

// The take as the board controller runs it: the undo keeps the game, the model removes the pair
// (already checked at the tap) and its rule pass packs the segments, then the undo hears the
// take is over. False when the board has no pair.
bool takeFirstPair(rules::Game& g, Undo& undo, int32_t score) {
    const rules::Pairs& pairs = g.countPairs();
    if (pairs.count() == 0) return false;
    const Cell a = pairs.first[0], b = pairs.second[0];
    undo.keep(g, score);
    const rules::Removal removal = g.remove(a, b);
    if (!removal.cleared) g.settle(removal, a, b);
    undo.takeOver(g);
    return true;
}

TEST(Undo, TakesBackThePairAndItsMovementExactly) {
    std::mt19937 rng(11u);
    int undone = 0, slid = 0;
    for (int round = 0; round < 300; ++round) {
        const int direction = round % 5;  // 0: no movement, 1..4: the four directions
        std::vector<rules::Rule> rules;
        if (direction) rules.push_back({direction, Cell{1, 1}, Cell{8, 16}});
        rules::Game g = gameOn(rulestest::randomBoard(rng, 0.4 + 0.25 * (round % 3)), rules);
        Undo undo;
        const int32_t score = 10 * round;
        const std::string before = rules::BoardText::write(g.board);
        const rules::Game kept = g;
        if (!takeFirstPair(g, undo, score)) continue;
        if (undo.refusal() == Undo::Refusal::ice) continue;  // checked below
        ASSERT_EQ(undo.refusal(), Undo::Refusal::none) << "round " << round;
        const std::string after = rules::BoardText::write(g.board);
        ASSERT_NE(after, before);
        std::optional<Undo::Point> back = undo.takeBack();
        ASSERT_TRUE(back);
        g = std::move(back->game);
        EXPECT_EQ(rules::BoardText::write(g.board), before) << "round " << round;
        EXPECT_EQ(g.iceCells, kept.iceCells);
        EXPECT_EQ(g.blockers, kept.blockers);
        EXPECT_EQ(g.ice.single, kept.ice.single);
        EXPECT_EQ(g.pending, kept.pending);
        EXPECT_EQ(back->score, score);
        // One step only: the take-back itself cannot be taken back, nor the same take twice.
        EXPECT_EQ(undo.refusal(), Undo::Refusal::nothing);
        EXPECT_FALSE(undo.takeBack());
        // The game plays on from there: the same take gives the same board again.
        Undo again;
        ASSERT_TRUE(takeFirstPair(g, again, score));
        EXPECT_EQ(rules::BoardText::write(g.board), after);
        ++undone;
        // More than the pair changed: the movement that followed went back too.
        int changed = 0;
        const rules::Board& b = kept.board;
        for (int32_t r = 1; r <= 8; ++r)
            for (int32_t c = 1; c <= 16; ++c) changed += b.codes[r][c] != g.board.codes[r][c];
        if (changed > 2) ++slid;
    }
    EXPECT_GT(undone, 150);
    EXPECT_GT(slid, 50);
}

TEST(Undo, NeverCrossesAReshuffleASpawnersTickBrokenIceOrAStoppedClock) {
    // Two pairs of kind 0 side by side, and a pair of kind 1 with ice beside it.
    rules::Board board(10, 18);
    board.codes[1][1] = board.codes[1][2] = 0;
    board.codes[3][1] = board.codes[3][2] = 0;
    board.codes[5][1] = board.codes[5][2] = 1;
    board.codes[6][1] = 2;
    board.ice[6][1] = rules::kIce;
    board.codes[6][5] = 2;
    struct Case {
        const char* what;
        std::function<void(rules::Game&, Undo&)> after;  // what happens after a take of kind 0
        Undo::Refusal why;
    };
    const Case cases[] = {
        {"nothing", [](rules::Game&, Undo&) {}, Undo::Refusal::none},
        {"a reshuffle",
         [](rules::Game& g, Undo& undo) {
             rules::SeededRandom random(3);
             g.reshuffle(random);
             undo.reshuffled();
         },
         Undo::Refusal::reshuffled},
        {"a spawner's tick",
         [](rules::Game& g, Undo& undo) {
             g.pending.emplace(Cell{3, 1}, Cell{3, 1});
             g.freeze();
             undo.spawnerTicked();
         },
         Undo::Refusal::spawner},
        {"a stopped clock", [](rules::Game&, Undo& undo) { undo.clockStopped(); }, Undo::Refusal::clockStopped},
        {"a new deal", [](rules::Game&, Undo& undo) { undo.forget(); }, Undo::Refusal::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules::Game g = gameOn(board, {});
        Undo undo;
        EXPECT_EQ(undo.refusal(), Undo::Refusal::nothing) << "before any take";
        undo.keep(g, 0);
        ASSERT_TRUE(g.remove({1, 1}, {1, 2}).taken);
        EXPECT_EQ(undo.refusal(), Undo::Refusal::taking) << "the pair is still leaving";
        undo.takeOver(g);
        c.after(g, undo);
        const std::string now = rules::BoardText::write(g.board);
        EXPECT_EQ(undo.refusal(), c.why);
        EXPECT_EQ(undo.takeBack().has_value(), c.why == Undo::Refusal::none);
        // A later tick or reshuffle does not change the reason nor bring the take back.
        undo.spawnerTicked();
        undo.reshuffled();
        EXPECT_EQ(undo.refusal(), c.why == Undo::Refusal::none ? Undo::Refusal::nothing : c.why);
        EXPECT_FALSE(undo.takeBack());
        EXPECT_EQ(rules::BoardText::write(g.board), now) << "the undo never touches the game";
    }
    // A tick while the pair is still leaving makes the take final as well.
    {
        rules::Game g = gameOn(board, {});
        Undo undo;
        undo.keep(g, 0);
        g.remove({1, 1}, {1, 2});
        undo.spawnerTicked();
        undo.takeOver(g);
        EXPECT_EQ(undo.refusal(), Undo::Refusal::spawner);
        EXPECT_FALSE(undo.takeBack());
    }
    // The pair of kind 1 breaks the ice beside it: that take is final, and the one before it too.
    rules::Game g = gameOn(board, {});
    Undo undo;
    ASSERT_TRUE(takeFirstPair(g, undo, 0));
    undo.keep(g, 10);
    const rules::Removal removal = g.remove({5, 1}, {5, 2});
    ASSERT_FALSE(removal.freedIce.empty());
    undo.takeOver(g);
    EXPECT_EQ(undo.refusal(), Undo::Refusal::ice);
    EXPECT_FALSE(undo.takeBack());
    // A tick after the ice keeps the first reason.
    undo.spawnerTicked();
    EXPECT_EQ(undo.refusal(), Undo::Refusal::ice);
}

}  // namespace
