#pragma once

#include <cstdint>

#include "platform/Component.h"

// On a button that spends an energy: the button is interactable only while the energy count is
// above 0. Checked when created and again whenever an item counter changes.
class EnergyUsing : public platform::Component {
  public:
    void start() override;
    void update() override;

  private:
    void refresh();
    int32_t seenVersion_ = -1;
};
