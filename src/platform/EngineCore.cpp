// The window-independent part of Engine: driving frames by hand (tests and tools).
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"

namespace platform {

void Engine::step(float dt) { FrameLoop::runFrame(dt); }

void Engine::initForTests() {
    FrameLoop::resetWorld();
    FrameLoop::setAfterUpdate(nullptr);
    SceneManager::setAsyncStepBudget(0.0);
}

}  // namespace platform
