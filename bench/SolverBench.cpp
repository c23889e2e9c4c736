// The solver on every level's deals, one board at a time on one core.
//   BM_SolveDeals/<mode>  each level of the mode that proves its boards (no spawners), its first
//                         deal from seeds 1 … 8 as the game deals it, solved with the game's budget
//                         per board (SolveBudget); median_us and p99_us are per board, and the
//                         closing line gives the share proven clearable and the p50 / p99 / max
//                         over every mode. The target: p99 at most 50 ms per board.
//   BM_ProvenDeal/<mode>  the same levels and seeds, the deal as a level starts it: provenDeal()
//                         (the deal, its kinds laid again in a clearable order and that order
//                         checked on the running game, the next deal when that fails); median_us
//                         and p99_us per deal, the share proven and the deals made per seed.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTWINLINK_BENCH=ON
//   cmake --build build-bench -j2 --target SolverBench && taskset -c 0 ./build-bench/SolverBench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BenchStats.h"
#include "HeadlessGame.h"
#include "HeadlessLevel.h"
#include "LevelCheck.h"
#include "level/LevelData.h"
#include "rules/Game.h"
#include "rules/Proof.h"
#include "rules/Solver.h"
#include "session/GameStatic.h"

namespace {

constexpr uint32_t kSeeds = 8;

// The first deal of every seed, for every level of `mode` that proves its boards.
std::vector<rules::Game> dealsOf(int32_t mode) {
    std::vector<rules::Game> out;
    for (const levelcheck::LevelId& id : levelcheck::levelsOf(mode)) {
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        const rules::Level level = HeadlessLevel::rulesOf(data);
        if (!rules::provesBoards(level)) continue;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            HeadlessRandom random(seed);
            const rules::Deal deal = rules::deal(level, random);
            if (deal.ok) out.push_back(rules::Game::start(level, deal));
        }
    }
    return out;
}

std::vector<double> allSamples;
int64_t allBoards = 0, allClearable = 0;

// One pass over the mode's boards per iteration, each board timed on its own.
void BM_SolveDeals(benchmark::State& state) {
    const std::vector<rules::Game> games = dealsOf(static_cast<int32_t>(state.range(0)));
    std::vector<double> samples;
    int64_t clearable = 0, nodes = 0;
    for (auto _ : state) {
        double total = 0;
        for (const rules::Game& g : games) {
            const auto start = std::chrono::steady_clock::now();
            const rules::Solution s = rules::solve(g);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            total += took.count();
            samples.push_back(took.count() * 1e6);
            clearable += s.clearable() ? 1 : 0;
            nodes += s.nodes;
        }
        state.SetIterationTime(total);
    }
    const double n = static_cast<double>(std::max<size_t>(1, samples.size()));
    state.counters["boards"] = static_cast<double>(games.size());
    state.counters["clearable%"] = 100.0 * static_cast<double>(clearable) / n;
    state.counters["nodes"] = static_cast<double>(nodes) / n;
    allBoards += static_cast<int64_t>(samples.size());
    allClearable += clearable;
    reportSamples(state, samples, allSamples);
}
BENCHMARK(BM_SolveDeals)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The levels of `mode` that prove their boards.
std::vector<rules::Level> provingLevelsOf(int32_t mode) {
    std::vector<rules::Level> out;
    for (const levelcheck::LevelId& id : levelcheck::levelsOf(mode)) {
        GameStatic::currentMode = id.mode;
        GameStatic::maxLevel = GameStatic::modeRow(id.mode).maxLevel;
        const LevelData data(id.level, id.mode);
        rules::Level level = HeadlessLevel::rulesOf(data);
        if (rules::provesBoards(level)) out.push_back(std::move(level));
    }
    return out;
}

std::vector<double> allDealSamples;

void BM_ProvenDeal(benchmark::State& state) {
    const std::vector<rules::Level> levels = provingLevelsOf(static_cast<int32_t>(state.range(0)));
    std::vector<double> samples;
    int64_t deals = 0, proven = 0, attempts = 0;
    for (auto _ : state) {
        double total = 0;
        for (const rules::Level& level : levels)
            for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
                HeadlessRandom random(seed);
                const auto start = std::chrono::steady_clock::now();
                const rules::DealProof p = rules::provenDeal(level, random);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                total += took.count();
                samples.push_back(took.count() * 1e6);
                ++deals;
                proven += p.proven ? 1 : 0;
                attempts += p.attempts;
            }
        state.SetIterationTime(total);
    }
    const double n = static_cast<double>(std::max<int64_t>(1, deals));
    state.counters["deals"] = static_cast<double>(deals);
    state.counters["proven%"] = 100.0 * static_cast<double>(proven) / n;
    state.counters["deals/seed"] = static_cast<double>(attempts) / n;
    reportSamples(state, samples, allDealSamples);
}
BENCHMARK(BM_ProvenDeal)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!allSamples.empty()) {
        std::sort(allSamples.begin(), allSamples.end());
        const Summary s = summarize(allSamples);
        std::printf("solver over %lld boards: %.1f %% clearable; p50 %.1f ms, p99 %.1f ms, max %.1f ms per board\n",
                    static_cast<long long>(allBoards), 100.0 * static_cast<double>(allClearable) / static_cast<double>(allBoards),
                    s.median / 1000.0, s.p99 / 1000.0, allSamples.back() / 1000.0);
    }
    if (!allDealSamples.empty()) {
        std::sort(allDealSamples.begin(), allDealSamples.end());
        const Summary s = summarize(allDealSamples);
        std::printf("proven deal over %zu deals: p50 %.2f ms, p99 %.2f ms, max %.2f ms per deal\n", allDealSamples.size(),
                    s.median / 1000.0, s.p99 / 1000.0, allDealSamples.back() / 1000.0);
    }
    return 0;
}
