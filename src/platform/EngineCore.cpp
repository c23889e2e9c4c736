// The window-independent part of Engine: resetting the world for tests (Engine::step is in Engine.cpp).
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"

namespace platform {

void Engine::initForTests() {
    FrameLoop::resetWorld();
    FrameLoop::setAfterUpdate(nullptr);
    SceneManager::setAsyncStepBudget(0.0);
}

}  // namespace platform
