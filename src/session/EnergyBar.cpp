#include "session/EnergyBar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "session/CommonFunction.h"
#include "session/GameConfig.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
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
    return GameStatic::isEventMode() ? ClockKeys{Save::key_energy_clock_event, Save::key_time_energy_event}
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
    if (GameStatic::isEventMode() && hasClock(regularKeys())) return readClock(regularKeys());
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
int64_t lastSeconds(int64_t now, bool* ahead = nullptr) {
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
float elapsedInPeriod(int64_t now, int64_t last) {
    const int64_t period = GameConfig::time_energy_recover;
    return static_cast<float>(std::max<int64_t>(0, now - last) % period);
}

}  // namespace

const std::string& EnergyBar::clockKey() {
    return modeKeys().seconds;
}

void EnergyBar::restartClock() {
    storeClock(nowSeconds());
    Save::persist();
}

void EnergyBar::start() {
    totalTime = static_cast<float>(GameConfig::time_energy_recover);
    if (!fillImage) fillImage = gameObject()->getComponent<platform::UIImage>();
    updateItemOffline();
    checkToStartOffline();
    updateItem();
    if (txtTime) txtTime->gameObject()->setActive(isRun);
    showTime();
}

void EnergyBar::onDestroy() {
    if (GameStatic::energyBar == this) GameStatic::energyBar = nullptr;
}

void EnergyBar::checkToStartOffline() {
    if (ItemController::getNumEnergyItem() >= GameConfig::max_energy_offline) return;
    if (!isRun) {
        // The countdown resumes where the stored clock stands, not where it stopped.
        updateItem();
    }
    startBar();
}

void EnergyBar::spentFromCeiling() {
    // Time spent at the ceiling earns nothing: the first unit below it is a full period away.
    restartClock();
    updateItem();
}

void EnergyBar::startBar() {
    totalTime = static_cast<float>(GameConfig::time_energy_recover);
    isRun = true;
    if (txtTime) txtTime->gameObject()->setActive(true);
}

void EnergyBar::updateItem() {
    currentTime = getOfflineTimeOver();
    corUpdateItem = false;
    showTime();
}

float EnergyBar::getOfflineTimeOver() {
    const int64_t now = nowSeconds();
    return elapsedInPeriod(now, lastSeconds(now));
}

float EnergyBar::updateItemOffline() {
    const int64_t period = GameConfig::time_energy_recover;
    const int64_t now = nowSeconds();
    bool ahead = false;
    const int64_t last = lastSeconds(now, &ahead);
    // 0 <= last <= now: time away never takes a unit, and nothing below can overflow.
    const int64_t n = (now - last) / period;
    const int64_t count = ItemController::getNumEnergyItem();
    const int64_t ceiling = GameConfig::max_energy_offline;
    int64_t next = count;
    if (count + n < ceiling)
        next = count + n;
    else if (count < ceiling)
        next = ceiling;
    // The count and the clock go into one commit: a crash never grants a unit twice. A clock that
    // was ahead starts again from now, so the countdown runs one full period.
    if (next != count)
        Storage::setInt(ItemController::keyOf(ItemController::energy), static_cast<int32_t>(next));
    if (ahead || n > 0 || !Storage::hasKey(clockKey())) storeClock(last + n * period);
    Save::persist();
    if (next != count) ItemController::change();
    if (next < ceiling) startBar();
    if (itemController) itemController->updateItemUI();
    return static_cast<float>((now - last) - n * period);
}

void EnergyBar::update() {
    if (!isRun) return;
    // At or above the ceiling (a purchase or a reward while the bar ran) no unit is coming: the
    // bar stops and stands full instead of filling toward nothing.
    if (ItemController::getNumEnergyItem() >= GameConfig::max_energy_offline) {
        isRun = false;
        if (txtTime) txtTime->gameObject()->setActive(false);
        showTime();
        return;
    }
    currentTime += platform::Time::smoothDeltaTime();
    showTime();
    if (totalTime <= currentTime) timeOut();
}

void EnergyBar::timeOut() {
    if (txtTime) txtTime->gameObject()->setActive(false);
    isRun = false;
    updateItemOffline();
    updateItem();
    if (itemController) itemController->updateItemUI();
    if (isRun && txtTime) txtTime->gameObject()->setActive(true);
}

int32_t EnergyBar::getTimeRun() const {
    return static_cast<int32_t>(totalTime - currentTime);
}

void EnergyBar::showTime() {
    const bool full = !isRun && ItemController::getNumEnergyItem() >= GameConfig::max_energy_offline;
    if (fillImage) fillImage->fillAmount = full ? 1.0f : totalTime > 0 ? currentTime / totalTime : 0.0f;
    if (txtTime)
        txtTime->text = CommonFunction::getTimeFromSecond(static_cast<int32_t>(totalTime - currentTime));
}
