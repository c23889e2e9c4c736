#include "session/EnergyBar.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "common/CommonFunction.h"
#include "common/GameConfig.h"
#include "session/EnergyClock.h"
#include "session/ScreenObjects.h"
#include "session/ItemController.h"
#include "session/Save.h"

using platform::Storage;

const std::string& EnergyBar::clockKey() {
    return EnergyClock::key();
}

void EnergyBar::restartClock() {
    EnergyClock::restart();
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
    if (ScreenObjects::energyBar == this) ScreenObjects::energyBar = nullptr;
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
    // Time spent at the ceiling earns nothing: the clock restarted, the first unit below it is a
    // full period away.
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
    return EnergyClock::elapsedInPeriod();
}

float EnergyBar::updateItemOffline() {
    const int64_t period = GameConfig::time_energy_recover;
    const int64_t now = EnergyClock::now();
    bool ahead = false;
    const int64_t last = EnergyClock::last(now, &ahead);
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
    if (ahead || n > 0 || !Storage::hasKey(clockKey())) EnergyClock::store(last + n * period);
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
