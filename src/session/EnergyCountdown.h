#pragma once

#include <cstdint>

// The energy countdown on screen, as the item counters tell it of a spent unit and the screens read
// it. `EnergyBar` draws it; this base is the screen without one: nothing runs, nothing is told.
class EnergyCountdown {
  public:
    virtual ~EnergyCountdown() = default;
    // Starts the countdown below max_energy_offline, in step with the stored clock.
    virtual void checkToStartOffline() {}
    // A unit was spent with the count at or above max_energy_offline: the stored clock restarted now.
    virtual void spentFromCeiling() {}
    // Whether the countdown runs, and the seconds it has left.
    virtual bool isRunning() const { return false; }
    virtual int32_t getTimeRun() const { return 0; }
};
