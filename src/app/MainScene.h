#pragma once

namespace platform {
class SceneBuilder;
}

// The "Main" scene: the main menu with its title, the buttons, the mode-choice popup, the rating
// prompt, coins and energy, and the parade of creatures along "MainPath".
void buildMainScene(platform::SceneBuilder& builder);
