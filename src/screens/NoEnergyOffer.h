#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// The answer to a tap on a play button while no energy is left: a popup that says why the button
// is off and when the next unit comes, and offers the shop's energy packs. The popup of the current
// screen takes the energy buttons' refused taps while it exists.
class NoEnergyOffer : public platform::Component {
  public:
    static inline NoEnergyOffer* ins = nullptr;
    platform::UIText* text = nullptr;
    std::function<void()> openShop;  // opens the shop on its energy packs

    void awake() override;
    void onDestroy() override;

    void show();
    void hide();
    void goToShop();
    bool isShown() const;

    // "No energy left. The next one comes in 12m 30sec." (the countdown of the screen's energy bar,
    // or of the stored energy clock when the screen has no running bar).
    static std::string message();

  private:
    unsigned epoch_ = 0;
};
