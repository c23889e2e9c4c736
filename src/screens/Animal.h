#pragma once

#include "platform/Component.h"

// One creature of the menu parade: destroys its object once it has lived longer than TimeLive.
class Animal : public platform::Component {
  public:
    float time = 0;       // seconds alive
    float TimeLive = 30;  // lifetime in seconds

    void update() override;
};
