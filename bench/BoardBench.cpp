// Board core costs, on the board's rules alone (no engine).
//   BM_PairCount/{full,half,blocked}  the pair count on a freshly dealt full board (128 tiles), on
//                                     that board with half its tiles removed, and on a deal with
//                                     stones, crates and ice.
//   BM_CheckPaire / BM_OracleBfs      the connection search and a speed-written breadth-first search
//                                     over (cell, direction, turns), on the same random boards and
//                                     pairs; items/s is calls per second.
//   BM_ShuffleAttempt                 one attempt of a shuffle that never finds a pair (36 single
//                                     tiles on a sparse board), so every call runs all 500 attempts.
//   BM_CheckerGame                    one whole game of the level checker (normal level 1 … 29 in
//                                     turn, random bot): deal, every move with its removal sequence
//                                     and the frames between moves, to the win.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTWINLINK_BENCH=ON
//   cmake --build build-bench -j2 --target BoardBench && ./build-bench/BoardBench
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/board/ConnectionOracle.h"
#include "LevelCheck.h"
#include "rules/Deal.h"
#include "rules/PairCounter.h"
#include "rules/Search.h"
#include "rules/Shuffle.h"
#include "common/Const.h"

namespace {

rules::Board dealt(const rules::Level& level, uint32_t seed) {
    rules::SeededRandom random(seed);
    return rules::deal(level, random).board;
}

void BM_PairCount(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    rules::Level level;
    if (variant == 2) {
        level.stones = {{2, 4}, {4, 8}, {6, 12}, {7, 3}};
        level.crates = {{3, 10}, {5, 5}};
        level.ice = {{1, 1}, {3, 3}, {3, 4}, {5, 9}, {8, 16}, {6, 6}};
    }
    rules::Board board = dealt(level, 42);
    if (variant == 1) {
        std::mt19937 rng(7);
        int removed = 0;
        while (removed < 64) {
            // The column is drawn first, as the board controller's version of this benchmark drew it.
            const int32_t c = static_cast<int32_t>(rng() % 16) + 1;
            const rules::Cell cell{static_cast<int32_t>(rng() % 8) + 1, c};
            if (board.code(cell) == rules::kEmpty) continue;
            board.codes[cell.r][cell.c] = rules::kEmpty;
            ++removed;
        }
    }
    rules::PairCounter counter;
    int pairs = 0, tiles = 0;
    for (auto _ : state) {
        const rules::Pairs& p = counter.count(board);
        pairs = p.count();
        tiles = p.tiles;
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
    state.counters["tiles"] = tiles;
    state.SetLabel(variant == 0 ? "full" : variant == 1 ? "half" : "blocked");
}
BENCHMARK(BM_PairCount)->Arg(0)->Arg(1)->Arg(2);

// The same random boards and pairs for both searches.
struct SearchSet {
    std::vector<BoardGrid<int32_t>> boards;
    std::vector<std::vector<std::pair<Vec2, Vec2>>> pairs;
};

const SearchSet& searchSet() {
    static const SearchSet set = [] {
        SearchSet s;
        std::mt19937 rng(2024);
        for (int n = 0; n < 400; ++n) {
            BoardGrid<int32_t> g;
            g.assign(10, 18, -1);
            std::bernoulli_distribution occupied((n % 20) / 19.0), stone(0.08);
            for (int r = 1; r <= 8; ++r)
                for (int c = 1; c <= 16; ++c)
                    if (occupied(rng))
                        g[r][c] = stone(rng) ? Const::STONE_FIXED_ID : static_cast<int>(rng() % 36);
            std::vector<std::pair<Vec2, Vec2>> ps;
            while (ps.size() < 32) {
                const Vec2 a(static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 16) + 1);
                const Vec2 b(static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 16) + 1);
                if (a.sameCell(b)) continue;
                g[a.R][a.C] = 5;
                g[b.R][b.C] = 5;
                ps.emplace_back(a, b);
            }
            s.boards.push_back(std::move(g));
            s.pairs.push_back(std::move(ps));
        }
        return s;
    }();
    return set;
}

// Runs a search over every board of the set: `load` copies a board in, `connected` tests a pair.
template <class Load, class Connected>
void searchAll(benchmark::State& state, Load load, Connected connected) {
    const SearchSet& set = searchSet();
    int64_t calls = 0, found = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < set.boards.size(); ++i) {
            load(set.boards[i]);
            for (const auto& [a, b] : set.pairs[i]) found += connected(a, b);
            calls += static_cast<int64_t>(set.pairs[i].size());
        }
    }
    state.SetItemsProcessed(calls);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(calls));
}

void BM_CheckPaire(benchmark::State& state) {
    rules::Board board(10, 18);
    searchAll(
        state, [&](const BoardGrid<int32_t>& grid) { board.codes = grid; },
        [&](const Vec2& a, const Vec2& b) { return rules::connect(board, {a.R, a.C}, {b.R, b.C}); });
}
BENCHMARK(BM_CheckPaire);

void BM_OracleBfs(benchmark::State& state) {
    ConnectionOracle oracle;
    BoardGrid<int32_t> grid;
    searchAll(
        state, [&](const BoardGrid<int32_t>& board) { grid = board; },
        [&](const Vec2& a, const Vec2& b) { return oracle.connected(grid, a, b); });
}
BENCHMARK(BM_OracleBfs);

void BM_ShuffleAttempt(benchmark::State& state) {
    rules::SeededRandom random(3);
    // 36 single tiles of different kinds: no shuffle can ever make a pair.
    rules::Board board(10, 18);
    for (int k = 0; k < 36; ++k) board.codes[1 + (k / 16) * 3][1 + k % 16] = k;
    int64_t attempts = 0;
    for (auto _ : state) {
        int32_t inARow = 0;
        attempts += rules::shuffle(board, random, inARow).attempts;
    }
    state.SetItemsProcessed(attempts);
    state.counters["tiles"] = 36;
}
BENCHMARK(BM_ShuffleAttempt)->Unit(benchmark::kMillisecond);

void BM_CheckerGame(benchmark::State& state) {
    int32_t level = 0;
    uint32_t seed = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        level = level % 29 + 1;
        const levelcheck::GameResult g = levelcheck::playLevel({Const::GAME_MODE_NORMAL, level}, ++seed);
        moves += g.moves;
        benchmark::DoNotOptimize(g.outcome);
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CheckerGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
