#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A running clock of whole seconds, counting up from 0 while it runs.
class TimeTextBar : public platform::Component {
  public:
    platform::UIText* text = nullptr;
    float time = 0;
    bool _isRunning = false;

    void start() override;
    void update() override;
    void StartRun();
    void Stop() { _isRunning = false; }
    int32_t GetTime() const { return static_cast<int32_t>(time); }
};
