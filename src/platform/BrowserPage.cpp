#include "platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <malloc.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
namespace {

struct PageState {
    bool installed = false;
    bool hidden = false;
    bool shown = false;
    bool audioPausedByPage = false;
    std::string answer;  // the last test-hook answer, read by the page right after the call
};

PageState& state() {
    static PageState s;
    return s;
}

size_t objectsUnder(const ObjectList& list) {
    size_t n = 0;
    for (const auto& o : list) n += 1 + objectsUnder(o->children());
    return n;
}

}  // namespace

// Called by the page's script (web/pre.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void twinlink_page_visibility(int visible) {
    PageState& s = state();
    if (!visible && !s.hidden) {
        s.hidden = true;
        // A hidden page may be closed or killed without another word: writes the game keeps for
        // its next commit (settings, counters) are committed now, and so copied to IndexedDB.
        Storage::persist();
        s.audioPausedByPage = !Audio::isPaused();
        if (s.audioPausedByPage) Audio::pause();
    } else if (visible && s.hidden) {
        s.hidden = false;
        s.shown = true;
        if (s.audioPausedByPage) Audio::resume();
        s.audioPausedByPage = false;
    }
}

EMSCRIPTEN_KEEPALIVE void twinlink_page_back() {
    Input::injectKeyDown("escape");
}

// "state": the game's state dump; "object NAME": the centre of an active object; "cell R C": the
// centre of a board cell; "store KEY": a stored value read as int, float and text (null when
// absent); "memory": the C++ heap (bytes in use, bytes the allocator holds), the size of the
// module's memory and counts of what lives on it (objects, cached texts, running tweens). Points
// are screen pixels from the lower-left corner; null when absent.
EMSCRIPTEN_KEEPALIVE const char* twinlink_test_query(const char* query) {
    PageState& s = state();
    const std::string q = query ? query : "";
    nlohmann::json answer;
    auto point = [](const std::optional<Vector2>& p) {
        return p ? nlohmann::json{{"x", p->x}, {"y", p->y}} : nlohmann::json();
    };
    if (q == "state") {
        answer = ScriptRunner::stateDump();
    } else if (q.rfind("object ", 0) == 0) {
        std::string why;
        answer = point(ScriptRunner::screenPointOf(q.substr(7), why));
    } else if (q.rfind("cell ", 0) == 0) {
        int row = 0, col = 0;
        if (std::sscanf(q.c_str() + 5, "%d %d", &row, &col) == 2) answer = point(ScriptRunner::cellPoint(row, col));
    } else if (q == "memory") {
        const struct mallinfo m = mallinfo();
        answer = {{"heapInUse", m.uordblks},
                  {"heapHeld", m.arena},
                  {"memory", EM_ASM_DOUBLE({ return HEAP8.length; })},
                  {"objects", objectsUnder(SceneManager::activeScene().roots()) +
                                  objectsUnder(SceneManager::keptObjects().roots())},
                  {"texts", Renderer::current() ? Renderer::current()->cachedTextCount() : 0},
                  {"tweens", Tweens::activeCount()}};
    } else if (q.rfind("store ", 0) == 0) {
        const std::string key = q.substr(6);
        if (Storage::hasKey(key))
            answer = {{"int", Storage::getInt(key, 0)},
                      {"float", Storage::getFloat(key, 0.0f)},
                      {"string", Storage::getString(key, "")}};
    }
    s.answer = answer.dump();
    return s.answer.c_str();
}

}  // extern "C"

void BrowserPage::install() {
    PageState& s = state();
    if (s.installed) return;
    s.installed = true;
    EM_ASM({
        if (Module.twinlinkPageReady) Module.twinlinkPageReady();
    });
}

void BrowserPage::storeCommitted() {
    EM_ASM({
        if (Module.twinlinkSyncStore) Module.twinlinkSyncStore();
    });
}

void BrowserPage::firstFrameShown() {
    EM_ASM({
        if (Module.twinlinkFirstFrame) Module.twinlinkFirstFrame();
    });
}

void BrowserPage::languageShown(const std::string& code) {
    EM_ASM({
        if (Module.twinlinkLanguageShown) Module.twinlinkLanguageShown(UTF8ToString($0));
    }, code.c_str());
}

bool BrowserPage::hidden() {
    return state().hidden;
}

bool BrowserPage::takeShown() {
    PageState& s = state();
    const bool shown = s.shown;
    s.shown = false;
    return shown;
}

bool BrowserPage::shownAgain() {
    return state().shown;
}

#else

void BrowserPage::install() {}
void BrowserPage::storeCommitted() {}
void BrowserPage::firstFrameShown() {}
void BrowserPage::languageShown(const std::string&) {}
bool BrowserPage::hidden() {
    return false;
}
bool BrowserPage::takeShown() {
    return false;
}
bool BrowserPage::shownAgain() {
    return false;
}

#endif

}  // namespace platform
