#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
}

// An item that, after a delay, flies on a curved path to a target object while spinning, and
// then removes itself. The flight lasts 0.5 / speed seconds, speed drawn in [0.4, 0.6].
class ItemMoveRandomTo : public platform::Component {
  public:
    platform::GameObject* targetObj = nullptr;
    float timeDelay = 2.0f;

    static constexpr float kEndX = 0.4f;  // curve parameter at which x reaches the target
    static constexpr float kMidY = 0.2f;  // parameter of the extra point of the y curve
    static constexpr float kEndY = 0.5f;  // parameter at which y reaches the target (and the flight ends)

    void start() override;

    // The flight's position at curve parameter d (valid once the flight has begun).
    platform::Vector3 positionAt(float d) const;
    bool isFlying() const { return flying_; }
    float speed() const { return speed_; }

  private:
    platform::Routine fly();
    bool flying_ = false;
    float speed_ = 0.5f;
    double startTime_ = 0;
    platform::Vector3 from_, to_;
    float midY_ = 0;
};
