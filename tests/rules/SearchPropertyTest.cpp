// The connection search against a plain breadth-first search over (cell, direction, turns): on
// random boards both agree, for every pair of tiles, on whether a line of at most three segments
// through empty cells joins them; and every line the search records is such a line.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <vector>

#include "RandomBoards.h"
#include "rules/Search.h"

namespace {

using rules::Board;
using rules::Cell;

// Is there a path of orthogonal steps from a to b, through empty cells of the whole grid (ring
// included), with at most two turns?
bool bfsJoins(const Board& board, const Cell& a, const Cell& b) {
    const int dr[4] = {0, 0, 1, -1}, dc[4] = {1, -1, 0, 0};
    struct State {
        Cell at;
        int dir, turns;
    };
    const int rows = board.rows(), cols = board.cols();
    std::vector<int> best(static_cast<size_t>(rows * cols * 4), 99);
    std::deque<State> queue;
    for (int d = 0; d < 4; ++d) queue.push_back({a, d, 0});
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const int turns = s.turns + (d == s.dir ? 0 : 1);
            if (turns > 2 || (d ^ 1) == s.dir) continue;
            const Cell n{s.at.r + dr[d], s.at.c + dc[d]};
            if (n.r < 0 || n.c < 0 || n.r >= rows || n.c >= cols) continue;
            if (n == b) return true;
            if (board.code(n) != rules::kEmpty) continue;
            int& seen = best[static_cast<size_t>((n.r * cols + n.c) * 4 + d)];
            if (seen <= turns) continue;
            seen = turns;
            queue.push_back({n, d, turns});
        }
    }
    return false;
}

// The recorded line runs from a to b in unit steps through empty cells with at most two turns.
void expectValidLine(const Board& board, const Cell& a, const Cell& b, const std::vector<Cell>& line) {
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), a);
    EXPECT_EQ(line.back(), b);
    int turns = 0, lastDr = 0, lastDc = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const int ddr = line[i].r - line[i - 1].r, ddc = line[i].c - line[i - 1].c;
        ASSERT_EQ(std::abs(ddr) + std::abs(ddc), 1) << "the line jumps at step " << i;
        if (i > 1 && (ddr != lastDr || ddc != lastDc)) ++turns;
        lastDr = ddr, lastDc = ddc;
        if (i + 1 < line.size()) {
            EXPECT_EQ(board.code(line[i]), rules::kEmpty);
        }
    }
    EXPECT_LE(turns, 2);
}

TEST(SearchProperty, AgreesWithABreadthFirstSearchOnRandomBoards) {
    std::mt19937 rng(20231114u);
    int joined = 0, apart = 0;
    for (int round = 0; round < 120; ++round) {
        const double fill = 0.25 + 0.7 * (round % 8) / 7.0;
        const Board board = rulestest::randomBoard(rng, fill, 6 + round % 6, 8 + round % 11);
        std::vector<Cell> cells;
        for (int32_t r = 1; r <= board.rows() - 2; ++r)
            for (int32_t c = 1; c <= board.cols() - 2; ++c)
                if (board.code({r, c}) != rules::kEmpty) cells.push_back({r, c});
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = 0; j < cells.size(); ++j) {
                if (i == j) continue;
                const Cell a = cells[i], b = cells[j];
                const bool expected = bfsJoins(board, a, b);
                std::vector<Cell> line;
                ASSERT_EQ(rules::connect(board, a, b, &line), expected)
                    << "round " << round << " (" << a.r << "," << a.c << ") (" << b.r << "," << b.c << ")";
                ASSERT_EQ(rules::connect(board, a, b), expected);
                if (expected) {
                    expectValidLine(board, a, b, line);
                    ++joined;
                } else {
                    EXPECT_TRUE(line.empty());
                    ++apart;
                }
            }
    }
    // Both answers came up often: the boards were neither all open nor all blocked.
    EXPECT_GT(joined, 1000);
    EXPECT_GT(apart, 1000);
}

TEST(SearchProperty, CellsOutsideThePlayableAreaNeverJoin) {
    const Board board(6, 8);
    for (const auto& [a, b] : std::vector<std::pair<Cell, Cell>>{
             {{0, 1}, {0, 2}}, {{1, 0}, {2, 0}}, {{5, 3}, {4, 3}}, {{-1, 2}, {1, 2}}, {{1, 1}, {1, 7}}})
        EXPECT_FALSE(rules::connect(board, a, b)) << a.r << "," << a.c << " " << b.r << "," << b.c;
}

}  // namespace
