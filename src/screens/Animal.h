#pragma once

#include <string>

#include "platform/Component.h"

// One creature of the menu parade: takes its picture when it sets off (a creature still waiting
// beyond the edge costs no picture yet), and destroys its object once it has lived longer than
// TimeLive.
class Animal : public platform::Component {
  public:
    float time = 0;       // seconds alive
    float TimeLive = 30;  // lifetime in seconds
    std::string picture;  // the picture it takes at setOff; empty once taken (or none)
    float setOff = 0;     // seconds alive when it sets off

    void update() override;
};
