// Cost of the session's saves on disk: the full save (board text of a dealt 128-cell board with
// ice, stones and three running spawners, then level, score and the continue flag, one commit)
// and the time save (parse the stored text, replace "current_time", store it, one commit).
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
#include "board/Map.h"
#include "board/AutoGenController.h"
#include "level/LevelData.h"
#include "session/LogicLevel.h"
#include "board/TilePieceTemplate.h"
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

std::string g_dir;
std::vector<double> g_saveUs, g_pacedSaveUs, g_timeUs, g_pacedTimeUs;
size_t g_textBytes = 0;

// A play screen without drawing: the board dealt with ice, stones and spawners whose clocks run.
struct Board {
    Map* map = nullptr;
    TimeBar* timer = nullptr;
    Board() {
        platform::Engine::initForTests();
        platform::Random::seed(11);
        platform::Input::setScreenSize(1280, 720);
        registerTilePieceTemplates();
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
            timeOne(state, samples, [&] {
                if (fullSave)
                    GameStatic::saveGame();
                else
                    GameStatic::saveGameTime();
            });
        }
        if (Save::getMapData().empty()) state.SkipWithError("nothing was saved");
    }
    platform::Storage::close();
    removeStoreFiles(path);
    reportSamples(state, samples, all);
}

void BM_SaveGame(benchmark::State& state) {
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

    if (!g_saveUs.empty() && !g_timeUs.empty()) {
        const Summary save = summarize(g_saveUs), pacedSave = summarize(g_pacedSaveUs);
        const Summary time = summarize(g_timeUs), pacedTime = summarize(g_pacedTimeUs);
        std::printf("\nsession saves on disk, %zu samples each, board text %zu bytes, folder %s\n",
                    g_saveUs.size(), g_textBytes, platform::Device::dataDir().c_str());
        std::printf("                              back to back                 3 ms apart\n");
        printPacedRow("  saveGame (full):       ", save, pacedSave);
        printPacedRow("  saveGameTime:          ", time, pacedTime);
        std::printf("  target: p99 <= 2 ms\n");
    }
    return 0;
}
