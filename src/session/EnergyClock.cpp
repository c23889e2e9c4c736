// The stored energy clock of each counter, in whole seconds (see EnergyClock.h).
#include "session/EnergyClock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "common/GameConfig.h"
#include "level/CurrentGame.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "session/Save.h"

using platform::Storage;

namespace {

// The device clock, within what the whole-second clock key holds: never before 1970 (a clock set
// far back counts as the epoch) and never past 2038-01-19 (the largest 32-bit second).
int64_t nowSeconds() {
    return std::clamp<int64_t>(platform::Clock::unixNow(), 0, INT32_MAX);
}

struct ClockKeys {
    const std::string& seconds;  // whole seconds
    const std::string& legacy;   // the float of older stores
};

ClockKeys regularKeys() {
    return {Save::key_energy_clock, Save::key_time_energy};
}

ClockKeys modeKeys() {
    return CurrentGame::isEventMode() ? ClockKeys{Save::key_energy_clock_event, Save::key_time_energy_event}
                                     : regularKeys();
}

bool hasClock(const ClockKeys& keys) {
    return Storage::hasKey(keys.seconds) || Storage::hasKey(keys.legacy);
}

// A stored clock in seconds; the whole-second key wins over the float of older stores.
double readClock(const ClockKeys& keys) {
    if (Storage::hasKey(keys.seconds)) return static_cast<double>(Storage::getInt(keys.seconds, 0));
    return static_cast<double>(Storage::getFloat(keys.legacy, 0.0f));
}

// The stored clock of the current mode; a missing event clock starts from the regular one, a
// missing regular clock from now.
double storedClock(int64_t now) {
    const ClockKeys keys = modeKeys();
    if (hasClock(keys)) return readClock(keys);
    if (CurrentGame::isEventMode() && hasClock(regularKeys())) return readClock(regularKeys());
    return static_cast<double>(now);
}

// Writes the current mode's clock in whole seconds; the float it may have come from is not read
// again.
void storeClock(int64_t seconds) {
    const ClockKeys keys = modeKeys();
    Storage::setInt(keys.seconds, static_cast<int>(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
    Storage::deleteKey(keys.legacy);
}

// The energy clock in whole seconds, clamped to [0, now]: a clock ahead of the device (clock set
// back, another time zone) or an unreadable value counts as now, one far in the past as the
// epoch. `ahead` tells whether the stored value had to be brought back.
int64_t lastSeconds(int64_t now, bool* ahead) {
    const double stored = storedClock(now);
    bool reset = false;
    int64_t last = now;
    if (!std::isfinite(stored) || stored >= static_cast<double>(now) + 1.0) {
        reset = true;
    } else if (stored > 0.0) {
        last = std::min<int64_t>(now, static_cast<int64_t>(std::trunc(stored)));
    } else {
        last = 0;
    }
    if (ahead) *ahead = reset;
    return last;
}

// Seconds run in the current period: never negative, never a whole period or more.
float periodPart(int64_t now, int64_t last) {
    const int64_t period = GameConfig::time_energy_recover;
    return static_cast<float>(std::max<int64_t>(0, now - last) % period);
}

}  // namespace

const std::string& EnergyClock::key() {
    return modeKeys().seconds;
}

void EnergyClock::restart() {
    storeClock(nowSeconds());
    Save::persist();
}

int64_t EnergyClock::now() {
    return nowSeconds();
}

int64_t EnergyClock::last(int64_t now, bool* ahead) {
    return lastSeconds(now, ahead);
}

void EnergyClock::store(int64_t seconds) {
    storeClock(seconds);
}

float EnergyClock::elapsedInPeriod() {
    const int64_t now = nowSeconds();
    return periodPart(now, lastSeconds(now, nullptr));
}

