/*
 * Stores the player's answer to the rating prompt, closes it and goes on to quit when the main
 * scene is active. Each answer saves its status before closing.
 */
#include "screens/RatePopup.h"

#include "platform/SceneManager.h"
#include "common/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/StringUtils.h"

void RatePopup::onDestroy() {
    // MainMenu::QuitGame tests this pointer before showing the prompt, so it must not outlive the
    // popup.
    if (GameStatic::ratePopup == this) GameStatic::ratePopup = nullptr;
}

void RatePopup::closeAndMaybeQuit() {
    hidePopup();
    if (platform::SceneManager::activeSceneName() == StringUtils::scene_main) GameStatic::handleQuitApp();
}

void RatePopup::RateNow() {
    Save::setRateStatus(Const::STATUS_RATED);
    closeAndMaybeQuit();
    GameStatic::openStore();
}

void RatePopup::NotRate() {
    Save::setRateStatus(Const::STATUS_NOT_RATE);
    closeAndMaybeQuit();
}

void RatePopup::RemindLater() {
    Save::setRateStatus(Const::STATUS_RATE_REMIND);
    closeAndMaybeQuit();
}
