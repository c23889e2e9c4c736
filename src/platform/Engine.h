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
    // The loop of run() one pass at a time, for a host that owns the main loop (a browser calls
    // it on each animation frame): handles the events and, when a frame is due, runs it and
    // presents it if the picture changed. False once the run is over (the screenshot written);
    // run() then returns exitCode().
    static bool iterate();
    // How long the loop may sleep (or an event may be awaited) before iterate() has a frame to run;
    // 0 when one is due, infinity when only an event will bring one.
    static double secondsUntilNextFrame();
    static int exitCode();
    // Frames presented to the screen so far (a windowed loop skips those that show no change).
    static long long presentedFrames();
    static void shutdown();
    // One frame of `dt` seconds without waiting (tests and tools drive the engine by hand).
    static void step(float dt);
    // Runs the updates of the active scene without a window (unit tests of components).
    static void initForTests();
    static bool screenshot(const std::string& pngPath);
    // Gives the window (or the headless screen) a new size in window points, as a user's resize
    // or a turned phone does.
    static void resizeWindow(int width, int height);
    static const EngineOptions& options();
    static bool isHeadless();
    // Another game runs with the same data folder: init() opened no store file (the values live in
    // memory), and the game should say so and end.
    static bool dataFolderInUse();
    // A message for the player that cannot wait for a screen: printed to stderr and, in a window,
    // shown in the system's message box until it is closed.
    static void showMessage(const std::string& title, const std::string& text);
    // Called once per frame after updates (the app uses it for script commands and dumps).
    static void setFrameHook(std::function<void()> hook);

private:
    // Lets the scripts present, shoot and resize this window (ScriptRunner::setWindow).
    static void lendWindowToScripts();
};

}  // namespace platform
