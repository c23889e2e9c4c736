#pragma once

namespace platform {
class SceneBuilder;
}

// The online scenes "OnlineMenu" and "OnlinePlay": online play is not part of this game, so each
// is an empty screen with a back button to the menu.
void buildOnlineMenuScene(platform::SceneBuilder& builder);
void buildOnlinePlayScene(platform::SceneBuilder& builder);
