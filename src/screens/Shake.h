#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
class UIButton;
}  // namespace platform

// A short sideways shake of an object (an interface object's anchored position, or a world
// object's local position), the answer to a tap that cannot be done. Shaking again while it
// shakes starts over from the same rest position.
class Shake : public platform::Component {
  public:
    static constexpr float kDuration = 0.36f;
    static constexpr float kAmplitude = 9.0f;  // canvas or world units
    static constexpr float kCycles = 4.0f;

    // Shakes the object (adding the component when it has none).
    static Shake* play(platform::GameObject* obj);
    // The answer to a refused tap on any button: the button shakes and the refusal sound plays.
    static void refusedTap(platform::UIButton& button);
    // Makes refusedTap the answer of every button.
    static void install();

    bool isShaking() const { return time_ >= 0; }
    void update() override;
    void onDisable() override;

  private:
    void begin();
    void apply(float offset);
    float time_ = -1;  // seconds into the shake; negative at rest
    platform::Vector2 rest_;
};
