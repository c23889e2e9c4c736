#pragma once

namespace platform {

// Frame timing, advanced by the engine once per frame.
class Time {
public:
    static float deltaTime();          // this frame's duration in seconds (clamped to 0.1 s; fixed with --dt)
    static float smoothDeltaTime();    // smoothed frame duration
    static double realtimeSinceStartup();  // real seconds since the engine started
    static double time();              // game seconds since start (sum of deltaTime)
    static float fixedDeltaTime() { return 0.02f; }
    static long long frameCount();
    static long long fixedTickCount(); // fixed ticks elapsed so far
    static float realDeltaTime();      // real seconds between the starts of the last two frames

    // When set, real time advances by each frame's (unclamped) step instead of the wall clock, so
    // runs with a fixed step are reproducible (initForTests sets it).
    static void setRealTimeFollowsFrames(bool follow);

    // Engine side: starts a frame of `dt` seconds and advances the fixed ticks. Returns how many
    // fixed ticks fall in this frame. The step is clamped to 0.1 s (a stall is not game time),
    // except after the loop rested on purpose (`afterRest`: nothing was moving): then the whole
    // time slept is game time, so timed waits and clocks stay exact, and the smoothed step keeps
    // its smoothing (the frame after the rest reports the whole rest as its smoothed step once).
    static int beginFrame(float dt, bool afterRest = false);
    static void resetForTests();
};

}  // namespace platform
