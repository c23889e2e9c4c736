/*
 * Runs the settings panel: two volume sliders, a progress reset behind a confirmation view, and
 * the choice of language. Both the reset and a new language close the panel and reload the main
 * scene. A new language also sets the static reopen_, which outlives the reload.
 */
#include "screens/SettingsPanel.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"
#include "session/ProgressReset.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"

using namespace platform;

void SettingsPanel::showPopup() {
    if (music) music->setValue(Save::getMusicVolume());
    if (sound) sound->setValue(Save::getSoundVolume());
    // The panel may have been closed on the confirmation, so each opening goes back to the main
    // view.
    cancelReset();
    Popup::showPopup();
}

void SettingsPanel::bindSliders() {
    if (music) {
        // With sound switched off the level stays 0 wherever the slider is dragged.
        music->onChanged = [](float v) {
            // Heard at once; stored when let go, so a drag is one write.
            Audio::setMusicVolume(SoundSystem::isPlaySound ? SoundSystem::kMusicVolumeOn * v : 0.0f);
        };
        music->onReleased = [](float v) {
            Save::setMusicVolume(v);
            SoundSystem::applyVolumes();
        };
    }
    if (sound) {
        sound->onChanged = [](float v) {
            Audio::setEffectsVolume(SoundSystem::isPlaySound ? SoundSystem::kEffectsVolumeOn * v : 0.0f);
        };
        sound->onReleased = [](float v) {
            Save::setSoundVolume(v);
            SoundSystem::applyVolumes();
            // Played after the new volume is stored and applied, so the click lets the player hear
            // the chosen level.
            if (SoundSystem* s = SoundSystem::ins) s->playButtonClick();
        };
    }
}

void SettingsPanel::askReset() {
    if (confirmText) confirmText->text = ProgressReset::confirmationText();
    if (mainView) mainView->setActive(false);
    if (confirmView) confirmView->setActive(true);
}

void SettingsPanel::cancelReset() {
    if (confirmView) confirmView->setActive(false);
    if (mainView) mainView->setActive(true);
}

bool SettingsPanel::confirming() const {
    return confirmView && confirmView->activeSelf();
}

void SettingsPanel::confirmReset() {
    // Must come before the reload, because the new menu reads stored values as it starts, such as
    // whether Continue shows.
    ProgressReset::run();
    cancelReset();
    hidePopup();
    SceneManager::loadScene(StringUtils::scene_main);
}

void SettingsPanel::chooseLanguage(const std::string& code) {
    // If choose returns false, the panel stays open and nothing reloads.
    if (code == Texts::language() || !Texts::choose(code)) return;
    hidePopup();
    reopen_ = true;
    SceneManager::loadScene(StringUtils::scene_main);
}

bool SettingsPanel::takeReopen() {
    // Reading clears the flag, so a second call gives false until another language is chosen.
    const bool r = reopen_;
    reopen_ = false;
    return r;
}
