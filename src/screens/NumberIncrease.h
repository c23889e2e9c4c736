#pragma once

#include <functional>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A number label that counts to a new value in `countJump` steps of `timeJump` seconds.
class NumberIncrease : public platform::Component {
  public:
    platform::UIText* text = nullptr;  // its own label
    float value = 0;
    float valueTo = 0;
    int countJump = 20;
    float timeJump = 0.2f;
    float deltaJump = 0;
    float currentTime = 0;
    std::function<void()> action_done;  // called when the count reaches its value

    void awake() override;
    void update() override;

    // Starts counting from the label's number to valueEnd; `done` replaces the completion action
    // when given.
    void changeTo(float valueEnd, std::function<void()> done = nullptr);
    // The label's number (0 when it does not read as one).
    int getValue();

  private:
    void show();
};
