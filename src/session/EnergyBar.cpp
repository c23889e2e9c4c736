#include "session/EnergyBar.h"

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

int64_t nowSeconds() {
    return platform::Clock::unixNow();
}

// The stored energy clock truncated to whole seconds; a missing clock reads as now (as a float).
int64_t lastSeconds(int64_t now) {
    const float stored = Storage::getFloat(Save::key_time_energy, static_cast<float>(now));
    if (!std::isfinite(stored)) return now;
    return static_cast<int64_t>(std::trunc(static_cast<double>(stored)));
}

}  // namespace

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
    if (ItemController::getNumEnergyItem() < GameConfig::max_energy_offline) startBar();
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
    const int64_t last = lastSeconds(now);
    return static_cast<float>((now - last) % GameConfig::time_energy_recover);
}

float EnergyBar::updateItemOffline() {
    const int64_t period = GameConfig::time_energy_recover;
    const int64_t now = nowSeconds();
    const int64_t last = lastSeconds(now);
    const int64_t n = (now - last) / period;
    const int64_t count = ItemController::getNumEnergyItem();
    const int64_t ceiling = GameConfig::max_energy_offline;
    int64_t next = count;
    if (count + n < ceiling)
        next = count + n < 0 ? 0 : count + n;
    else if (count < ceiling)
        next = ceiling;
    // The count and the clock go into one commit: a crash never grants a unit twice.
    if (next != count)
        Storage::setInt(ItemController::keyOf(ItemController::energy), static_cast<int32_t>(next));
    Storage::setFloat(Save::key_time_energy, static_cast<float>(last + n * period));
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
