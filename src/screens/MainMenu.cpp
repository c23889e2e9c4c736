/*
 * Carries out the main menu's actions, mostly by loading another scene, and sends a player whose
 * tutorial status is still 0 on to the tutorial. That rule sits in sceneToStart, which update
 * applies again whenever the store's change count has moved. The session's quit action reaches the
 * live menu through the static current, set in start and cleared in onDestroy.
 */
#include "screens/MainMenu.h"

#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "session/Popup.h"
#include "screens/RatePopup.h"
#include "screens/TutorialMode.h"
#include "common/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/StringUtils.h"

using namespace platform;

void MainMenu::start() {
    current = this;
    if (btnContinue) btnContinue->setActive(Save::canContinue());
}

void MainMenu::onDestroy() {
    // A newer menu may already hold the slot; clearing it then would cut that menu off from the
    // quit action.
    if (current == this) current = nullptr;
}

void MainMenu::update() {
    // A player who has never started the tutorial is taken to it. What the store says is read
    // again only once it may have changed.
    const unsigned long long changes = Storage::changeCount();
    // The optional starts empty, so the first frame reads the store whatever the count is, even 0.
    if (storeReadAt_ && *storeReadAt_ == changes) return;
    storeReadAt_ = changes;
    const std::string scene = sceneToStart(StringUtils::scene_main);
    if (scene != StringUtils::scene_main) SceneManager::loadScene(scene);
}

// When it redirects it also resets TutorialMode::current, so call it only if the returned scene
// will be opened.
std::string MainMenu::sceneToStart(const std::string& asked) {
    if (asked != StringUtils::scene_main || Save::getTutorialStatus() != 0) return asked;
    TutorialMode::current = 0;
    return StringUtils::scene_play_tutorial;
}

void MainMenu::StartOfflineMode() {
    SceneManager::loadScene(StringUtils::scene_level);
}

void MainMenu::StartOnlineMode() {
    SceneManager::loadScene(StringUtils::scene_play_on);
}

void MainMenu::StartTutorial() {
    TutorialMode::current = 0;
    SceneManager::loadScene(StringUtils::scene_play_tutorial);
}

void MainMenu::QuitGame() {
    // The prompt takes the place of the quit here; RatePopup's answers call handleQuitApp
    // themselves while the main scene is active.
    if (Save::getRateStatus() == Const::STATUS_RATE_REMIND && Save::canShowRate() && GameStatic::ratePopup) {
        GameStatic::ratePopup->showPopup();
        return;
    }
    GameStatic::handleQuitApp();
}

void MainMenu::showChooseModePopup() {
    if (!chooseModePopup) return;
    // Outdates a hide that is still waiting: one started at epoch 3 finds 4 and leaves the parent
    // active.
    ++popupEpoch_;
    if (GameObject* parent = chooseModePopup->parent()) parent->setActive(true);
    chooseModePopup->setActive(true);
    Popup::playState(chooseModePopup, Popup::kShowState);
}

void MainMenu::hideChoo2seModePopup() {
    if (!chooseModePopup) return;
    Popup::playState(chooseModePopup, Popup::kHideState);
    if (!isActiveAndEnabled()) {
        hideParent();
        return;
    }
    startCoroutine(hideParentLater(popupEpoch_));
}

Routine MainMenu::hideParentLater(unsigned expected) {
    co_await waitSeconds(kHideDelay);
    // A show since the hide keeps the popup up.
    if (popupEpoch_ == expected) hideParent();
}

void MainMenu::hideParent() {
    if (!chooseModePopup) return;
    if (GameObject* parent = chooseModePopup->parent()) parent->setActive(false);
}

void MainMenu::showMoreApp() {
    GameStatic::openLink(moreAppLink);
}

void MainMenu::installSessionHook() {
    GameStatic::quitGame = [] {
        if (current) current->QuitGame();
    };
}
