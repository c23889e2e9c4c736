#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace platform {
class GameObject;
class UIImage;
class UIText;
}  // namespace platform

// One button of the level list: the level number, the stars earned on it and, while the level
// is locked, a grey background with a lock. Children found by name: "Back" (background image),
// "Lock" (hidden in the template), "Star1", "Star2", "Star3" (each a Star).
class Level : public platform::Component {
  public:
    int32_t level = 0;
    int32_t star = 0;
    platform::UIText* txtLevel = nullptr;
    platform::SpritePtr gray;                // background of a locked level
    platform::GameObject* button = nullptr;  // the object with the tappable button

    // Friends' pictures on this level (an online feature; the list is always empty here).
    platform::GameObject* friend1 = nullptr;
    platform::GameObject* friend2 = nullptr;
    platform::UIImage* friendBack = nullptr;
    platform::GameObject* friendImage = nullptr;
    bool _isUpdate = false;
    static inline bool isUpdate = false;

    void update() override;

    void SetLevel(int32_t level);
    void choose();
    void grayScale();

    static void registerTemplate();
    static inline const std::string kTemplate = "Prefab/Level";

  private:
    void refreshFriends();
};
