#pragma once

#include "app/GamePlayContext.h"

namespace platform {
class SceneBuilder;
}  // namespace platform

// The "GamePlay" scene: camera, random background, the board with its level logic and line
// display, the pointer finger, the interface root panel with the spawner layer, and the sound
// player. The mode and level come from the session, or from --mode / --level on the first load.
void buildGamePlayScene(platform::SceneBuilder& builder);

// Applies --mode / --level once (a new game of that mode at that level); otherwise, when no game
// has been prepared, starts a new normal game at level 1.
void prepareGamePlaySession();

// Lays the scene's objects out (the scene builder's main step); returns what panels attach to.
GamePlayContext layOutGamePlay();
