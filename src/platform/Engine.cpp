#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/BrowserPage.h"
#include "platform/Device.h"
#include "platform/Decorations.h"
#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/DataFolderLock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Share.h"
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
// How long a windowed game's decorations go on after the last touch before they hold still.
constexpr double kDecorationSeconds = 8.0;

struct EngineState {
    EngineOptions options;
    bool sdlStarted = false;
    bool ttfStarted = false;
    bool imgStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool vsync = false;
    bool softwareSurface = false;  // the software renderer draws into the window's own surface
    std::function<void()> frameHook;
    bool dataFolderInUse = false;  // another game holds the data folder
    std::unique_ptr<ScriptRunner> script;
    bool closeRequested = false;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    bool openGl = false;                  // the OpenGL renderer (its frames are waited for)
    void (*glFinish)() = nullptr;
    // Fences (where the driver has them): a present waits for the frame before it, so one frame
    // is drawn while the next is prepared and no more queue up.
    void* (*glFenceSync)(unsigned, unsigned) = nullptr;
    unsigned (*glClientWaitSync)(void*, unsigned, uint64_t) = nullptr;
    void (*glDeleteSync)(void*) = nullptr;
    void* frameFence = nullptr;
    // GLX_MESA_copy_sub_buffer (OpenGL in an X11 window): shows a part of the back buffer and
    // leaves the buffer as it is, so a frame repainted in regions is shown by those regions alone.
    void* (*glxDisplay)() = nullptr;
    unsigned long (*glxDrawable)() = nullptr;
    void (*glxCopySubBuffer)(void*, unsigned long, int, int, int, int) = nullptr;
    // The loop (run / iterate).
    bool paced = false;                   // a window without a fixed step: frames as needed
    bool running = false;
    bool runOver = false;
    int exitCode = 0;
    long long frames = 0;
    long long presented = 0;
    bool reportStartup = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes{nullptr, std::fclose};  // TWINLINK_FRAME_TIMES
    SteadyClock::time_point lastFrame;    // when the last frame began
    double lastFrameReal = 0;             // the same in Time::realtimeSinceStartup seconds
    double lastWallPhase = 0;             // seconds past the wall clock's second then
    FrameDemand demand;                   // what the last frame asked of the next ones
    bool presentedLast = false;
    bool redrawWanted = true;             // the window lost or changed its picture: draw it all
    bool eventsArrived = false;           // since the last frame
    bool scheduledFrame = false;          // this frame came for the change the last one scheduled
    SteadyClock::time_point windowAt;     // when the window was created
    bool audioPending = false;            // the audio device opens after the first frame shown
    bool shownOnce = false;
};

EngineState& state() {
    static EngineState s;
    return s;
}

void afterUpdate() {
    EngineState& s = state();
    Storage::retryPending();  // a commit refused earlier (a lock held elsewhere) is tried again
    if (s.script && s.script->afterFrame() == ScriptRunner::Status::Running) {
        // A script that waits for game time is due when that time comes (game time follows real
        // time while the loop rests); otherwise it has something to do on the next frame.
        if (auto until = s.script->waitingForGameTime())
            FrameLoop::requestFrameAt(Time::realtimeSinceStartup() + std::max(0.0, *until - Time::time()));
        else
            FrameLoop::requestFrame();
    }
    if (s.frameHook) s.frameHook();
}

