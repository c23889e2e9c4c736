/*
 * Pairs each scene name with the function that builds its layout, then installs the hooks that
 * link the session, the loader, the menu and the button sound. Nothing is built here; only the
 * functions are handed over. main calls this before it looks up the requested scene, because
 * hasScene() and the list of known names in its error text depend on these entries.
 */
#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "app/GalleryScene.h"
#include "app/GamePlayScene.h"
#include "app/HelpScene.h"
#include "app/LevelScene.h"
#include "app/MainScene.h"
#include "app/OnlineScenes.h"
#include "platform/SceneManager.h"
#include "screens/DemoPlayer.h"
#include "screens/LoadingScene.h"
#include "screens/MainMenu.h"
#include "common/StringUtils.h"
#include "store/ButtonController.h"

using namespace platform;

void registerScenes() {
    SceneManager::registerScene(StringUtils::scene_main, buildMainScene);
    SceneManager::registerScene(StringUtils::scene_level, buildLevelScene);
    SceneManager::registerScene(StringUtils::scene_play_off, buildGamePlayScene);
    SceneManager::registerScene(StringUtils::scene_play_tutorial, buildHelpScene);
    SceneManager::registerScene(StringUtils::scene_online_menu, buildOnlineMenuScene);
    SceneManager::registerScene(StringUtils::scene_play_on, buildOnlinePlayScene);
    // A literal name, unlike the entries above, so it must be typed the same way wherever this
    // scene is requested.
    SceneManager::registerScene("Gallery", buildGalleryScene);
    SceneManager::registerScene(DemoPlayer::kSceneName, buildDemoScene);
    // The session's scene changes and its quit action go through the loader and the menu.
    LoadingScene::installSessionHook();
    MainMenu::installSessionHook();
    // Every button of every screen plays the click sound.
    ButtonController::attachToEveryButton();
}
