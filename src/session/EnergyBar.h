#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class UIImage;
class UIText;
}  // namespace platform

class ItemController;

// The energy countdown: shows how long remains until the next energy unit is due, and the refill
// that ties the stored energy clock ("time_energy", Unix seconds as a float) to the energy count.
// The refill runs when the bar is created and each time its countdown ends: one unit per 900 s
// away, up to max_energy_offline (3); counts above 3 from purchases and rewards stay.
class EnergyBar : public platform::Component {
  public:
    float totalTime = 900;  // the period
    float currentTime = 0;  // seconds run in the current period
    bool isRun = false;
    platform::UIImage* fillImage = nullptr;    // the bar's own image
    ItemController* itemController = nullptr;  // the energy counter widget to refresh
    platform::UIText* txtTime = nullptr;       // the countdown text, shown while running
    bool corUpdateItem = false;                // handle of a deferred refresh; never started

    void start() override;
    void update() override;
    void onDestroy() override;

    void checkToStartOffline();
    void startBar();
    void updateItem();
    void timeOut();
    void pause() { isRun = false; }
    void continueRun() { isRun = true; }
    int32_t getTimeRun() const;

    // (now - last) mod 900 with the sign of now - last.
    static float getOfflineTimeOver();
    // The refill; returns the seconds already run in the current period.
    float updateItemOffline();

  private:
    void showTime();
};
