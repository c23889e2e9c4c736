#pragma once

namespace platform {
class SceneBuilder;
}

// The "Help" scene: the tutorial board (level 9001) with the pointer that leads the player
// through the guided game, the hint, shuffle and back buttons and the instruction line.
void buildHelpScene(platform::SceneBuilder& builder);
