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

    // Engine side: starts a frame of `dt` seconds (already clamped) and advances the fixed ticks.
    // Returns how many fixed ticks fall in this frame.
    static int beginFrame(float dt);
    static void resetForTests();
};

}  // namespace platform
