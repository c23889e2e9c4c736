/*
 * Works out from one shared activity time whether decorations move or hold: update() refreshes the
 * verdict and step() turns it into a time step.
 */
#include "platform/Decorations.h"

#include <algorithm>

#include "platform/Time.h"

namespace platform {

void Decorations::setRestAfter(double seconds) {
    restAfter_ = seconds;
    lastActivity_ = Time::realtimeSinceStartup();
    held_ = false;
}

bool Decorations::held() {
    return held_;
}

float Decorations::step(float dt) {
    return held_ ? 0.0f : std::min(dt, kMaxStep);
}

void Decorations::update(bool activity) {
    const double now = Time::realtimeSinceStartup();
    if (activity) lastActivity_ = now;
    // With 5 seconds set and activity at 10, they still move at 15 and hold at 15.1; infinity is
    // never exceeded.
    held_ = now - lastActivity_ > restAfter_;
}

void Decorations::reset() {
    restAfter_ = std::numeric_limits<double>::infinity();
    lastActivity_ = 0;
    held_ = false;
}

}  // namespace platform
