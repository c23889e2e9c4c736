// The yardstick of scripts/measure-vs-bare.sh: the least an SDL program must do to show what the
// game's play screen shows. It opens a window, decodes the menu background and the tile pictures
// with SDL_image, and draws the background scaled over the whole window with 231 tiles over it,
// through SDL's own renderer. It links SDL2 and SDL2_image only.
//
//   BareSpriteLoop [--renderer software|opengl] [--width W] [--height H] [--resources DIR]
//                  [--frames N] [--frame-times FILE] [--rest SECONDS]
//
// After the first present it prints "startup: first frame presented, VmRSS K kB, wall clock U us".
// --frames N draws N frames back to back (each frame's milliseconds to FILE), moving one tile a
// frame as the game moves the pair it takes; --rest then waits for events for SECONDS, drawing
// nothing, as an idle window does. The last line is "done: VmRSS K kB".
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 231;
constexpr int kTilePictures = 36;

struct Options {
    std::string renderer = "software";
    int width = 1280, height = 720;
    std::string resources = TWINLINK_SOURCE_DIR "/resources";
    long frames = 0;
    std::string frameTimes;
    double restSeconds = 0;
};

long vmRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

long long wallClockUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--renderer")
            o.renderer = value;
        else if (name == "--width")
            o.width = std::atoi(value.c_str());
        else if (name == "--height")
            o.height = std::atoi(value.c_str());
        else if (name == "--resources")
            o.resources = value;
        else if (name == "--frames")
            o.frames = std::atol(value.c_str());
        else if (name == "--frame-times")
            o.frameTimes = value;
        else if (name == "--rest")
            o.restSeconds = std::atof(value.c_str());
        else
            return false;
    }
    return (argc % 2) == 1 && o.width > 0 && o.height > 0 &&
           (o.renderer == "software" || o.renderer == "opengl");
}

SDL_Texture* load(SDL_Renderer* r, const std::string& path) {
    SDL_Texture* t = IMG_LoadTexture(r, path.c_str());
    if (!t) std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), IMG_GetError());
    return t;
}

struct Scene {
    SDL_Texture* background = nullptr;
    std::vector<SDL_Texture*> tiles;
};

// The board of the play screen: 231 tiles in 21 columns and 11 rows, centred.
SDL_Rect tileRect(int i, int width, int height) {
    const int w = width / 28, h = w * 5 / 4;
    const int x0 = (width - 21 * w) / 2, y0 = (height - 11 * h) / 2;
    return SDL_Rect{x0 + (i % 21) * w, y0 + (i / 21) * h, w, h};
}

void draw(SDL_Renderer* r, const Scene& scene, const Options& o, long frame) {
    SDL_RenderClear(r);
    SDL_RenderCopy(r, scene.background, nullptr, nullptr);
    for (int i = 0; i < kSprites; ++i) {
        SDL_Rect dst = tileRect(i, o.width, o.height);
        if (i == frame % kSprites) dst.y -= static_cast<int>(frame % 8);  // the tile being taken
        SDL_RenderCopy(r, scene.tiles[static_cast<size_t>(i) % scene.tiles.size()], nullptr, &dst);
    }
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: BareSpriteLoop [--renderer software|opengl] [--width W] [--height H] "
                     "[--resources DIR] [--frames N] [--frame-times FILE] [--rest SECONDS]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const bool openGl = o.renderer == "opengl";
    // Software: the window's own surface, with no hidden OpenGL copy behind it.
    if (!openGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, o.renderer.c_str());
    const Uint32 windowFlags = openGl ? SDL_WINDOW_OPENGL : 0;
    SDL_Window* window = SDL_CreateWindow("bare sprite loop", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, o.width, o.height, windowFlags);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, openGl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
               : nullptr;
    if (!r) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    Scene scene;
    scene.background = load(r, o.resources + "/Images/Bg/menu.jpg");
    for (int i = 0; i < kTilePictures; ++i)
        if (SDL_Texture* t = load(r, o.resources + "/Images/Tiles/a/" + std::to_string(i) + "a.png"))
            scene.tiles.push_back(t);
    if (!scene.background || scene.tiles.empty()) return 1;

    draw(r, scene, o, 0);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::fprintf(stderr, "startup: first frame presented (%s), VmRSS %ld kB, wall clock %lld us\n",
                 info.name ? info.name : "?", vmRssKb(), wallClockUs());

    std::FILE* times = o.frameTimes.empty() ? nullptr : std::fopen(o.frameTimes.c_str(), "w");
    for (long f = 1; f <= o.frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const auto t0 = std::chrono::steady_clock::now();
        draw(r, scene, o, f);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        if (times) std::fprintf(times, "%.3f\n", took.count());
    }
    if (times) std::fclose(times);

    const auto restEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.restSeconds);
    while (std::chrono::steady_clock::now() < restEnd) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(restEnd - std::chrono::steady_clock::now());
        SDL_Event e;  // taken off the queue: a waiting event would end every wait at once
        SDL_WaitEventTimeout(&e, static_cast<int>(left.count()) + 1);
    }
    std::fprintf(stderr, "done: VmRSS %ld kB\n", vmRssKb());
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