void updateScreenSize() {
    EngineState& s = state();
    int w = s.options.width, h = s.options.height;
    if (s.sdlRenderer) SDL_GetRendererOutputSize(s.sdlRenderer, &w, &h);
    Input::setScreenSize(std::max(1, w), std::max(1, h));
    int ww = 0, wh = 0;
    if (s.window) SDL_GetWindowSize(s.window, &ww, &wh);
    Input::setPixelsPerPoint(ww > 0 ? static_cast<float>(std::max(1, w)) / static_cast<float>(ww) : 1.0f);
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
        s.eventsArrived = true;
        switch (e.type) {
            case SDL_QUIT:
                s.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    s.redrawWanted = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                s.redrawWanted = true;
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

void waitForEarlierFrames(EngineState& s) {
    if (!s.openGl) return;
    constexpr unsigned kGpuCommandsComplete = 0x9117, kFlushCommands = 0x1;
    constexpr uint64_t kOneSecond = 1000000000ull;
    if (s.glFenceSync && s.glClientWaitSync && s.glDeleteSync) {
        if (s.frameFence) {
            s.glClientWaitSync(s.frameFence, kFlushCommands, kOneSecond);
            s.glDeleteSync(s.frameFence);
        }
        s.frameFence = s.glFenceSync(kGpuCommandsComplete, 0);
        if (s.frameFence) return;
    }
    if (s.glFinish) s.glFinish();
}

// Shows only the regions of the back buffer that the frame repainted: true when it could.
bool presentRegions(EngineState& s, const std::vector<SDL_Rect>& regions) {
    if (!s.glxCopySubBuffer || regions.empty()) return false;
    void* display = s.glxDisplay();
    const unsigned long drawable = s.glxDrawable();
    int w = 0, h = 0;
    if (!display || !drawable || SDL_GetRendererOutputSize(s.sdlRenderer, &w, &h) != 0) return false;
    SDL_RenderFlush(s.sdlRenderer);
    // The copy counts from the lower-left corner; it flushes what was drawn first.
    for (const SDL_Rect& r : regions) s.glxCopySubBuffer(display, drawable, r.x, h - r.y - r.h, r.w, r.h);
    return true;
}

// Looks for GLX_MESA_copy_sub_buffer where OpenGL draws into an X11 window.
void findCopySubBuffer(EngineState& s) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return;
    auto display = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<const char* (*)(void*, int)>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
        SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!display || !drawable || !extensions || !copy || !display() || !drawable()) return;
    const char* names = extensions(display(), 0);
    const std::string list = names ? std::string(" ") + names + " " : std::string();
    if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) return;
    s.glxDisplay = display;
    s.glxDrawable = drawable;
    s.glxCopySubBuffer = copy;
}

