#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class RectTransform;
}

// Moves an interface element around an ellipse centred on its starting position.
class TurnAroundUI : public platform::Component {
  public:
    float timeCounter = 0;
    float speed = 3;
    float width = 30;
    float height = 30;
    platform::RectTransform* trans = nullptr;
    platform::Vector2 def;  // anchored position when created

    void start() override;
    void update() override;
};
