#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Animator;
}

// Plays its object's animation whenever the object is activated.
class AnimationController : public platform::Component {
  public:
    bool playOnActivate = true;
    platform::Animator* anim = nullptr;  // found on the object when not set
    std::string state;                   // state to play; empty: the animator's default state

    void onEnable() override;
};
