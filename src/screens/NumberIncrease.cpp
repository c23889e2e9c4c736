/*
 * Steps a label's number towards a target from update. changeTo takes the label's current number
 * as the start and fixes the step size; update then adds one step per interval until the rest fits
 * in a single step.
 */
#include "screens/NumberIncrease.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

float parseNumber(const std::string& s) {
    try {
        size_t used = 0;
        const float v = std::stof(s, &used);
        // std::stof also accepts "inf" and "nan", which could never be counted from.
        return std::isfinite(v) ? v : 0.0f;
    } catch (...) {
        return 0.0f;
    }
}

}  // namespace

void NumberIncrease::awake() {
    if (!text) text = gameObject()->getComponent<platform::UIText>();
}

void NumberIncrease::changeTo(float valueEnd, std::function<void()> done) {
    value = text ? parseNumber(text->text) : value;
    valueTo = valueEnd;
    // From 100 to 200 in 20 jumps each step is 5; a count of 0 is taken as 1 to avoid dividing by
    // zero.
    deltaJump = (valueEnd - value) / static_cast<float>(countJump != 0 ? countJump : 1);
    if (done) action_done = std::move(done);
}

int NumberIncrease::getValue() {
    value = text ? parseNumber(text->text) : 0.0f;
    return static_cast<int>(value);
}

void NumberIncrease::show() {
    // Only the label drops the fraction: 12.5 shows as 12, and the next step goes on from 12.5.
    if (text) text->text = std::to_string(static_cast<long long>(value));
}

void NumberIncrease::update() {
    if (value == valueTo) return;
    currentTime += platform::Time::deltaTime();
    const float step = std::fabs(timeJump);
    if (currentTime <= step) return;
    // The surplus time carries over, but a frame makes at most one step.
    currentTime -= step;
    // Landing on the target exactly absorbs rounding and prevents overshoot, so the equality test
    // above can end the count.
    if (std::fabs(value - valueTo) <= std::fabs(deltaJump)) {
        value = valueTo;
        show();
        if (action_done) action_done();
        return;
    }
    value += deltaJump;
    show();
}