// Draws and shows the frame; false when it is not shown. A screen switched in during this frame
// has not run its first update yet, so the last picture stays up one frame longer. A paced loop
// shows only a picture that changed (or one the window asks for again); the others show every
// frame. With OpenGL the frame before is waited for: otherwise a renderer that does not block on
// present queues frame after frame (Mesa's CPU rasteriser grows by hundreds of megabytes).
bool present() {
    EngineState& s = state();
    if (!s.renderer) return false;
    if (SceneManager::switchedThisFrame()) {
        FrameLoop::requestFrame();  // the new screen's first picture
        return false;
    }
    const bool all = !s.paced || s.redrawWanted;
    const bool drawn = s.renderer->drawFrameIfChanged(all);
    if (drawn) FrameLoop::pictureDrawn(s.renderer->lastFrameChanged(), s.scheduledFrame);
    s.redrawWanted = false;
    s.presentedLast = drawn;
    if (!drawn) return false;
    const std::vector<SDL_Rect>& regions = s.renderer->lastRegions();
    if (s.softwareSurface && s.renderer->retainsFrame() && !regions.empty() && s.window && !s.options.headless) {
        // The software renderer draws into the window's surface: only the repainted regions go to
        // the screen.
        SDL_RenderFlush(s.sdlRenderer);
        SDL_UpdateWindowSurfaceRects(s.window, regions.data(), static_cast<int>(regions.size()));
    } else if (s.renderer->showsRegionsAlone() && !regions.empty()) {
        // OpenGL copied only the repainted regions to the back buffer: they alone are shown.
        if (!presentRegions(s, regions)) {
            s.renderer->drawFrame();  // the whole back buffer, shown whole
            SDL_RenderPresent(s.sdlRenderer);
        }
    } else {
        SDL_RenderPresent(s.sdlRenderer);
    }
    waitForEarlierFrames(s);
    ++s.presented;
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
#ifndef __EMSCRIPTEN__
    // In the browser the page sizes the canvas itself (twinlink_page_resize).
    if (!o.headless) windowFlags |= SDL_WINDOW_RESIZABLE;
#endif
    if (wantOpenGl) windowFlags |= SDL_WINDOW_OPENGL;
#ifdef __EMSCRIPTEN__
    // A 2D picture needs no depth buffer: without one the browser allocates and clears less for
    // every frame of a canvas as large as the screen's pixels.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    s.window = SDL_CreateWindow("Twinlink", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                windowFlags);
    if (!s.window) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    s.windowAt = SteadyClock::now();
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
    const bool software = info.name && std::string(info.name) == "software";
    // Presents wait for the display's refresh wherever the renderer can; the loop's own pacing
    // (60 frames a second at most, sleeping in between) holds either way, as a claimed vsync may not
    // block (no display behind the window, a software window surface).
    if (!s.options.headless && !software && !(info.flags & SDL_RENDERER_PRESENTVSYNC) &&
        SDL_RenderSetVSync(s.sdlRenderer, 1) == 0)
        SDL_GetRendererInfo(s.sdlRenderer, &info);
    s.vsync = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    s.softwareSurface = software;
    s.openGl = info.name && std::string(info.name).rfind("opengl", 0) == 0;
    s.glFinish = s.openGl ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    if (s.openGl && (SDL_GL_ExtensionSupported("GL_ARB_sync") || SDL_GL_ExtensionSupported("GL_APPLE_sync"))) {
        s.glFenceSync = reinterpret_cast<void* (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
        s.glClientWaitSync =
            reinterpret_cast<unsigned (*)(void*, unsigned, uint64_t)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        s.glDeleteSync = reinterpret_cast<void (*)(void*)>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
#ifndef __EMSCRIPTEN__
    if (s.openGl && !o.headless) findCopySubBuffer(s);
#endif
    return true;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's script calls this when the room for the canvas changes (rotation, window size,
// browser bars): width and height in CSS pixels; the drawing surface is devicePixelRatio times
// that.
extern "C" EMSCRIPTEN_KEEPALIVE void twinlink_page_resize(int width, int height) {
    if (!state().window) return;
    Engine::resizeWindow(width, height);
}

// The page's script runs the frames (web/pre.js): it calls this on an animation frame and is
// told the seconds until the next one is due (infinite: only an input or a page event wakes the
// game), or -1 once the run is over.
extern "C" EMSCRIPTEN_KEEPALIVE double twinlink_page_frame() {
    if (!Engine::iterate()) return -1.0;
    return Engine::secondsUntilNextFrame();
}
#endif

void Engine::resizeWindow(int width, int height) {
    EngineState& s = state();
    if (width < 1 || height < 1) return;
    s.options.width = width;
    s.options.height = height;
    if (s.window) SDL_SetWindowSize(s.window, width, height);
    updateScreenSize();
    s.redrawWanted = true;
}

bool Engine::init(const EngineOptions& options) {
    EngineState& s = state();
    s.options = options;
    lendWindowToScripts();
    s.closeRequested = false;
    s.running = s.runOver = false;
#ifdef __EMSCRIPTEN__
    // The window is the page's canvas at the size its style gives it (CSS pixels); SDL makes the
    // drawing surface devicePixelRatio times larger and follows the page's resizes.
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        s.options.width = static_cast<int>(cssWidth);
        s.options.height = static_cast<int>(cssHeight);
    }
#endif

    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; the mouse copies SDL would add are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    s.sdlStarted = true;
    // The backgrounds are JPEG on the desktop (the browser build's copies are all WebP).
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP) & IMG_INIT_PNG) == 0) {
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
    s.renderer->setRegionsShownAlone(s.glxCopySubBuffer != nullptr);
#ifdef __EMSCRIPTEN__
    // The page asks for a canvas that keeps its picture (web/pre.js); the context says whether it
    // got one. Then a frame repaints only what changed, and the canvas shows the rest as it was.
    if (EM_ASM_INT({ return typeof GLctx != "undefined" && GLctx && GLctx.getContextAttributes().preserveDrawingBuffer ? 1 : 0; }))
        s.renderer->setRetainedFrame(true);
#endif
    updateScreenSize();
    Resources::setTextureLoader([](const std::string& path, int& w, int& h) -> void* {
        Renderer* r = Renderer::current();
        return r ? r->loadTexture(path, w, h) : nullptr;
    });
    Resources::setTextureReleaser([](void* texture) {
        if (Renderer* r = Renderer::current()) r->releaseTexture(texture);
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
    s.dataFolderInUse = DataFolderLock::acquire(Device::dataDir()) == DataFolderLock::Result::heldElsewhere;
    if (s.dataFolderInUse) {
        // The other game owns the store: this one never opens it, so nothing it shows writes it.
        Log::error("another Twinlink is running with the data folder " + Device::dataDir() +
                   "; this one does not open its store and ends");
        Storage::useMemoryStore();
    } else {
        // In the browser each commit is also copied to the page's lasting storage.
        Storage::openFile((std::filesystem::path(Device::dataDir()) / "save.db").string(),
                          &BrowserPage::storeCommitted);
    }

    // A window opens its audio device after the first frame is on the screen (opening it can take
    // longer than the whole first frame); headless and silent runs need no device.
    s.audioPending = !(options.headless || options.silent);
    if (!s.audioPending) Audio::init(true);
    FrameLoop::setAfterUpdate(afterUpdate);
    BrowserPage::install();
    return true;
}

void Engine::step(float dt) {
    uilayout::prepareFrame();
    FrameLoop::runFrame(dt);
    Web::pump();
    Share::pump();
    present();
}

namespace {

// Seconds past the wall clock's current second.
double wallPhase() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(since).count() % 1000000;
    return static_cast<double>(ms) / 1e6;
}

void finishRun(EngineState& s) {
    Resources::deferDecoding(false);
    s.running = false;
    s.runOver = true;
    if (!s.options.screenshot.empty() && !Engine::screenshot(s.options.screenshot)) {
        std::fprintf(stderr, "cannot write the screenshot %s\n", s.options.screenshot.c_str());
        if (s.exitCode == 0) s.exitCode = 1;
    }
}

bool startRun(EngineState& s) {
    s.exitCode = 0;
    s.frames = 0;
    s.shownOnce = false;
    s.presented = 0;
    s.running = true;
    s.redrawWanted = true;
    s.demand = FrameDemand{};
    s.demand.full();
    s.paced = !s.options.headless && !s.options.fixedDt;
    Decorations::setRestAfter(s.paced ? kDecorationSeconds : std::numeric_limits<double>::infinity());
    s.reportStartup = std::getenv("TWINLINK_STARTUP_REPORT") != nullptr;
    if (const char* path = std::getenv("TWINLINK_FRAME_TIMES")) s.frameTimes.reset(std::fopen(path, "w"));
    if (!s.options.script.empty()) {
        try {
            s.script = std::make_unique<ScriptRunner>(ScriptRunner::fromFile(s.options.script));
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "script error: %s\n", e.what());
            s.exitCode = 1;
            s.running = false;
            s.runOver = true;
            return false;
        }
    }
    s.lastFrame = SteadyClock::now();
    // A picture is decoded by the first frame that draws it: a start waits only for what its
    // first picture shows, and a closed panel (the shop, the pause and result panels) holds no
    // pixels until it is opened.
    Resources::deferDecoding(s.renderer != nullptr);
    return true;
}

}  // namespace

