// The solver against an exhaustive search on small boards: it never calls a clearable board stuck
// nor a stuck one clearable, for each movement rule, with stones, crates and ice; the pairs it
// gives clear the board when the running game takes them; its budget is a node count.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "RandomBoards.h"
#include "rules/BoardText.h"
#include "rules/Game.h"
#include "rules/Ice.h"
#include "rules/Solver.h"

namespace {

using rules::Board;
using rules::Cell;
using rules::Solution;
using Verdict = rules::Solution::Verdict;

// The game on a board as the running game keeps it: the ice list and the blockers (stones, then
// ice) from the board itself.
rules::Game gameOn(const Board& board, const std::vector<rules::Rule>& rules) {
    rules::Game g;
    g.board = board;
    g.rules = rules;
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (board.code({r, c}) == rules::kStone) g.blockers.push_back({r, c});
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (board.iced({r, c})) g.iceCells.push_back({r, c}), g.blockers.push_back({r, c});
    g.regroup();
    return g;
}

// Every order of taking pairs, through the running game's own take, settle and dead-end test;
// boards already found lost are remembered by their saved-board text.
class Exhaustive {
  public:
    bool clearable(const rules::Game& g) {
        if (g.board.cleared()) return true;
        if (g.deadEnd().lost) return false;
        return search(g);
    }

  private:
    std::set<std::string> lost_;

    bool search(const rules::Game& g) {
        const std::string key = rules::BoardText::write(g.board);
        if (lost_.count(key)) return false;
        rules::Game counting = g;
        const rules::Pairs pairs = counting.countPairs();
        for (size_t i = 0; i < pairs.first.size(); ++i) {
            rules::Game next = g;
            const rules::Removal removal = next.take(pairs.first[i], pairs.second[i]);
            if (!removal.taken) continue;
            if (removal.cleared) return true;
            next.settle(removal, pairs.first[i], pairs.second[i]);
            if (!next.deadEnd().lost && search(next)) return true;
        }
        lost_.insert(key);
        return false;
    }
};

enum class Obstacles {
    none,    // tiles only
    walled,  // a frame of stones on the outer playable cells, full of tiles inside: no line reaches the ring
    mixed,   // stones and crates on some free cells, some tiles and crates under ice
};

// A small board whose kinds come in pairs: `tiles` tiles of `kinds` kinds on random cells (inside
// the frame when walled), and the obstacles.
Board smallBoard(std::mt19937& rng, int32_t rows, int32_t cols, int32_t tiles, int32_t kinds, Obstacles obstacles) {
    Board b(rows, cols);
    std::vector<Cell> cells;
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c) {
            const bool frame = r == 1 || c == 1 || r == rows - 2 || c == cols - 2;
            if (obstacles == Obstacles::walled && frame)
                b.codes[r][c] = rules::kStone;
            else
                cells.push_back({r, c});
        }
    std::shuffle(cells.begin(), cells.end(), rng);
    std::uniform_int_distribution<int32_t> kind(0, kinds - 1);
    size_t next = 0;
    for (int32_t i = 0; i < tiles / 2 && next + 1 < cells.size(); ++i) {
        const int32_t k = kind(rng);
        b.codes[cells[next].r][cells[next].c] = k;
        b.codes[cells[next + 1].r][cells[next + 1].c] = k;
        next += 2;
    }
    if (obstacles == Obstacles::mixed) {
        std::uniform_int_distribution<int> die(0, 5);
        for (; next < cells.size(); ++next) {
            const int roll = die(rng);
            if (roll == 0) b.codes[cells[next].r][cells[next].c] = rules::kStone;
            if (roll == 1) b.codes[cells[next].r][cells[next].c] = rules::kCrate;
        }
        std::uniform_int_distribution<int> ice(0, 6);
        for (const Cell& p : cells)
            if (b.code(p) != rules::kEmpty && b.code(p) != rules::kStone && ice(rng) == 0) b.ice[p.r][p.c] = rules::kIce;
    }
    return b;
}

