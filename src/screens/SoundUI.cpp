/*
 * Applies the saved sound choice at start and forwards clicks, flipping the flag itself when there
 * is no sound player; both paths end in turn(), which refreshes `off` from
 * SoundSystem::isPlaySound after the switch.
 */
#include "screens/SoundUI.h"

#include "platform/GameObject.h"
#include "session/SoundSystem.h"
#include "session/Save.h"

void SoundUI::start() {
    turn(Save::getSound());
}

void SoundUI::turn(bool isOn) {
    if (SoundSystem::ins) {
        SoundSystem::ins->turn(isOn);
    } else {
        // No sound player on this screen: the choice is still kept.
        SoundSystem::isPlaySound = isOn;
        Save::turnSound(isOn);
    }
    if (off) off->setActive(!SoundSystem::isPlaySound);
}

void SoundUI::onClick() {
    if (SoundSystem::ins) {
        SoundSystem::ins->onClick();
    } else {
        SoundSystem::isPlaySound = !SoundSystem::isPlaySound;
    }
    turn(SoundSystem::isPlaySound);
}
