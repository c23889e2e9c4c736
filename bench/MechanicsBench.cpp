// Board mechanics on the board's rules alone (no engine, objects or screen).
//   BM_PostRemoval            one removal's post-removal sequence on a level with movement rules,
//                             stones, crates and ice: the pair leaves and the ice next to it breaks,
//                             the spawners' clocks on the pair are cancelled, the rule pass, the
//                             save hook (the saved-game text and the session's save), the
//                             game-over test and the pair recount (in-memory store; the "Disk"
//                             variant commits to the SQLite store as the game does).
// The play screen's frames (updates, tweens, drawing) are timed in PlayFrameBench.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "HeadlessLevel.h"
#include "HeadlessSave.h"
#include "board/SavedGame.h"
#include "common/Const.h"
#include "level/LevelData.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "rules/Game.h"
#include "rules/Spawn.h"
#include "session/GameStatic.h"

using platform::Storage;

namespace {

// Hard-2 level 40: stones, crates, ice, two movement rules and a spawner.
void postRemoval(benchmark::State& state, bool disk) {
    platform::Log::setEcho(false);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "twinlink-bench-removal";
    if (disk) {
        std::filesystem::create_directories(dir);
        Storage::openFile((dir / "save.db").string());
    } else {
        Storage::useMemoryStore();
    }
    GameStatic::loadNewGameRegular(Const::GAME_MODE_HARD2);
    GameStatic::currentLevel = 40;
    const LevelData data(40, Const::GAME_MODE_HARD2);
    HeadlessGame start = HeadlessLevel::start(data, 9);
    if (!start.dealt()) {
        state.SkipWithError("the level could not be dealt");
        return;
    }
    for (int i = 0; i < 4; ++i) start.step(0.1f);  // the spawners' first frames
    const std::vector<SavedGame::Spawner> spawners = HeadlessSave::spawners(start);
    const int32_t seconds = HeadlessSave::remainingSeconds(start);
    rules::Game game = start.game();
    game.countPairs();
    long removals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (game.pairs.last().count() == 0 || game.deadEnd().lost) {
            // A cleared, stuck or lost board: deal the level again.
            game = start.game();
            game.countPairs();
        }
        const rules::Cell a = game.pairs.last().first.front(), b = game.pairs.last().second.front();
        state.ResumeTiming();

        const rules::Removal removal = game.remove(a, b);
        int32_t cancelled = 0;
        for (const SavedGame::Spawner& s : spawners)
            for (const rules::Cell& p : {a, b}) cancelled += rules::cancelsClock({s.row, s.col}, p) ? 1 : 0;
        benchmark::DoNotOptimize(cancelled);
        if (!removal.cleared) game.settle(removal, a, b);
        GameStatic::saveGame(SavedGame::write(game.board.codes, game.board.ice, spawners, seconds, true));
        benchmark::DoNotOptimize(game.deadEnd().lost);
        game.countPairs();
        ++removals;
    }
    state.counters["removals"] = static_cast<double>(removals);
    if (disk) {
        Storage::useMemoryStore();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}
void BM_PostRemoval(benchmark::State& state) {
    postRemoval(state, false);
}
BENCHMARK(BM_PostRemoval)->Unit(benchmark::kMicrosecond);
void BM_PostRemovalDisk(benchmark::State& state) {
    postRemoval(state, true);
}
BENCHMARK(BM_PostRemovalDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
