#pragma once

namespace platform {
class SceneBuilder;
}

// The "LevelSence" scene: the level list of the normal mode in two scrolling rows, the level
// popup with Play, coins and energy, and the way back to the menu.
void buildLevelScene(platform::SceneBuilder& builder);
