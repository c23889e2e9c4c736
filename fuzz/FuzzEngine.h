#pragma once

// The engine's world for the fuzz targets that drive components of the screens (the shop's card
// form with its toasts, the game's start with the energy bar and the purchaser): the objects of
// the last input destroyed, the screen's size, and frames of 0.1 s.

#include <cstdint>

namespace fuzz {

// A fresh session (FuzzWorld.h) in a fresh engine world: every object destroyed, the screen at
// 1280x720.
void freshWorld(uint32_t seed);

// Runs engine frames of 0.1 s.
void stepFrames(int frames);

}  // namespace fuzz
