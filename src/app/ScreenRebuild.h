#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {
class GameObject;
}

// A screen whose layout is chosen for its shape when it is built (the menu, the level list) is laid
// out again when the shape changes (a window resized, a phone turned) by building it afresh, as a
// start at the new shape builds it. What the player had open comes back on the new one: the panels
// shown, the shop on its tab, where each list was scrolled.
class ScreenRebuild {
  public:
    // Watches the shape of the screen that `canvas` draws; on a change the active scene is built
    // again (unless another scene is on its way: it is built at the new shape anyway).
    static void watch(platform::GameObject* canvas);
    // Opens on the screen just built under `canvas` what was open on the one it replaces; nothing
    // when the scene was not built again for a new shape.
    static void reopen(platform::GameObject* canvas);

  private:
    struct Open {
        std::string scene;
        std::vector<std::string> panels;  // the names of the popups shown
        bool modeChoice = false;          // the menu's choice of mode
        int storeTab = -1;                // the shop's tab, while it is open
        std::map<std::string, platform::Vector2> scrolls;  // each list's position, by its path
    };
    static Open capture(platform::GameObject* canvas);
    // What the screen being replaced had open, until the new one opens it.
    static Open& pending();
    static inline bool hasPending_ = false;
};
