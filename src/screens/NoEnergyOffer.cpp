/*
 * Answers a play tap refused for lack of energy with a popup that tells the waiting time and can
 * lead to the shop. awake points the static ins and the EnergyUsing hook at this object, and the
 * hook calls show, which writes the message before opening the panel.
 */
#include "screens/NoEnergyOffer.h"

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/Popup.h"
#include "common/CommonFunction.h"
#include "session/EnergyBar.h"
#include "session/EnergyUsing.h"
#include "common/GameConfig.h"
#include "session/GameStatic.h"
#include "common/Texts.h"

void NoEnergyOffer::awake() {
    ins = this;
    EnergyUsing::onNoEnergy = [] {
        if (ins) ins->show();
    };
}

void NoEnergyOffer::onDestroy() {
    // A later popup may own both statics by now, and clearing them would disconnect it.
    if (ins != this) return;
    ins = nullptr;
    EnergyUsing::onNoEnergy = nullptr;
}

std::string NoEnergyOffer::message() {
    int32_t left = 0;
    if (GameStatic::energyBar && GameStatic::energyBar->isRunning()) {
        left = GameStatic::energyBar->getTimeRun();
    } else {
        left = GameConfig::time_energy_recover - static_cast<int32_t>(EnergyBar::getOfflineTimeOver());
    }
    // An overdue clock would give zero or less, so the text shows at least one second.
    if (left < 1) left = 1;
    if (left > GameConfig::time_energy_recover) left = GameConfig::time_energy_recover;
    return Texts::format("energy.out_text", {CommonFunction::getTimeFromSecond(left)});
}

void NoEnergyOffer::show() {
    if (text) text->text = message();
    Popup::showPanel(*this, epoch_);
}

void NoEnergyOffer::hide() {
    Popup::hidePanel(*this, epoch_);
}

void NoEnergyOffer::goToShop() {
    hide();
    if (openShop) openShop();
}

bool NoEnergyOffer::isShown() const {
    return Popup::isShown(gameObject());
}
