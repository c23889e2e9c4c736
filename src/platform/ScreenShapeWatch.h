#pragma once

#include <functional>

#include "platform/Component.h"

namespace platform {

// Calls onChange, before the other updates of a frame see it, when the screen's size in pixels
// differs from the one the screen was laid out for (a window resize, a phone turned, browser bars
// shown or hidden). The size at the component's creation counts as laid out.
class ScreenShapeWatch : public Component {
  public:
    std::function<void()> onChange;
    void awake() override;
    void update() override;
    // Runs the check now (the engine's frame does it in update()).
    void check();

  private:
    int width_ = 0, height_ = 0;
};

}  // namespace platform
