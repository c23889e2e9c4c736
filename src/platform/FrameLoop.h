#pragma once
#include <functional>

namespace platform {

// The engine-independent part of a frame, shared by the windowed engine and the unit tests.
// runFrame(dt) does, in order:
//   Time::beginFrame(dt) (dt clamped to 0.1 s; fixed ticks advanced)
//   start() of every active, enabled, not yet started component of the active scene and of the
//     kept objects, then update() of each (tree order; objects created during the frame join next frame)
//   resumption of the timed sequences that are due
//   lateUpdate()
//   Tweens::update
//   SceneManager::processPending (scene switches, asynchronous load steps)
//   GameObject::destroyPending (deferred destroys)
//   Input::beginFrame (clears this frame's presses, keys and text)
//   the after-update hook (input injected there is seen by the next frame)
// The window side polls its events (Input::inject...) before calling runFrame and draws after it.
class FrameLoop {
  public:
    static void runFrame(float dt);
    static void setAfterUpdate(std::function<void()> hook);
    // Destroys every object, kills the tweens, clears pending loads and input, and resets the
    // clock (real time then follows the frames). Registered scene layouts and templates stay.
    static void resetWorld();
};

}  // namespace platform