double Engine::secondsUntilNextFrame() {
    EngineState& s = state();
    if (!s.running || !s.paced || s.frames == 0 || s.eventsArrived || s.redrawWanted || BrowserPage::shownAgain())
        return 0;
    return FrameLoop::secondsUntilDue(s.demand, s.lastFrameReal, Time::realtimeSinceStartup(), s.lastWallPhase);
}

bool Engine::iterate() {
    EngineState& s = state();
    if (!s.running && (s.runOver || !startRun(s))) return false;
    pollEvents();
    if (s.closeRequested) {
        finishRun(s);
        return false;
    }
    if (BrowserPage::hidden()) return true;  // a hidden page holds the clock
    if (secondsUntilNextFrame() > 0) return true;
    s.scheduledFrame = s.paced && s.frames > 0 && !s.eventsArrived && !s.redrawWanted &&
                       FrameLoop::wokeAsScheduled(s.demand, Time::realtimeSinceStartup());
    s.eventsArrived = false;

    const auto now = SteadyClock::now();
    float dt = std::chrono::duration<float>(now - s.lastFrame).count();
    s.lastFrame = now;
    const bool rested = s.frames > 0 && s.paced && s.demand.rate == FrameDemand::Rate::Rest;
    // The first frame, and the first after a hidden page came back, count as a fresh start.
    if (s.frames == 0 || BrowserPage::takeShown()) dt = kFirstFrameStep;
    if (s.options.fixedDt)
        dt = *s.options.fixedDt;
    else if (!rested)
        dt = std::clamp(dt, 0.0f, kMaxFrameStep);

    s.lastFrameReal = Time::realtimeSinceStartup();
    s.lastWallPhase = wallPhase();
    uilayout::prepareFrame();
    FrameLoop::runFrame(dt, rested);
    Web::pump();
    Share::pump();
    // Web answers are polled while some are outstanding.
    if (Web::pending() > 0) FrameLoop::requestFrameAt(Time::realtimeSinceStartup() + 0.05);
    const bool shown = present();
    // The work of each frame shown (update, drawing and present), for the measuring scripts.
    if (shown && s.frameTimes)
        std::fprintf(s.frameTimes.get(), "%.3f\n",
                     std::chrono::duration<double, std::milli>(SteadyClock::now() - now).count());
    s.demand = FrameLoop::demand();
    ++s.frames;

    const bool firstShown = shown && !s.shownOnce;
    s.shownOnce = s.shownOnce || shown;
    if (firstShown) {
        BrowserPage::firstFrameShown();
        Log::debug("Resources: first frame shown, " + std::to_string(Resources::deferredCount()) +
                   " pictures wait until a frame draws them");
    }
    if (firstShown && s.reportStartup) {
        const auto t = SteadyClock::now();
        const double ms = std::chrono::duration<double, std::milli>(t - g_processStart).count();
        const double sinceWindow = std::chrono::duration<double, std::milli>(t - s.windowAt).count();
        // The wall clock too: a caller that noted when it started the process measures from there
        // (the steady clock above starts after the libraries are loaded).
        const auto wallUs = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(
            stderr,
            "startup: first frame presented %.1f ms after start (%.1f ms after the window), VmRSS %ld kB, "
            "wall clock %lld us\n",
            ms, sinceWindow, readVmRssKb(), static_cast<long long>(wallUs.count()));
    }
    if (s.audioPending && s.shownOnce) {
        s.audioPending = false;
        Audio::init(false);
    }
    bool over = false;
    if (s.script && s.script->status() == ScriptRunner::Status::Failed) {
        std::fprintf(stderr, "script error: %s\n", s.script->error().c_str());
        s.exitCode = 1;
        over = true;
    }
    if (s.script && s.script->status() == ScriptRunner::Status::Finished) over = true;
    if (s.options.frames && s.frames >= *s.options.frames) over = true;
    if (Device::quitRequested()) over = true;
    if (over) {
        finishRun(s);
        return false;
    }
    return true;
}

