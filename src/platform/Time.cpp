#include "platform/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {
constexpr float kMaxDelta = 0.1f;
constexpr float kSmoothing = 0.2f;  // weight of the newest frame in smoothDeltaTime

using Clock = std::chrono::steady_clock;

struct TimeState {
    float delta = 0;
    float smooth = 0;
    float smoothBase = 0;  // the smoothing itself, which a rest leaves alone
    float realDelta = 0;
    double gameTime = 0;
    double fixedAccumulator = 0;
    long long frames = 0;
    long long fixedTicks = 0;
    bool followFrames = false;
    double followedReal = 0;   // real time when it follows the frames
    double lastFrameReal = 0;  // real time at the start of the previous frame
    Clock::time_point start = Clock::now();
};

TimeState& state() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() {
    return state().delta;
}
float Time::smoothDeltaTime() {
    return state().smooth;
}
float Time::realDeltaTime() {
    return state().realDelta;
}
double Time::time() {
    return state().gameTime;
}
long long Time::frameCount() {
    return state().frames;
}
long long Time::fixedTickCount() {
    return state().fixedTicks;
}

double Time::realtimeSinceStartup() {
    const TimeState& s = state();
    if (s.followFrames) return s.followedReal;
    return std::chrono::duration<double>(Clock::now() - s.start).count();
}

void Time::setRealTimeFollowsFrames(bool follow) {
    TimeState& s = state();
    if (follow == s.followFrames) return;
    const double now = realtimeSinceStartup();
    s.followFrames = follow;
    if (follow) {
        s.followedReal = now;
    } else {
        // Continue the wall clock from where the followed time stands.
        s.start =
            Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(now));
    }
    s.lastFrameReal = now;
}

int Time::beginFrame(float dt, bool afterRest) {
    TimeState& s = state();
    const float raw = std::max(0.0f, dt);
    if (s.followFrames) s.followedReal += raw;
    const double real = realtimeSinceStartup();
    s.realDelta = s.frames == 0 && !s.followFrames ? raw : static_cast<float>(real - s.lastFrameReal);
    s.lastFrameReal = real;

    s.delta = afterRest ? raw : std::min(raw, kMaxDelta);
    if (s.frames == 0) {
        s.smoothBase = s.smooth = std::min(raw, kMaxDelta);
    } else if (afterRest) {
        s.smooth = s.delta;  // what accumulates smoothed steps sees the whole rest, once
    } else {
        s.smoothBase += (s.delta - s.smoothBase) * kSmoothing;
        s.smooth = s.smoothBase;
    }
    s.gameTime += s.delta;
    ++s.frames;

    // Fixed ticks: the step as the float the game sees, so 0.02 per frame makes exactly one tick.
    const double step = static_cast<double>(fixedDeltaTime());
    s.fixedAccumulator += s.delta;
    int ticks = 0;
    while (s.fixedAccumulator + 1e-7 >= step) {
        s.fixedAccumulator -= step;
        ++ticks;
    }
    if (s.fixedAccumulator < 0) s.fixedAccumulator = 0;
    s.fixedTicks += ticks;
    return ticks;
}

void Time::resetForTests() {
    TimeState& s = state();
    const bool follow = s.followFrames;
    s = TimeState{};
    s.followFrames = follow;
}

}  // namespace platform
