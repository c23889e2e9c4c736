#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "session/EnergyCountdown.h"

namespace platform {
class UIImage;
class UIText;
}  // namespace platform

class ItemController;

// The energy countdown: shows how long remains until the next energy unit is due, and the refill
// that ties the stored energy clock ("energy_clock", Unix seconds) to the energy count.
// The refill runs when the bar is created and each time its countdown ends: one unit per 900 s
// away, up to max_energy_offline (3); counts above 3 from purchases and rewards stay. A clock
// ahead of the device never takes a unit: it is set to now. The regular and the event counters
// have a clock each ("energy_clock", "energy_clock_event"); the float clocks of older stores
// ("time_energy", "time_energy_event") are read until their counter's clock is first written.
class EnergyBar : public platform::Component, public EnergyCountdown {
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

    // Starts the countdown below max_energy_offline, in step with the stored clock.
    void checkToStartOffline() override;
    // A unit was spent with the count at or above max_energy_offline: the stored clock restarted now.
    void spentFromCeiling() override;
    void startBar();
    void updateItem();
    void timeOut();
    void pause() { isRun = false; }
    void continueRun() { isRun = true; }
    int32_t getTimeRun() const override;
    bool isRunning() const override { return isRun; }

    // (now - last) mod 900, where a clock ahead of the device counts as now (never negative).
    static float getOfflineTimeOver();
    // The energy clock key of the current mode (the event mode keeps its own clock).
    static const std::string& clockKey();
    // Sets the current mode's energy clock to now and persists.
    static void restartClock();
    // The refill; returns the seconds already run in the current period.
    float updateItemOffline();

  private:
    void showTime();
};
