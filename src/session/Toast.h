#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {
class GameObject;
class RectTransform;
class UIText;
}  // namespace platform

// One floating message: placed at (0, -165) of the toast container, it rises to (0, -115) over
// its time with an out-quart easing, then hides itself and goes back to the toast pool (through
// `onHidden`, which the toast manager sets).
class Toast : public platform::Component {
  public:
    platform::UIText* text = nullptr;
    bool outline = true;  // the text is drawn with an outline
    platform::RectTransform* rect = nullptr;
    std::string infoText;  // the message shown last
    std::function<void()> onHidden;  // called when the toast has hidden itself at the end of its time

    static constexpr float kStartY = -165.0f;
    static constexpr float kEndY = -115.0f;
    static inline const std::string kTemplate = "Prefab/Toast";

    void awake() override;
    void showToast(const std::string& info, float time);
    void OnComplete();

    // Registers the "Prefab/Toast" template (a dark rounded plate with an outlined text). Safe to
    // call again.
    static void registerTemplate();
    static platform::GameObject* create(platform::GameObject* parent);
};
