#include "store/ButtonController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "screens/SoundSystem.h"

void ButtonController::start() {
    platform::GameObject* self = gameObject();
    if (auto* button = self->getComponent<platform::UIButton>()) {
        auto previous = button->onClick;
        button->onClick = [previous] {
            if (SoundSystem::ins) SoundSystem::ins->playButtonClick();
            if (previous) previous();
        };
    }
    if (isHiddenName(self->name)) self->setActive(false);
}

bool ButtonController::isHiddenName(const std::string& name) {
    return name == "FacebookButton" || name == "InviteFacebookButton" || name == "FacebookInfo";
}

void ButtonController::myFunctionForOnClickEvent(const std::string&, const std::string&) {
    if (SoundSystem::ins) SoundSystem::ins->playButtonClick();
}
