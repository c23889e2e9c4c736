#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class UIText;
}  // namespace platform

// The preview of a tile picture set: its 36 pictures in rows of NUMBER_COL.
class UIPackListItemController : public platform::Component {
  public:
    static constexpr int NUMBER_COL = 4;
    std::vector<platform::GameObject*> list;  // the created picture objects
    platform::UIText* loading = nullptr;
    platform::Vector2 DEFAULT_POSITON;      // centre of the first cell, from the panel's top left
    platform::Vector2 cell{100, 100};       // cell size
    platform::GameObject* panel = nullptr;  // the content the pictures go in
    int shownSet = -1;

    void showSet(int set);
    void clearObject();
};
