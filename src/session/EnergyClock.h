#pragma once

#include <cstdint>
#include <string>

// The stored refill clock of the current mode's energy counter, in whole Unix seconds (the
// regular and the event counters keep one each; the float clocks of older stores are read until
// their counter's clock is first written). The items and the energy countdown both keep it.
class EnergyClock {
  public:
    // The clock key of the current mode.
    static const std::string& key();
    // Sets the current mode's clock to now and persists.
    static void restart();
    // The device clock, within what the key holds (1970 .. 2038-01-19).
    static int64_t now();
    // The stored clock clamped to [0, now]: a clock ahead of the device or an unreadable value
    // counts as now (`ahead` then tells so), one far in the past as the epoch.
    static int64_t last(int64_t now, bool* ahead = nullptr);
    // Writes the current mode's clock; the float it may have come from is not read again.
    static void store(int64_t seconds);
    // (now - last) mod the refill period: never negative, never a whole period.
    static float elapsedInPeriod();
};
