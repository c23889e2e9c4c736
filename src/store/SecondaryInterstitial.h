#pragma once

#include "platform/Component.h"

// Shows an interstitial of the secondary advertising network when created, then loads the next.
class SecondaryInterstitial : public platform::Component {
  public:
    void start() override;
};
