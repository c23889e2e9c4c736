#pragma once

#include "platform/Component.h"

// Loads an advertisement of the secondary network when created and shows it as a splash once it
// is ready (asked on every frame until then).
class SecondarySplash : public platform::Component {
  public:
    bool shown = false;
    void start() override;
    void lateUpdate() override;
};