// A movement rule set: none, one rule per direction over the playable cells, or two rules
// splitting them (the second over the lower left part only).
std::vector<rules::Rule> rulesFor(int32_t direction, bool split, const Board& b) {
    if (direction == 0) return {};
    const Cell low{1, 1}, high{b.rows() - 2, b.cols() - 2};
    if (!split) return {{direction, low, high}};
    const int32_t opposite = direction == rules::kLeft ? rules::kRight
                             : direction == rules::kRight ? rules::kLeft
                             : direction == rules::kUp    ? rules::kDown
                                                          : rules::kUp;
    return {{direction, Cell{high.r, b.cols() / 2}, Cell{low.r, high.c}}, {opposite, low, Cell{2, b.cols() / 2 - 1}}};
}

// Takes the solver's pairs on the running game: each is taken, no dead end comes on the way, and
// the last clears the board.
void expectPairsClear(const rules::Game& start, const Solution& s, const std::string& trace) {
    rules::Game g = start;
    for (size_t i = 0; i < s.pairs.size(); ++i) {
        const auto& [a, b] = s.pairs[i];
        const rules::Removal removal = g.take(a, b);
        ASSERT_TRUE(removal.taken) << trace << " pair " << i;
        if (removal.cleared) {
            EXPECT_EQ(i + 1, s.pairs.size()) << trace;
            return;
        }
        g.settle(removal, a, b);
        ASSERT_FALSE(g.deadEnd().lost) << trace << " after pair " << i;
    }
    EXPECT_TRUE(g.board.cleared()) << trace;
}

struct Case {
    const char* name;
    int32_t direction;  // 0: no movement
    bool split;
    bool mixed;         // stones, crates and ice; else half the boards are walled
};

class SolverAgainstExhaustive : public ::testing::TestWithParam<Case> {};

