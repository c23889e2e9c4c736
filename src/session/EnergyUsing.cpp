/*
 * Keeps a button's interactable flag in step with the energy count, comparing a change counter
 * each frame so that the button is refreshed only after a change.
 */
#include "session/EnergyUsing.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/ItemController.h"

void EnergyUsing::start() {
    if (auto* button = gameObject()->getComponent<platform::UIButton>(); button && !button->onRefusedClick)
        button->onRefusedClick = [] {
            // Looked up at tap time, so it may be assigned later.
            if (onNoEnergy) onNoEnergy();
        };
    refresh();
}

void EnergyUsing::update() {
    if (seenVersion_ != ItemController::updateVersion) refresh();
}

void EnergyUsing::refresh() {
    const bool any = ItemController::getNumEnergyItem() > 0;
    seenVersion_ = ItemController::updateVersion;
    if (auto* button = gameObject()->getComponent<platform::UIButton>()) button->interactable = any;
}
