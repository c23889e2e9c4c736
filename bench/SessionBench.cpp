// Cost of the session's saves on disk: the full save (board text of a dealt 128-cell board with
// ice, stones and three running spawners, then level, score and the continue flag, one commit)
// and the time save (parse the stored text, replace "current_time", store it, one commit).
//
//   ./build-bench/SessionBench [--data-dir DIR] [benchmark flags] 2>/dev/null
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/Map.h"
#include "level/AutoGenController.h"
#include "level/LevelData.h"
#include "level/LogicLevel.h"
#include "level/PokemonTemplate.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "session/TimeBar.h"

namespace {

constexpr int kOps = 1000;
using Clock = std::chrono::steady_clock;

std::string g_dir;
std::vector<double> g_saveUs, g_pacedSaveUs, g_timeUs, g_pacedTimeUs;
size_t g_textBytes = 0;

struct Summary {
    double median = 0, p99 = 0;
};

Summary summarize(std::vector<double> us) {
    Summary s;
    if (us.empty()) return s;
    std::sort(us.begin(), us.end());
    s.median = us[us.size() / 2];
    s.p99 = us[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(us.size()))) - 1];
    return s;
}

void removeStoreFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// A play screen without drawing: the board dealt with ice, stones and spawners whose clocks run.
struct Board {
    Map* map = nullptr;
    TimeBar* timer = nullptr;
    Board() {
        platform::Engine::initForTests();
        platform::Random::seed(11);
        platform::Input::setScreenSize(1280, 720);
        registerPokemonTemplates();
        AutoGenController::registerTemplate();
        GameStatic::currentMode = Const::GAME_MODE_NORMAL;
        GameStatic::currentLevel = 12;
        GameStatic::currentScore = 4310;
        GameStatic::maxLevel = 29;
        platform::GameObject::create("Main Camera")->addComponent<platform::Camera>()->orthographicSize = 160;
        platform::GameObject* obj = platform::GameObject::create("Map");
        map = obj->addComponent<Map>();
        auto* logic = obj->addComponent<LogicLevel>();
        map->logicLevel = logic;
        logic->map = map;
        Map::ins = map;
        map->LMap(10, 18);
        logic->levelData = std::make_unique<LevelData>();
        LevelData& d = *logic->levelData;
        d.time_dead = 300;
        d.list_block_stone_fixed = {Vec2(3, 3), Vec2(3, 14)};
        d.list_block_frozen_fixed = std::make_shared<std::vector<Vec2>>(
            std::vector<Vec2>{Vec2(2, 2), Vec2(2, 3), Vec2(7, 10), Vec2(5, 5)});
        d.list_auto_gen = {AutoGenData(Const::AUTO_GEN_FROZEN, 2, 60),
                           AutoGenData(Const::AUTO_GEN_FROZEN, 3, 60),
                           AutoGenData(Const::AUTO_GEN_FROZEN, 4, 60)};
        d.loadListBlockStoneAndFrozen(true, true);
        map->_randomMap();
        map->changeState(Map::MapState::playing);
        for (int i = 0; i < 300; ++i) platform::Engine::step(0.02f);  // spawner clocks running
        timer = platform::GameObject::create("TimeBar")->addComponent<TimeBar>();
        timer->startBar(300, 187.4f);
        GameStatic::timeBar = timer;
    }
    ~Board() {
        GameStatic::timeBar = nullptr;
        Map::ins = nullptr;
        platform::Engine::initForTests();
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
        GameStatic::saveGame();  // the stored text the time save works on
        g_textBytes = Save::getMapData().size();
        for (auto _ : state) {
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
            board.timer->currentTime -= 0.37f;
            const auto start = Clock::now();
            if (fullSave)
                GameStatic::saveGame();
            else
                GameStatic::saveGameTime();
            const std::chrono::duration<double> took = Clock::now() - start;
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e6);
        }
        if (Save::getMapData().empty()) state.SkipWithError("nothing was saved");
    }
    platform::Storage::close();
    removeStoreFiles(path);
    const Summary s = summarize(samples);
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
    all.insert(all.end(), samples.begin(), samples.end());
}

void BM_SaveGame(benchmark::State& state) {
    run(state, true, state.range(0) > 0 ? g_pacedSaveUs : g_saveUs);
}
BENCHMARK(BM_SaveGame)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("pause_ms")
    ->Iterations(kOps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SaveGameTime(benchmark::State& state) {
    run(state, false, state.range(0) > 0 ? g_pacedTimeUs : g_timeUs);
}
BENCHMARK(BM_SaveGameTime)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("pause_ms")
    ->Iterations(kOps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc) {
            platform::Device::setDataDir(argv[++i]);
        } else if (std::strncmp(argv[i], "--data-dir=", 11) == 0) {
            platform::Device::setDataDir(argv[i] + 11);
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    g_dir = platform::Device::dataDir() + "/session-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_dir);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);

    if (!g_saveUs.empty() && !g_timeUs.empty()) {
        const Summary save = summarize(g_saveUs), pacedSave = summarize(g_pacedSaveUs);
        const Summary time = summarize(g_timeUs), pacedTime = summarize(g_pacedTimeUs);
        std::printf("\nsession saves on disk, %zu samples each, board text %zu bytes, folder %s\n",
                    g_saveUs.size(), g_textBytes, platform::Device::dataDir().c_str());
        std::printf("                              back to back                 3 ms apart\n");
        std::printf(
            "  saveGame (full):       median %7.1f us  p99 %7.1f us   median %7.1f us  p99 %7.1f us\n",
            save.median, save.p99, pacedSave.median, pacedSave.p99);
        std::printf(
            "  saveGameTime:          median %7.1f us  p99 %7.1f us   median %7.1f us  p99 %7.1f us\n",
            time.median, time.p99, pacedTime.median, pacedTime.p99);
        std::printf("  target: p99 <= 2 ms\n");
    }
    return 0;
}