TEST_P(SolverAgainstExhaustive, NeverCallsAClearableBoardStuckNorTheReverse) {
    const Case& k = GetParam();
    std::mt19937 rng(1234u + static_cast<uint32_t>(k.direction * 10 + k.split * 2 + k.mixed));
    std::map<Verdict, int> seen;
    for (int round = 0; round < 300; ++round) {
        // Tiles on a small open board reach the ring too easily to get stuck: without ice and
        // crates every other board is a frame of stones full of tiles.
        const Obstacles obstacles = k.mixed ? Obstacles::mixed : round % 2 ? Obstacles::walled : Obstacles::none;
        const int32_t grow = obstacles == Obstacles::walled ? 2 : 0;
        const int32_t rows = 5 + grow + (round / 2) % 2, cols = 6 + grow + (round / 4) % 2;
        const int32_t inside = (rows - 2 - grow) * (cols - 2 - grow);
        const int32_t tiles = obstacles == Obstacles::walled ? inside - inside % 2 : 6 + 2 * (round % 4);
        const Board board = smallBoard(rng, rows, cols, tiles, obstacles == Obstacles::walled ? tiles / 2 : 4, obstacles);
        const rules::Game game = gameOn(board, rulesFor(k.direction, k.split, board));
        const std::string trace = std::string(k.name) + " round " + std::to_string(round) + "\n" +
                                  rules::BoardText::write(board);
        rules::SolveBudget unlimited;
        unlimited.nodes = 1'000'000;
        const Solution s = rules::solve(game, unlimited);
        ASSERT_NE(s.verdict, Verdict::undecided) << trace;
        ++seen[s.verdict];
        const bool truth = Exhaustive().clearable(game);
        EXPECT_EQ(s.clearable(), truth) << trace << "\nsolver: " << rules::verdictName(s.verdict);
        if (s.clearable()) expectPairsClear(game, s, trace);
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GE(seen[Verdict::clearable], 20) << k.name;
    EXPECT_GE(seen[Verdict::stuck], 10) << k.name;
}

INSTANTIATE_TEST_SUITE_P(
    EachMovementRule, SolverAgainstExhaustive,
    ::testing::Values(Case{"NoMovement", 0, false, false}, Case{"NoMovementStonesIce", 0, false, true},
                      Case{"Left", rules::kLeft, false, true}, Case{"Right", rules::kRight, false, true},
                      Case{"Up", rules::kUp, false, true}, Case{"Down", rules::kDown, false, true},
                      Case{"DownPlain", rules::kDown, false, false}, Case{"SplitLeftRight", rules::kLeft, true, true},
                      Case{"SplitDownUp", rules::kDown, true, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The ice test the solver uses is the game's own (iceDeadEnd over the grouping of the iced cells).
TEST(Solver, ItsIceTestIsTheGamesDeadEndTest) {
    std::mt19937 rng(77u);
    int lost = 0;
    for (int round = 0; round < 400; ++round) {
        const Board board = rulestest::randomBoard(rng, 0.2 + 0.7 * (round % 5) / 4.0);
        const rules::Game g = gameOn(board, {});
        EXPECT_EQ(rules::iceLost(board), g.deadEnd().lost) << rules::BoardText::write(board);
        lost += g.deadEnd().lost ? 1 : 0;
    }
    EXPECT_GT(lost, 20);
}

TEST(Solver, ABoardLeftWithIceThatCannotBreakIsStuck) {
    // Kind 1 twice, the second under ice walled in by stones and the ring: taking the other pair
    // never frees it.
    Board b(5, 6);
    b.codes[1][1] = 1;
    b.ice[1][1] = rules::kIce;
    b.codes[1][2] = rules::kStone;
    b.codes[2][1] = rules::kStone;
    b.codes[3][3] = 1;
    b.codes[3][4] = 2;
    b.codes[2][4] = 2;
    EXPECT_EQ(rules::solve(gameOn(b, {})).verdict, Verdict::stuck);
    // With a pair next to the ice it breaks, and the board clears.
    b.codes[2][1] = 3;
    b.codes[2][2] = 3;
    const Solution s = rules::solve(gameOn(b, {}));
    ASSERT_EQ(s.verdict, Verdict::clearable);
    expectPairsClear(gameOn(b, {}), s, "freed ice");
}

TEST(Solver, AClearedBoardIsClearableWithNoPair) {
    Board b(5, 6);
    b.codes[2][2] = rules::kStone;
    b.codes[2][3] = rules::kCrate;
    const Solution s = rules::solve(gameOn(b, {}));
    EXPECT_EQ(s.verdict, Verdict::clearable);
    EXPECT_TRUE(s.pairs.empty());
}

// The budget is a count of boards: the same board with the same budget gives the same verdict
// and count, and a budget too small for the board leaves it undecided.
TEST(Solver, TheBudgetIsANodeCount) {
    std::mt19937 rng(3u);
    Board full(10, 18);
    std::vector<int32_t> deck;
    for (int32_t k = 0; k < 16; ++k)
        for (int i = 0; i < 8; ++i) deck.push_back(k);
    std::shuffle(deck.begin(), deck.end(), rng);
    size_t next = 0;
    for (int32_t r = 1; r <= 8; ++r)
        for (int32_t c = 1; c <= 16; ++c) full.codes[r][c] = deck[next++];
    const std::vector<rules::Rule> down = {{rules::kDown, Cell{1, 1}, Cell{8, 16}}};
    rules::SolveBudget tiny;
    tiny.nodes = 5;
    const Solution cut = rules::solve(full, down, {}, tiny);
    EXPECT_EQ(cut.verdict, Verdict::undecided);
    EXPECT_EQ(cut.nodes, 5);
    rules::SolveBudget some;
    some.nodes = 600;
    const Solution one = rules::solve(full, down, {}, some);
    const Solution two = rules::solve(full, down, {}, some);
    EXPECT_EQ(one.verdict, two.verdict);
    EXPECT_EQ(one.nodes, two.nodes);
    EXPECT_EQ(one.pairs, two.pairs);
    EXPECT_LE(one.nodes, some.nodes);
    // A deadline already past stops the search at once.
    rules::SolveBudget past;
    past.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(rules::solve(full, down, {}, past).verdict, Verdict::undecided);
}

}  // namespace
