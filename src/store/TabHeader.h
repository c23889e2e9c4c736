#pragma once

#include "platform/Component.h"

namespace platform {
class GameObject;
}

// A tab's header: one object shown while the tab is active, another otherwise.
class TabHeader : public platform::Component {
  public:
    bool active = false;
    platform::GameObject* objActive = nullptr;
    platform::GameObject* objInActive = nullptr;

    void awake() override { apply(); }
    void start() override { apply(); }
    void setActive(bool isActive);

  private:
    void apply();
};
