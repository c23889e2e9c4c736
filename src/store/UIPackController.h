#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

// The picture-set page: owns the preview panel of a set.
class UIPackController : public platform::Component {
  public:
    platform::GameObject* viewListItem = nullptr;  // the preview panel
    static inline platform::GameObject* staticViewListItem = nullptr;
    platform::Vector2 DEFAULT_POSITON;
    platform::Vector2 cell{100, 100};
    platform::GameObject* panel = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;
    // Shows the preview panel with the pictures of a set, under its name.
    static void showViewListItem(int set, const std::string& title = "");
    static void hideViewListItem();
};