int Engine::run() {
    EngineState& s = state();
#ifdef __EMSCRIPTEN__
    // The page runs the frames (twinlink_page_frame): on animation frames while something moves,
    // none while the game rests, so a still screen costs the browser nothing. A page cannot
    // close itself: an ended run only stops drawing. Does not return (the page keeps the program).
    EM_ASM({ Module.twinlinkStartFrames(); });
    emscripten_exit_with_live_runtime();
#endif
    while (iterate()) {
        const double wait = secondsUntilNextFrame();
        if (wait <= 0) continue;
        // Sleeps until the frame is due or an event arrives (never spins: the wait is in the kernel).
        const int ms = std::isinf(wait) ? -1 : std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
        if (ms < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, ms);
    }
    return s.exitCode;
}

int Engine::exitCode() {
    return state().exitCode;
}

long long Engine::presentedFrames() {
    return state().presented;
}

void Engine::shutdown() {
    EngineState& s = state();
    if (s.frameFence && s.glDeleteSync) s.glDeleteSync(s.frameFence);
    s.frameFence = nullptr;
    s.glFenceSync = nullptr;
    s.glClientWaitSync = nullptr;
    s.glDeleteSync = nullptr;
    s.glFinish = nullptr;
    s.openGl = false;
    s.script.reset();
    SceneManager::shutdown();
    Audio::shutdown();
    Storage::close();
    DataFolderLock::release();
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
bool Engine::dataFolderInUse() {
    return state().dataFolderInUse;
}
void Engine::showMessage(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (state().options.headless || !state().sdlStarted) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
        Log::warning(std::string("cannot show a message box: ") + SDL_GetError());
}
void Engine::setFrameHook(std::function<void()> hook) {
    state().frameHook = std::move(hook);
}

}  // namespace platform
