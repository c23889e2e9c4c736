// Per-frame cost of a busy scene: 400 sprites, 60 texts and 20 running tweens.
//   BM_GameCpuPerFrame   updates + building the draw list (no rasterisation): the game's own CPU.
//   BM_FullFrameOpenGL   the whole frame drawn by SDL's OpenGL renderer on the offscreen driver at
//                        1280x720, presented and read back so the frame is really finished
//                        (wall time: Mesa rasterises on its own threads).
//   BM_FullFrameSoftware the same with SDL's software renderer.
// Frames of a scene that holds still but for a few tiles, over a 1920x1080 background scaled to
// cover the screen (the menu and the play screen at rest), with the software renderer:
//   BM_UnchangedFrameSoftware   nothing moves: updates, the draw list and its comparison with
//                               the last frame; nothing is drawn
//   BM_ChangedTilesSoftware/N   N tiles move a pixel each frame: only their regions are repainted
//   BM_WholeFrameSoftware       the same scene drawn whole every frame, for comparison
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OffscreenFrame.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace platform;

namespace {

constexpr int kSprites = 400, kTexts = 60, kTweens = 20;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kTileWorld = 32.0f;

// Tile pictures when the resources are there; missing ones draw the placeholder (also a texture).
std::vector<SpritePtr> tilePictures() {
    std::vector<SpritePtr> out;
    for (const std::string& name : Resources::spriteNames()) {
        if (out.size() >= 36) break;
        if (auto sp = Resources::sprite(name); sp && sp->pixelWidth <= 128 && sp->pixelHeight <= 128)
            out.push_back(sp);
    }
    if (out.empty()) out.push_back(nullptr);
    return out;
}

void buildScene() {
    GameObject::create("Main Camera")->addComponent<Camera>();
    const std::vector<SpritePtr> pictures = tilePictures();
    GameObject* board = GameObject::create("Board");
    std::vector<GameObject*> tiles;
    for (int i = 0; i < kSprites; ++i) {
        GameObject* t = GameObject::create("tile" + std::to_string(i), board);
        t->transform.localPosition = {-270.0f + (i % 20) * 28.0f, -140.0f + (i / 20) * 14.0f, 0};
        auto* sr = t->addComponent<SpriteRenderer>();
        sr->sprite = pictures[static_cast<size_t>(i) % pictures.size()];
        // About one board cell (34 world units) wide, as tiles and their plates are in play.
        sr->placeholderSize = kTileWorld;
        const float k = sr->sprite ? kTileWorld / std::max(1.0f, sr->sprite->width()) : 1.0f;
        t->transform.localScale = {k, k, 1};
        sr->sortingOrder = i % 3;
        tiles.push_back(t);
    }
    for (int i = 0; i < kTweens; ++i) {
        GameObject* t = tiles[static_cast<size_t>(i) * 17 % tiles.size()];
        Tweens::move(t, t->transform.localPosition + Vector3{40, 30, 0}, 1.0e6f).setEase(Ease::InOutSine);
    }
    GameObject* canvasObj = GameObject::create("Canvas");
    canvasObj->addComponent<Canvas>();
    for (int i = 0; i < kTexts; ++i) {
        GameObject* t = ui::text(canvasObj, "text" + std::to_string(i),
                                 i % 2 ? "Điểm " + std::to_string(i * 10) : "Level " + std::to_string(i), 20);
        ui::rect(t)->setAnchor({0, 0}, {80.0f + (i % 6) * 200.0f, 40.0f + (i / 6) * 64.0f}, {180, 40});
    }
}

void BM_GameCpuPerFrame(benchmark::State& state) {
    Engine::initForTests();
    Input::setScreenSize(1280, 720);
    buildScene();
    Renderer renderer(nullptr);
    DrawList list;
    for (int i = 0; i < 3; ++i) FrameLoop::runFrame(kStep);
    for (auto _ : state) {
        FrameLoop::runFrame(kStep);
        renderer.buildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
    Engine::initForTests();
}
BENCHMARK(BM_GameCpuPerFrame)->Unit(benchmark::kMillisecond);

void fullFrame(benchmark::State& state, const char* rendererName) {
    if (!startOffscreenEngine(state, rendererName, kStep, "twinlink-bench")) return;
    buildScene();
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 3; ++i) Engine::step(kStep);  // text textures and pictures are uploaded here
    for (auto _ : state) drawFrameAndReadBack(kStep, pixels);
    Engine::shutdown();
    Engine::initForTests();
}
void BM_FullFrameOpenGL(benchmark::State& state) {
    fullFrame(state, "opengl");
}
BENCHMARK(BM_FullFrameOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: SDL's software renderer, used in a window when the machine has no GPU.
void BM_FullFrameSoftware(benchmark::State& state) {
    fullFrame(state, "software");
}
BENCHMARK(BM_FullFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// The still scene: the menu's background picture covering the screen (a plain picture of the
// same size when the resources are not there) and the busy scene's tiles and texts, tweens stopped.
std::vector<GameObject*> buildStillScene() {
    GameObject* canvasObj = GameObject::create("Back");
    auto* canvas = canvasObj->addComponent<Canvas>();
    canvas->sortingOrder = -10;
    GameObject* bg = ui::image(canvasObj, "Background", "bg_menu");
    ui::rect(bg)->stretch();
    buildScene();
    Tweens::killAll();
    std::vector<GameObject*> tiles;
    for (const auto& child : GameObject::find("Board")->children()) tiles.push_back(child.get());
    return tiles;
}

// Steps a frame and draws it only where it changed; the software renderer has finished drawing
// when the renderer is flushed.
void stepChanged(Renderer* r) {
    FrameLoop::runFrame(kStep);
    r->drawFrameIfChanged(false);
    SDL_RenderFlush(r->sdl());
}

void BM_UnchangedFrameSoftware(benchmark::State& state) {
    if (!startOffscreenEngine(state, "software", kStep, "twinlink-bench")) return;
    buildStillScene();
    Renderer* r = Renderer::current();
    for (int i = 0; i < 3; ++i) Engine::step(kStep);
    r->drawFrameIfChanged(true);
    long drawn = 0;
    for (auto _ : state) {
        FrameLoop::runFrame(kStep);
        drawn += r->drawFrameIfChanged(false) ? 1 : 0;
    }
    state.counters["frames_drawn"] = static_cast<double>(drawn);
    Engine::shutdown();
    Engine::initForTests();
}
BENCHMARK(BM_UnchangedFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangedTilesSoftware(benchmark::State& state) {
    if (!startOffscreenEngine(state, "software", kStep, "twinlink-bench")) return;
    std::vector<GameObject*> tiles = buildStillScene();
    Renderer* r = Renderer::current();
    for (int i = 0; i < 3; ++i) Engine::step(kStep);
    r->drawFrameIfChanged(true);
    const size_t movers = static_cast<size_t>(state.range(0));
    long partial = 0, frames = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < movers && k < tiles.size(); ++k) {
            GameObject* t = tiles[(k * 37) % tiles.size()];
            t->transform.localPosition.x += (frames % 2 ? -1.0f : 1.0f);
        }
        stepChanged(r);
        ++frames;
        partial += r->lastRegions().empty() ? 0 : 1;
    }
    state.counters["partial_share"] = frames ? static_cast<double>(partial) / frames : 0.0;
    Engine::shutdown();
    Engine::initForTests();
}
BENCHMARK(BM_ChangedTilesSoftware)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeFrameSoftware(benchmark::State& state) {
    if (!startOffscreenEngine(state, "software", kStep, "twinlink-bench")) return;
    buildStillScene();
    Renderer* r = Renderer::current();
    for (int i = 0; i < 3; ++i) Engine::step(kStep);
    for (auto _ : state) {
        FrameLoop::runFrame(kStep);
        r->drawFrameIfChanged(true);
        SDL_RenderFlush(r->sdl());
    }
    Engine::shutdown();
    Engine::initForTests();
}
BENCHMARK(BM_WholeFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
