#pragma once
#include <limits>

namespace platform {

// What the frames ahead need, gathered while a frame runs. A windowed game steps frames at the
// full rate only while something moves; decorative loops (a breathing title, the menu parade) are
// stepped at the ambient rate; otherwise the loop rests until an event or the next scheduled
// change (`wakeAt`, in Time::realtimeSinceStartup seconds).
struct FrameDemand {
    enum class Rate { Rest, Ambient, Full };
    Rate rate = Rate::Rest;
    double wakeAt = std::numeric_limits<double>::infinity();

    void full() { rate = Rate::Full; }
    void ambient() {
        if (rate == Rate::Rest) rate = Rate::Ambient;
    }
    void at(double realTime) {
        if (realTime < wakeAt) wakeAt = realTime;
    }
};

}  // namespace platform
