/*
 * Gives buttons their click sound and deactivates objects with certain names. The hook set by
 * attachToEveryButton() puts this component on added buttons; awake() and start() both try to
 * listen, and listening_ keeps that to one listener.
 */
#include "store/ButtonController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"

void ButtonController::awake() {
    listen();
}

void ButtonController::start() {
    // The button may have been added after this component.
    listen();
    platform::GameObject* self = gameObject();
    if (isHiddenName(self->name)) self->setActive(false);
}

void ButtonController::listen() {
    if (listening_) return;
    platform::GameObject* self = gameObject();
    // One click sound per button, however many of these its object carries.
    if (self->getComponent<ButtonController>() != this) return;
    auto* button = self->getComponent<platform::UIButton>();
    // listening_ stays false without a button, so start() can try again after awake() found none.
    if (!button) return;
    listening_ = true;
    // The listener captures nothing and looks the sound system up at each click, so it depends on
    // neither object's lifetime.
    button->clickListeners.push_back([] {
        if (SoundSystem::ins) SoundSystem::ins->playButtonClick();
    });
}

bool ButtonController::isHiddenName(const std::string& name) {
    return name == "FacebookButton" || name == "InviteFacebookButton" || name == "FacebookInfo";
}

void ButtonController::myFunctionForOnClickEvent(const std::string&, const std::string&) {
    if (SoundSystem::ins) SoundSystem::ins->playButtonClick();
}

void ButtonController::attachToEveryButton() {
    platform::UIButton::setAddedHook([](platform::UIButton& button) {
        platform::GameObject* obj = button.gameObject();
        if (obj && !obj->getComponent<ButtonController>()) obj->addComponent<ButtonController>();
    });
}
