#pragma once

#include "platform/Component.h"

// The splash advertisement of the secondary ad network: initialises the network when created and
// asks it to show its splash on every interface drawing pass.
class Splash : public platform::Component {
  public:
    void awake() override;
    void lateUpdate() override;
};
