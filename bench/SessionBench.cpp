// Cost of the session's saves on disk: the full save (board text of a dealt 128-cell board with
// ice, stones and three running spawners, then level, score and the continue flag, one commit)
// and the time save (parse the stored text, replace "current_time", store it, one commit). The
// board is played on the board's rules alone (the headless game), without the engine.
//
//   ./build-bench/SessionBench [--data-dir DIR] [benchmark flags] 2>/dev/null
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchStats.h"
#include "HeadlessGame.h"
#include "HeadlessSave.h"
#include "board/SavedGame.h"
#include "common/Const.h"
#include "platform/Device.h"
#include "platform/Storage.h"
#include "rules/Level.h"
#include "session/GameStatic.h"
#include "session/Save.h"

namespace {

// A fixed count, so Google Benchmark makes no trial runs to find one. With 1000 samples the p99 is
// the sorted value at index 989, the 990th.
constexpr int kOps = 1000;

std::string g_dir;
// Samples kept apart by kind of save and by pause. They outlive the runs because main prints its
// table after all of them; repeated runs append here.
std::vector<double> g_saveUs, g_pacedSaveUs, g_timeUs, g_pacedTimeUs;
size_t g_textBytes = 0;

// A board in play: dealt with ice, stones and three spawners whose clocks run, 187.4 s of the
// level's 300 s left.
struct Board {
    HeadlessGame game;
    float secondsLeft = 187.4f;
    Board() : game(level(), 11, countdown()) {
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 12;
        GameStatic::currentScore = 4310;
        GameStatic::maxLevel = 29;
        for (int i = 0; i < 60; ++i) game.step(0.1f);  // spawner clocks running
    }
    static rules::Level level() {
        rules::Level l;
        l.stones = {{3, 3}, {3, 14}};
        l.ice = {{2, 2}, {2, 3}, {7, 10}, {5, 5}};
        l.spawners = {{Const::AUTO_GEN_FROZEN, 2, 60}, {Const::AUTO_GEN_FROZEN, 3, 60}, {Const::AUTO_GEN_FROZEN, 4, 60}};
        return l;
    }
    static HeadlessGame::Countdown countdown() {
        HeadlessGame::Countdown c;
        c.total = 300;
        return c;
    }
    int32_t seconds() const { return static_cast<int32_t>(secondsLeft); }
    // The session's full save of this board, as the board controller asks for it.
    void save() const {
        const rules::Board& b = game.game().board;
        GameStatic::saveGame(SavedGame::write(b.codes, b.ice, HeadlessSave::spawners(game), seconds(), true));
    }
};

void run(benchmark::State& state, bool fullSave, std::vector<double>& all) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    const std::string path = g_dir + "/save.db";
    removeStoreFiles(path);
    platform::Storage::openFile(path);
    std::vector<double> samples;
    samples.reserve(kOps);
    {
        Board board;
        board.save();  // the stored text the time save works on
        g_textBytes = Save::getMapData().size();
        for (auto _ : state) {
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
            board.secondsLeft -= 0.37f;
            timeOne(state, samples, [&] {
                if (fullSave)
                    board.save();
                else
                    GameStatic::saveGameTime(board.seconds());
            });
        }
        if (Save::getMapData().empty()) state.SkipWithError("nothing was saved");
    }
    platform::Storage::close();
    removeStoreFiles(path);
    reportSamples(state, samples, all);
}

void BM_SaveGame(benchmark::State& state) {
    // Argument 0 fills the back-to-back samples, 3 the paced ones.
    run(state, true, state.range(0) > 0 ? g_pacedSaveUs : g_saveUs);
}
BENCHMARK(BM_SaveGame)->Apply(pacedOperations<kOps>);

void BM_SaveGameTime(benchmark::State& state) {
    run(state, false, state.range(0) > 0 ? g_pacedTimeUs : g_timeUs);
}
BENCHMARK(BM_SaveGameTime)->Apply(pacedOperations<kOps>);

}  // namespace

int main(int argc, char** argv) {
    if (!runInDataFolder(argc, argv, "session-bench", g_dir)) return 1;

    // A benchmark filter can leave a list empty. Without back-to-back samples of both saves the
    // table is skipped; missing paced samples show as 0.0.
    if (!g_saveUs.empty() && !g_timeUs.empty()) {
        const Summary save = summarize(g_saveUs), pacedSave = summarize(g_pacedSaveUs);
        const Summary time = summarize(g_timeUs), pacedTime = summarize(g_pacedTimeUs);
        std::printf("\nsession saves on disk, %zu samples each, board text %zu bytes, folder %s\n",
                    g_saveUs.size(), g_textBytes, platform::Device::dataDir().c_str());
        std::printf("                              back to back                 3 ms apart\n");
        printPacedRow("  saveGame (full):       ", save, pacedSave);
        printPacedRow("  saveGameTime:          ", time, pacedTime);
        // The target is only printed: a slower p99 doesn't change the exit code.
        std::printf("  target: p99 <= 2 ms\n");
    }
    return 0;
}
