// The window-independent part of Engine: driving frames by hand (tests and tools).
// Engine::step itself lives in Engine.cpp: it runs FrameLoop::runFrame and, around it, lays out the
// interface, delivers web answers and presents the frame when a window exists (none in unit tests).
#include "platform/Engine.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "platform/ScriptRunner.h"

namespace platform {

void Engine::initForTests() {
    FrameLoop::resetWorld();
    SceneManager::setAsyncStepBudget(0.0);
    lendWindowToScripts();
}

void Engine::lendWindowToScripts() {
    ScriptRunner::setWindow({&Engine::presentedFrames, &Engine::screenshot, &Engine::resizeWindow});
}

}  // namespace platform
