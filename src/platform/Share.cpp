#include "platform/Share.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {

struct ShareState {
    std::string last;
    Share::Done pending;                   // waits for the answer
    std::optional<Share::Outcome> answer;  // came, not delivered yet
    int request = 0;                       // the browser's answers name the request they answer
};

ShareState& state() {
    static ShareState s;
    return s;
}

const char* outcomeName(Share::Outcome outcome) {
    switch (outcome) {
        case Share::Outcome::copied: return "copied to the clipboard";
        case Share::Outcome::shared: return "shared";
        case Share::Outcome::cancelled: return "share cancelled";
        case Share::Outcome::failed: return "could not be shared";
    }
    return "?";
}

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" {
// The page's answer to `request`: 0 copied, 1 shared, 2 cancelled, anything else failed. An answer
// to an older request than the last one is dropped.
EMSCRIPTEN_KEEPALIVE void twinlink_share_done(int request, int outcome) {
    if (request != state().request) return;
    const Share::Outcome o = outcome == 0   ? Share::Outcome::copied
                             : outcome == 1 ? Share::Outcome::shared
                             : outcome == 2 ? Share::Outcome::cancelled
                                            : Share::Outcome::failed;
    Share::finish(o);
}
}
#endif

void Share::text(const std::string& text, Done done) {
    ShareState& s = state();
    s.last = text;
#ifdef __EMSCRIPTEN__
    // A text handed over while the previous one waits replaces it: the older answer is dropped.
    s.pending = std::move(done);
    s.answer.reset();
    ++s.request;
    EM_ASM(
        {
            if (Module.twinlinkShare) Module.twinlinkShare($0, UTF8ToString($1));
            else Module._twinlink_share_done($0, 3);
        },
        s.request, text.c_str());
#else
    s.pending = std::move(done);
    s.answer.reset();
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (!copied) Log::error(std::string("share: the clipboard refused the text: ") + SDL_GetError());
    finish(copied ? Outcome::copied : Outcome::failed);
#endif
}

const std::string& Share::lastText() {
    return state().last;
}

std::string Share::clipboard() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
#endif
}

void Share::finish(Outcome outcome) {
    Log::info(std::string("share: ") + outcomeName(outcome));
    state().answer = outcome;
    // An event of its own makes a resting frame loop run the frame that delivers the answer.
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&wake);
}

void Share::pump() {
    ShareState& s = state();
    if (!s.answer) return;
    const Outcome outcome = *s.answer;
    s.answer.reset();
    Done done = std::move(s.pending);
    s.pending = nullptr;
    if (done) done(outcome);
}

}  // namespace platform
