#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

// Starts the menu's demo when the menu has been left alone for kIdleSeconds: no touch, no key and
// no panel open (any object of `panels` active counts as open).
class MenuIdleWatch : public platform::Component {
  public:
    static constexpr float kIdleSeconds = 30.0f;
    std::vector<platform::GameObject*> panels;

    void update() override;
    float idleSeconds() const { return idle_; }

  private:
    bool panelOpen() const;
    float idle_ = 0;
    bool started_ = false;
};
