#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct EngineOptions {
    bool headless = false;
    std::string renderer = "software";  // headless: "software" (pixel-exact) or "opengl"
    int width = 1280, height = 720;
    std::optional<long long> frames;    // stop after N frames
    std::optional<float> fixedDt;       // fixed frame step in seconds
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string scene;                  // first scene (default: the app's)
    std::string script;                 // script file to run
    std::string screenshot;             // PNG written after the last frame
    bool silent = false;
};

// The frame loop: input, component updates, timed sequences, tweens, scene switches, drawing.
class Engine {
public:
    static bool init(const EngineOptions& options);  // window/renderer, audio, store, resources
    static int run();                                // until quit or the frame limit; exit code
    static void shutdown();
    // One frame of `dt` seconds without waiting (tests and tools drive the engine by hand).
    static void step(float dt);
    // Runs the updates of the active scene without a window (unit tests of components).
    static void initForTests();
    static bool screenshot(const std::string& pngPath);
    static const EngineOptions& options();
    static bool isHeadless();
    // Called once per frame after updates (the app uses it for script commands and dumps).
    static void setFrameHook(std::function<void()> hook);
};

}  // namespace platform
