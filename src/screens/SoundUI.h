#pragma once

#include "platform/Component.h"

namespace platform {
class GameObject;
}

// The sound toggle: switches every sound on or off through the sound player and shows the
// crossed-out icon `off` while sound is off.
class SoundUI : public platform::Component {
  public:
    platform::GameObject* off = nullptr;  // shown while sound is off

    void start() override;
    void turn(bool isOn);
    void onClick();
};
