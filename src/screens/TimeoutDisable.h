#pragma once

#include "platform/Component.h"

// Deactivates its object TIME_OUT seconds after the object is created, once: an object that is
// activated again stays active.
class TimeoutDisable : public platform::Component {
  public:
    float TIME_OUT = 1.5f;
    void update() override;

  private:
    float elapsed_ = 0;
    bool done_ = false;
};
