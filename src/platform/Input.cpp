/*
 * Holds one process-wide input state, which the inject calls fill and the getters read.
 * beginFrame() clears what belongs to a single frame, so it has to run before that frame's events
 * are injected; the position and the held flag carry over. A press and release injected in the
 * same frame leave both down and up set, with held false.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace platform {
namespace {
struct InputState {
    bool down = false, up = false, held = false;
    Vector2 position, delta;
    float scroll = 0;
    int width = 1280, height = 720;
    float pixelsPerPoint = 1;
    std::set<std::string> keys;
    std::string text;
    bool overUI = false;
    bool injected = false;  // some input arrived since the last beginFrame
};

InputState& state() {
    static InputState s;
    return s;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void moveTo(Vector2 pos) {
    InputState& s = state();
    s.injected = true;
    // Moves within a frame add up: x going from 10 to 15 and then 12 gives 5 - 3 = 2. The old
    // position is needed here, so it is replaced afterwards.
    s.delta = s.delta + (pos - s.position);
    s.position = pos;
}
}  // namespace

bool Input::pointerDown() {
    return state().down;
}
bool Input::pointerUp() {
    return state().up;
}
bool Input::pointerHeld() {
    return state().held;
}
Vector2 Input::pointerPosition() {
    return state().position;
}
Vector2 Input::pointerDelta() {
    return state().delta;
}
float Input::scrollDelta() {
    return state().scroll;
}
int Input::screenWidth() {
    return state().width;
}
int Input::screenHeight() {
    return state().height;
}
bool Input::keyDown(const std::string& key) {
    return state().keys.count(lower(key)) > 0;
}
bool Input::anyKeyDown() {
    return !state().keys.empty();
}
bool Input::backKeyDown() {
    return keyDown("escape") || keyDown("back");
}
const std::string& Input::textInput() {
    return state().text;
}
bool Input::pointerOverUI() {
    return state().overUI;
}

bool Input::active() {
    // A pointer held still sends no events, yet the frame still counts as active.
    return state().injected || state().held;
}

void Input::beginFrame() {
    InputState& s = state();
    s.injected = false;
    s.down = s.up = false;
    s.delta = {};
    s.scroll = 0;
    s.keys.clear();
    s.text.clear();
    s.overUI = false;
}

void Input::setScreenSize(int w, int h) {
    // Zero or negative sizes become 1, so dividing by the screen size cannot hit zero.
    state().width = std::max(1, w);
    state().height = std::max(1, h);
}

float Input::pixelsPerPoint() {
    return state().pixelsPerPoint;
}

void Input::setPixelsPerPoint(float ratio) {
    // NaN, infinity, zero and negatives give 1, while a small valid ratio such as 0.05 is raised
    // to 0.1.
    state().pixelsPerPoint = std::isfinite(ratio) && ratio > 0 ? std::max(0.1f, ratio) : 1.0f;
}

void Input::injectPointerDown(Vector2 pos) {
    moveTo(pos);
    state().down = true;
    state().held = true;
}

void Input::injectPointerUp(Vector2 pos) {
    moveTo(pos);
    state().up = true;
    state().held = false;
}

void Input::injectPointerMove(Vector2 pos) {
    moveTo(pos);
}
void Input::injectKeyDown(const std::string& key) {
    state().keys.insert(lower(key));
    state().injected = true;
}
void Input::injectText(const std::string& utf8) {
    state().text += utf8;
    state().injected = true;
}
void Input::injectScroll(float delta) {
    state().scroll += delta;
    state().injected = true;
}
void Input::setPointerOverUI(bool over) {
    state().overUI = over;
}

void Input::resetForTests() {
    InputState& s = state();
    const int w = s.width, h = s.height;
    // Assigning a fresh state also resets fields added later, unless they are saved like the size.
    s = InputState{};
    s.width = w;
    s.height = h;
}

}  // namespace platform
