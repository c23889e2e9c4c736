#include "platform/Routine.h"

#include "platform/Time.h"

namespace platform {
namespace {
// Tolerance for sums of float frame steps (0.1 added four times is not exactly 0.4).
constexpr float kWaitEpsilon = 1e-4f;
}  // namespace

void RoutineAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = request;
    p.waited = 0;
    p.realStart = Time::realtimeSinceStartup();
    p.tickAtWait = Time::fixedTickCount();
    p.frameAtWait = Time::frameCount();
}

RoutineAwaiter waitSeconds(float seconds) {
    return {{WaitRequest::Kind::Seconds, seconds}};
}
RoutineAwaiter waitRealSeconds(float seconds) {
    return {{WaitRequest::Kind::RealSeconds, seconds}};
}
RoutineAwaiter nextFrame() {
    return {{WaitRequest::Kind::NextFrame, 0}};
}
RoutineAwaiter nextFixedTick() {
    return {{WaitRequest::Kind::FixedTick, 0}};
}

bool routineWaitDue(Routine::promise_type& p, float deltaTime) {
    // A wait that began during this frame is never over in this same frame.
    if (p.frameAtWait == Time::frameCount()) return false;
    switch (p.wait.kind) {
        case WaitRequest::Kind::NextFrame:
            return true;
        case WaitRequest::Kind::Seconds:
            p.waited += deltaTime;
            return p.waited + kWaitEpsilon >= p.wait.seconds;
        case WaitRequest::Kind::RealSeconds:
            return Time::realtimeSinceStartup() - p.realStart + kWaitEpsilon >= p.wait.seconds;
        case WaitRequest::Kind::FixedTick:
            return Time::fixedTickCount() > p.tickAtWait;
    }
    return true;
}

}  // namespace platform
