#pragma once

#include <cstdint>
#include <functional>

#include "platform/Component.h"

// On a button that spends an energy: the button is interactable only while the energy count is
// above 0. Checked when created and again whenever an item counter changes. A tap on the button
// while it is off runs `onNoEnergy` (the screen's explanation and offer), unless the button
// already has its own answer to a refused tap.
class EnergyUsing : public platform::Component {
  public:
    static inline std::function<void()> onNoEnergy;

    void start() override;
    void update() override;

  private:
    void refresh();
    int32_t seenVersion_ = -1;
};
