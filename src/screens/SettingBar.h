#pragma once

#include "platform/Math.h"
#include "session/Popup.h"

namespace platform {
class RectTransform;
}

// The sliding settings bar: opening and closing move it vertically (0.2 s) between the vertical
// positions of `showPos` and `hidePos`, keeping its horizontal position. Its parent is not
// touched.
class SettingBar : public Popup {
  public:
    bool isOpen = false;
    platform::RectTransform* rect = nullptr;
    platform::RectTransform* showPos = nullptr;
    platform::RectTransform* hidePos = nullptr;

    static constexpr float kSlideTime = 0.2f;

    void awake() override;
    void toogle();
    void showPopup() override;
    void hidePopup() override;
    void MoveGuiElement(platform::Vector2 position);

  private:
    void slideTo(float y);
};
