#pragma once
#include <functional>

#include "platform/FrameDemand.h"

namespace platform {

// The engine-independent part of a frame, shared by the windowed engine and the unit tests.
// runFrame(dt) does, in order:
//   Time::beginFrame(dt, afterRest) (dt clamped to 0.1 s unless after a rest; fixed ticks advanced)
//   start() of every active, enabled, not yet started component of the active scene and of the
//     kept objects, then update() of each (tree order; objects created during the frame join next frame)
//   resumption of the timed sequences that are due
//   lateUpdate()
//   Tweens::update
//   SceneManager::processPending (scene switches, asynchronous load steps)
//   GameObject::destroyPending (deferred destroys)
//   Input::beginFrame (clears this frame's presses, keys and text)
//   the after-update hook (input injected there is seen by the next frame)
//   the demand for the next frames: what components asked for during the frame (requestFrame...),
//     running tweens, the waits of the timed sequences, input, a scene being loaded
// The window side polls its events (Input::inject...) before calling runFrame and draws after it.
class FrameLoop {
  public:
    static void runFrame(float dt, bool afterRest = false);
    static void setAfterUpdate(std::function<void()> hook);
    // Destroys every object, kills the tweens, clears pending loads and input, and resets the
    // clock (real time then follows the frames). Registered scene layouts and templates stay.
    static void resetWorld();

    // Frame rates of a paced (windowed) loop, in frames per second.
    static constexpr double kFullRate = 60.0;
    static constexpr double kAmbientRate = 10.0;

    // Called during a frame by what changes the picture on its own: something moves and needs the
    // next frame at the full rate; a slow decorative loop is fine at the ambient rate; a change
    // falls due at `realTime` (Time::realtimeSinceStartup seconds: a countdown's next second).
    static void requestFrame();
    static void requestAmbientFrame();
    static void requestFrameAt(double realTime);

    // Called once a frame's picture is drawn: a picture that changed although nothing asked for
    // frames means something moves that the loop does not know of, so the next frame comes at the
    // full rate until the picture holds still. A frame that came for a scheduled change
    // (`scheduled`) was asked for: what changed in it is what was scheduled.
    static void pictureDrawn(bool changed, bool scheduled);
    // Whether a frame beginning at `now` came for the change the frame before scheduled (`asked`
    // is that frame's demand) rather than for input, a rate or the wall clock.
    static bool wokeAsScheduled(const FrameDemand& asked, double now);
    // The demand gathered by the last runFrame (requests made after it, by the after-update hook or
    // the window side, count toward it too until the next runFrame starts).
    static const FrameDemand& demand();

    // Seconds from `now` until the next frame of a paced loop is due, given the demand and when the
    // last frame began (both Time::realtimeSinceStartup seconds). Infinite: only an event wakes it.
    // A resting loop still wakes at least once a second: at a change scheduled within a second of
    // the last frame, or else just after the next whole second of the wall clock (`wallPhase`:
    // seconds past the wall clock's second when the last frame began), so a display that reads the
    // wall clock in whole seconds without asking (an energy countdown) turns over within a second.
    static double secondsUntilDue(const FrameDemand& demand, double lastFrameStart, double now,
                                  double wallPhase);
};

}  // namespace platform
