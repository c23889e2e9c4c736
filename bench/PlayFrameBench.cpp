// Frames of the play screen.
//   BM_GamePlayCpuPerFrame    the GamePlay scene during play (128 tiles, 3 spawner clocks running,
//                             a connection line on screen): updates, timed sequences, tweens and
//                             building the draw list; rasterisation left out.
//   BM_GamePlayFullFrameOpenGL the same scene, whole frame drawn by SDL's OpenGL renderer on the
//                             offscreen driver at 1280x720 and read back (wall time); the
//                             NoBackground variant leaves the full-screen background out.
//
// The board rules without the screen are timed in MechanicsBench and BoardBench.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "OffscreenFrame.h"
#include "app/Scenes.h"
#include "board/Map.h"
#include "board/PathSystem.h"
#include "level/AutoGenData.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "screens/BackgroundController.h"
#include "common/Const.h"
#include "session/GameStatic.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A U line along the top ring and down two columns: 20 cells, redrawn before the last one fades.
std::vector<Vec2> longLine() {
    std::vector<Vec2> line = {Vec2(8, 3)};
    for (int c = 3; c <= 14; ++c) line.emplace_back(9, c);
    line.emplace_back(8, 14);
    return line;
}

// Starts a new game of the mode on the GamePlay scene at the level and runs its first frames;
// the scene's board.
Map* openLevel(int mode, int level, uint32_t seed, void (*stepFn)(float)) {
    Log::setEcho(false);
    Random::seed(seed);
    registerScenes();
    GameStatic::loadNewGameRegular(mode);
    GameStatic::currentLevel = level;
    SceneManager::loadScene("GamePlay");
    for (int i = 0; i < 4; ++i) stepFn(kStep);
    return Map::ins;
}

// Level 1 of the normal mode with three running spawner clocks added.
Map* startPlay(void (*stepFn)(float)) {
    Map* map = openLevel(Const::GAME_MODE_NORMAL, 1, 5, stepFn);
    if (!map) return nullptr;
    for (int i = 0; i < 3; ++i) map->genAutoGen(AutoGenData(Const::AUTO_GEN_FROZEN, 0.0f, 1.0e6f));
    for (int i = 0; i < 3; ++i) stepFn(kStep);
    return map;
}

void frameStep(float dt) {
    FrameLoop::runFrame(dt);
}
void engineStep(float dt) {
    Engine::step(dt);
}

void BM_GamePlayCpuPerFrame(benchmark::State& state) {
    Engine::initForTests();
    Storage::useMemoryStore();
    Input::setScreenSize(1280, 720);
    Map* map = startPlay(frameStep);
    if (!map) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    const std::vector<Vec2> line = longLine();
    Renderer renderer(nullptr);
    DrawList list;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 25 == 0 && map->pathSystem) map->pathSystem->draw(line, false);
        FrameLoop::runFrame(kStep);
        renderer.buildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["spawners"] = static_cast<double>(map->listAutoGens.size());
    Engine::initForTests();
}
BENCHMARK(BM_GamePlayCpuPerFrame)->Unit(benchmark::kMillisecond);

void fullFrame(benchmark::State& state, bool background) {
    if (!startOffscreenEngine(state, "opengl", kStep, "twinlink-bench-mechanics")) return;
    Map* map = startPlay(engineStep);
    if (!map) {
        state.SkipWithError("the play scene did not start");
        Engine::shutdown();
        return;
    }
    if (!background)
        for (const auto& root : SceneManager::activeScene().roots())
            if (root->getComponent<BackgroundController>()) root->setActive(false);
    const std::vector<Vec2> line = longLine();
    std::vector<uint8_t> pixels;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 25 == 0 && map->pathSystem) map->pathSystem->draw(line, false);
        drawFrameAndReadBack(kStep, pixels);
    }
    Engine::shutdown();
    Engine::initForTests();
}
void BM_GamePlayFullFrameOpenGL(benchmark::State& state) {
    fullFrame(state, true);
}
BENCHMARK(BM_GamePlayFullFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same without the full-screen background picture, to show its share of the raster work.
void BM_GamePlayFullFrameOpenGLNoBackground(benchmark::State& state) {
    fullFrame(state, false);
}
BENCHMARK(BM_GamePlayFullFrameOpenGLNoBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
