#pragma once

namespace platform {
class SceneBuilder;
}

// The "Demo" scene: a board that plays itself behind a translucent copy of the menu's title, shown
// when the menu has been left alone (see DemoPlayer). Any touch or key goes back to the menu.
void buildDemoScene(platform::SceneBuilder& builder);
