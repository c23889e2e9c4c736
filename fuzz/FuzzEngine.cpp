/*
 * Engine and screen are set up before the session is reset and seeded; stepFrames() then advances
 * that world.
 */
#include "FuzzEngine.h"

#include "FuzzWorld.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace fuzz {

void freshWorld(uint32_t seed) {
    platform::Engine::initForTests();
    platform::Input::setScreenSize(1280, 720);
    freshSession(seed);
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) platform::Engine::step(0.1f);
}

}  // namespace fuzz
