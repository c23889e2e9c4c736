// Board core costs.
//   BM_PairCount/{full,half,blocked}  getNumberPieceCanEat on a freshly dealt full board (128 tiles),
//                                     on that board with half its tiles removed, and on a deal with
//                                     stones, crates and ice.
//   BM_CheckPaire / BM_OracleBfs      the connection search and a speed-written breadth-first search
//                                     over (cell, direction, turns), on the same random boards and
//                                     pairs; items/s is calls per second.
//   BM_ShuffleAttempt                 one attempt of a shuffle that never finds a pair (36 single
//                                     tiles on a sparse board), so every call runs all 500 attempts.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTWINLINK_BENCH=ON
//   cmake --build build-bench -j2 --target BoardBench && ./build-bench/BoardBench
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/board/ConnectionOracle.h"
#include "board/Map.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/TilePieceTemplate.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "session/Const.h"
#include "session/GameStatic.h"

namespace {

struct Board {
    platform::GameObject* object = nullptr;
    Map* map = nullptr;
    LogicLevel* logic = nullptr;
};

Board makeBoard() {
    platform::Log::setEcho(false);
    platform::Engine::initForTests();
    platform::Storage::useMemoryStore();
    platform::Input::setScreenSize(1280, 720);
    registerTilePieceTemplates();
    platform::GameObject::create("Main Camera")->addComponent<platform::Camera>()->orthographicSize = 160;
    Board b;
    b.object = platform::GameObject::create("Map");
    b.map = b.object->addComponent<Map>();
    b.logic = b.object->addComponent<LogicLevel>();
    b.map->logicLevel = b.logic;
    b.logic->map = b.map;
    Map::ins = b.map;
    b.map->LMap(10, 18);
    b.logic->levelData = std::make_unique<LevelData>();
    return b;
}

void BM_PairCount(benchmark::State& state) {
    platform::Random::seed(42);
    Board b = makeBoard();
    const int variant = static_cast<int>(state.range(0));
    if (variant == 2) {
        LevelData& l = *b.logic->levelData;
        l.list_block_stone_fixed = {Vec2(2, 4), Vec2(4, 8), Vec2(6, 12), Vec2(7, 3)};
        l.list_block_stone_moving = {Vec2(3, 10), Vec2(5, 5)};
        *l.list_block_frozen_fixed = {Vec2(1, 1), Vec2(3, 3),  Vec2(3, 4),
                                      Vec2(5, 9), Vec2(8, 16), Vec2(6, 6)};
    }
    b.map->_randomMap();
    if (variant == 1) {
        std::mt19937 rng(7);
        int removed = 0;
        while (removed < 64) {
            const Vec2 cell(static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 16) + 1);
            if (b.map->MAP[cell.R][cell.C] == -1) continue;
            b.map->RemovePiece(cell);
            ++removed;
        }
    }
    int pairs = 0;
    for (auto _ : state) {
        pairs = b.map->getNumberPieceCanEat();
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
    state.counters["tiles"] = b.map->numberPieceRemain;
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
    platform::Log::setEcho(false);
    Map map;
    map.LMap(10, 18);
    searchAll(
        state, [&](const BoardGrid<int32_t>& board) { map.MAP = board; },
        [&](const Vec2& a, const Vec2& b) { return map.checkPaire(a, b, false); });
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
    platform::Random::seed(3);
    Board b = makeBoard();
    // 36 single tiles of different kinds: no shuffle can ever make a pair.
    for (int k = 0; k < 36; ++k) b.map->AddPiece(k, 1 + (k / 16) * 3, 1 + k % 16, 0);
    int64_t attempts = 0;
    for (auto _ : state) {
        b.map->_numberResetMap = 0;
        b.map->_resetMap();
        attempts += 500;
        platform::Log::clearRecent();
    }
    state.SetItemsProcessed(attempts);
    state.counters["tiles"] = 36;
}
BENCHMARK(BM_ShuffleAttempt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
