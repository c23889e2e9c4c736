#pragma once

#include "platform/Component.h"

// Destroys its object TIME_OUT seconds after the object is created.
class Timeout : public platform::Component {
  public:
    float TIME_OUT = 1.5f;
    void update() override;

  private:
    float elapsed_ = 0;
};
