// What the benchmarks of drawn frames share: the engine started headless with its renderer on
// the offscreen driver, and one whole frame stepped, drawn and read back.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Renderer.h"

// Starts the engine headless at 1280x720 with the renderer on the offscreen driver, a fixed step
// and its data in the temp folder's `dataName`. On failure the benchmark is skipped and false returned.
inline bool startOffscreenEngine(benchmark::State& state, const char* renderer, float step,
                                 const std::string& dataName) {
    platform::Engine::initForTests();
    platform::EngineOptions o;
    o.headless = true;
    o.renderer = renderer;
    o.width = 1280;
    o.height = 720;
    o.fixedDt = step;
    o.dataDir = (std::filesystem::temp_directory_path() / dataName).string();
    if (!platform::Engine::init(o)) {
        state.SkipWithError(
            (std::string("the ") + renderer + " renderer is not available on the offscreen driver").c_str());
        platform::Engine::shutdown();
        return false;
    }
    return true;
}

// One whole frame: stepped, drawn, presented and read back so the drawing is really finished.
inline void drawFrameAndReadBack(float step, std::vector<uint8_t>& pixels) {
    int w = 0, h = 0;
    platform::Engine::step(step);
    platform::Renderer::current()->readPixels(pixels, w, h);
    benchmark::DoNotOptimize(pixels.data());
}
