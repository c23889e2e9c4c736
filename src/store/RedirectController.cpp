/*
 * Polls the pending action in REDIRECT_BY_EVENT, resets the ones it knows and, for two of them,
 * changes the scene through GameStatic.
 */
#include "store/RedirectController.h"

#include "platform/SceneManager.h"
#include "common/Const.h"
#include "session/GameStatic.h"
#include "session/Save.h"
#include "common/StringUtils.h"

void RedirectController::redirect() {
    const std::string action = REDIRECT_BY_EVENT;
    if (action == Const::REDIRECT_OPEN_MESSAGE) {
        // Reset before the scene change, since update() runs this on every frame and would
        // otherwise start the same change again.
        REDIRECT_BY_EVENT = Const::REDIRECT_NONE;
        GameStatic::goToScene(StringUtils::scene_main);
    } else if (action == Const::REDIRECT_OPEN_EVENT) {
        REDIRECT_BY_EVENT = Const::REDIRECT_NONE;
        // When the online menu is already open, the action is used up without reloading it or
        // setting the event mark.
        if (platform::SceneManager::activeSceneName() != StringUtils::scene_online_menu) {
            GameStatic::goToScene(StringUtils::scene_online_menu);
            Save::setIsEvent(1);
        }
    } else if (action == Const::REDIRECT_OPEN_STORE || action == Const::REDIRECT_OPEN_EVENT_REWARD ||
               action == Const::REDIRECT_OPEN_STORE_ITEM || action == Const::REDIRECT_OPEN_STORE_UI ||
               action == Const::REDIRECT_OPEN_STORE_COIN || action == Const::REDIRECT_OPEN_STORE_OTHER) {
        REDIRECT_BY_EVENT = Const::REDIRECT_NONE;
    }
}
