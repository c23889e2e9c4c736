#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/UILayout.h"
#include "platform/Web.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
// Taken while the program's static objects are set up, just before main().
const SteadyClock::time_point g_processStart = SteadyClock::now();

constexpr float kMaxFrameStep = 0.1f;
constexpr float kFirstFrameStep = 1.0f / 60.0f;

struct EngineState {
    EngineOptions options;
    bool sdlStarted = false;
    bool ttfStarted = false;
    bool imgStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool vsync = false;
    std::function<void()> frameHook;
    std::unique_ptr<ScriptRunner> script;
    bool closeRequested = false;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
};

EngineState& state() {
    static EngineState s;
    return s;
}

void afterUpdate() {
    EngineState& s = state();
    if (s.script) s.script->afterFrame();
    if (s.frameHook) s.frameHook();
}

void updateScreenSize() {
    EngineState& s = state();
    int w = s.options.width, h = s.options.height;
    if (s.sdlRenderer) SDL_GetRendererOutputSize(s.sdlRenderer, &w, &h);
    Input::setScreenSize(std::max(1, w), std::max(1, h));
}

// Window coordinates (top-left origin) -> screen pixels from the lower-left corner.
Vector2 toScreen(float x, float y) {
    EngineState& s = state();
    float sx = 1, sy = 1;
    if (s.window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(s.window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Input::screenWidth()) / static_cast<float>(ww);
            sy = static_cast<float>(Input::screenHeight()) / static_cast<float>(wh);
        }
    }
    return {x * sx, static_cast<float>(Input::screenHeight()) - 1.0f - y * sy};
}

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK:
            return "escape";
        case SDLK_KP_ENTER:
            return "return";
        default:
            break;
    }
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

