#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// A countdown text that refreshes once per `updateInterval` of real time, shown as
// prefixTxt + (duration text or whole seconds) + endTxt; when it runs below 0 it stops and calls
// its callback with true.
class TimeCountDown : public platform::Component {
  public:
    platform::UIText* text = nullptr;
    bool isTimeFormat = false;
    std::string prefixTxt;
    std::string endTxt;
    float time = 0;
    bool _isRunning = false;
    std::function<void(bool)> callback;
    float updateInterval = 1.0f;
    float lastInterval = 0;

    void start() override;
    void update() override;
    void StartRun(float cdTime, std::function<void(bool)> callback);
    void setText(const std::string& text);
    void Stop() { _isRunning = false; }
    int32_t GetTime() const { return static_cast<int32_t>(time); }
    // The text shown for the current time.
    std::string display() const;

  private:
    void refresh();
};
