#pragma once

#include <cstdint>

// The energy countdown on screen (EnergyBar), as the item counters tell it of a spent unit and the
// screens read it.
class EnergyCountdown {
  public:
    virtual ~EnergyCountdown() = default;
    // Starts the countdown below max_energy_offline, in step with the stored clock.
    virtual void checkToStartOffline() = 0;
    // A unit was spent with the count at or above max_energy_offline: the clock starts now.
    virtual void spentFromCeiling() = 0;
    // Whether the countdown runs, and the seconds it has left.
    virtual bool isRunning() const = 0;
    virtual int32_t getTimeRun() const = 0;
};