void pollEvents() {
    EngineState& s = state();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateScreenSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::injectPointerDown(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::injectPointerUp(
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::injectPointerMove(
                        toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                float dy = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                if (dy != 0.0f) Input::injectScroll(dy);
                break;
            }
            case SDL_FINGERDOWN:
                // The first finger down is the pointer; others are ignored until it lifts.
                if (!s.fingerDown) {
                    s.fingerDown = true;
                    s.primaryFinger = e.tfinger.fingerId;
                    Input::injectPointerDown(
                        {e.tfinger.x * Input::screenWidth(), (1.0f - e.tfinger.y) * Input::screenHeight()});
                }
                break;
            case SDL_FINGERMOTION:
                if (s.fingerDown && e.tfinger.fingerId == s.primaryFinger)
                    Input::injectPointerMove(
                        {e.tfinger.x * Input::screenWidth(), (1.0f - e.tfinger.y) * Input::screenHeight()});
                break;
            case SDL_FINGERUP:
                if (s.fingerDown && e.tfinger.fingerId == s.primaryFinger) {
                    s.fingerDown = false;
                    Input::injectPointerUp(
                        {e.tfinger.x * Input::screenWidth(), (1.0f - e.tfinger.y) * Input::screenHeight()});
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::injectKeyDown(keyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                Input::injectText(e.text.text);
                break;
            default:
                break;
        }
    }
}

long readVmRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Draws and shows the frame; false when it is not shown: a screen switched in during this frame
// has not run its first update yet, so the last picture stays up one frame longer.
bool present() {
    EngineState& s = state();
    if (!s.renderer) return false;
    if (SceneManager::switchedThisFrame()) return false;
    s.renderer->drawFrame();
    SDL_RenderPresent(s.sdlRenderer);
    return true;
}

// Whether the machine has a GPU render node. Without one, Mesa's OpenGL is a CPU rasteriser that
// costs ~100 ms and ~80 MB to load and draws no faster than SDL's own software renderer.
bool hasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool createRenderer(EngineState& s) {
    const EngineOptions& o = s.options;
    const bool wantOpenGl = o.renderer == "opengl";
    const bool wantSoftware = o.renderer == "software" || (!o.headless && !wantOpenGl && !hasGpu());
    if (wantSoftware) {
        // The window surface itself, no hidden accelerated copy: pixel-exact and quick to start.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    } else if (wantOpenGl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    }
    Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (!o.headless) windowFlags |= SDL_WINDOW_RESIZABLE;
    if (wantOpenGl) windowFlags |= SDL_WINDOW_OPENGL;
    s.window = SDL_CreateWindow("Twinlink", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                windowFlags);
    if (!s.window) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (wantSoftware) {
        s.sdlRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    } else if (wantOpenGl) {
        s.sdlRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    } else {
        s.sdlRenderer =
            SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s.sdlRenderer) {
            Log::info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
            s.sdlRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!s.sdlRenderer) {
        Log::error("cannot create the " + o.renderer + " renderer: " + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.sdlRenderer, &info);
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

}  // namespace

bool Engine::init(const EngineOptions& options) {
    EngineState& s = state();
    s.options = options;
    s.closeRequested = false;

    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; the mouse copies SDL would add are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    s.sdlStarted = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::error(std::string("cannot start SDL_image: ") + IMG_GetError());
        return false;
    }
    s.imgStarted = true;
    if (TTF_Init() != 0) {
        Log::error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    s.ttfStarted = true;
    if (!createRenderer(s)) return false;
    s.renderer = std::make_unique<Renderer>(s.sdlRenderer);
    updateScreenSize();
    Resources::setTextureLoader([](const std::string& path, int& w, int& h) -> void* {
        Renderer* r = Renderer::current();
        return r ? r->loadTexture(path, w, h) : nullptr;
    });

    if (options.seed) {
        Random::seed(*options.seed);
    } else {
        std::random_device rd;
        Random::seed(rd());
    }
    if (options.fixedDt) Time::setRealTimeFollowsFrames(true);

    Device::setHeadless(options.headless);
    if (!options.dataDir.empty()) Device::setDataDir(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(Device::dataDir(), ec);
    Storage::openFile((std::filesystem::path(Device::dataDir()) / "save.db").string());

    Audio::init(options.headless || options.silent);
    FrameLoop::setAfterUpdate(afterUpdate);
    return true;
}

void Engine::step(float dt) {
    uilayout::prepareFrame();
    FrameLoop::runFrame(dt);
    Web::pump();
    present();
}

int Engine::run() {
    EngineState& s = state();
    if (!s.options.script.empty()) {
        try {
            s.script = std::make_unique<ScriptRunner>(ScriptRunner::fromFile(s.options.script));
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "script error: %s\n", e.what());
            return 1;
        }
    }
    const bool reportStartup = std::getenv("TWINLINK_STARTUP_REPORT") != nullptr;
    int exitCode = 0;
    long long frames = 0;
    bool shownOnce = false;
    auto last = SteadyClock::now();
    while (true) {
        pollEvents();
        if (s.closeRequested) break;
        const auto now = SteadyClock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (frames == 0) dt = kFirstFrameStep;
        dt = s.options.fixedDt ? *s.options.fixedDt : std::clamp(dt, 0.0f, kMaxFrameStep);

        uilayout::prepareFrame();
        FrameLoop::runFrame(dt);
        Web::pump();
        const bool shown = present();
        ++frames;

        if (shown && !shownOnce && reportStartup) {
            const double ms =
                std::chrono::duration<double, std::milli>(SteadyClock::now() - g_processStart).count();
            std::fprintf(stderr, "startup: first frame presented %.1f ms after start, VmRSS %ld kB\n", ms,
                         readVmRssKb());
        }
        shownOnce = shownOnce || shown;
        if (s.script && s.script->status() == ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "script error: %s\n", s.script->error().c_str());
            exitCode = 1;
            break;
        }
        if (s.script && s.script->status() == ScriptRunner::Status::Finished) break;
        if (s.options.frames && frames >= *s.options.frames) break;
        if (Device::quitRequested()) break;
        if (!s.options.headless && !s.vsync) {
            // No vsync: keep a windowed game from spinning a core at thousands of frames a second.
            const float spent = std::chrono::duration<float>(SteadyClock::now() - now).count();
            if (spent < 1.0f / 120.0f) SDL_Delay(static_cast<Uint32>((1.0f / 120.0f - spent) * 1000.0f));
        }
    }
    if (!s.options.screenshot.empty() && !screenshot(s.options.screenshot)) {
        std::fprintf(stderr, "cannot write the screenshot %s\n", s.options.screenshot.c_str());
        if (exitCode == 0) exitCode = 1;
    }
    return exitCode;
}

void Engine::shutdown() {
    EngineState& s = state();
    s.script.reset();
    SceneManager::shutdown();
    Audio::shutdown();
    Storage::close();
    Resources::clearCache();
    s.renderer.reset();
    if (s.sdlRenderer) SDL_DestroyRenderer(s.sdlRenderer);
    s.sdlRenderer = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.ttfStarted) TTF_Quit();
    if (s.imgStarted) IMG_Quit();
    if (s.sdlStarted) SDL_Quit();
    s.ttfStarted = s.imgStarted = s.sdlStarted = false;
}

bool Engine::screenshot(const std::string& pngPath) {
    EngineState& s = state();
    if (!s.renderer) return false;
    s.renderer->drawFrame();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!s.renderer->readPixels(pixels, w, h)) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(pngPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!ok) Log::error("cannot write " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

const EngineOptions& Engine::options() {
    return state().options;
}
bool Engine::isHeadless() {
    return state().options.headless;
}
void Engine::setFrameHook(std::function<void()> hook) {
    state().frameHook = std::move(hook);
}

}  // namespace platform
