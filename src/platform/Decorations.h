#pragma once
#include <limits>

namespace platform {

// Decorations (ambient tweens and animations, the menu parade) rest with the screen: a paced loop
// lets them go on for `seconds` after the last input or scene switch, then they hold still and ask
// for no frames until the next input, so a screen nobody touches presents nothing. Infinite (the
// default, and any run stepped frame by frame): they never hold.
class Decorations {
  public:
    static void setRestAfter(double seconds);
    static bool held();
    // The step a decoration advances by this frame: none while they hold, and never more than
    // kMaxStep (a decoration does not jump over the time a rest took).
    static float step(float dt);
    static constexpr float kMaxStep = 0.1f;

    // Frame loop side, once per frame: `activity` (an input, a scene switch, the first frames)
    // wakes them; they hold once nothing has happened for their time.
    static void update(bool activity);
    // Back to the default: never holding, the last activity at time zero.
    static void reset();

  private:
    static inline double restAfter_ = std::numeric_limits<double>::infinity();
    static inline double lastActivity_ = 0;  // Time::realtimeSinceStartup of the last activity
    static inline bool held_ = false;
};

}  // namespace platform
