/*
 * Lays out the two online scenes from one shared routine, so they differ only in their heading.
 * Each scene function queues a single build step that puts a camera, canvas, background, back
 * button and a card with an "unavailable" notice on the screen. The step ends by creating the
 * session object for that screen and publishing it.
 */
#include "app/OnlineScenes.h"

#include <string>

#include "app/ScreenParts.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "screens/LoadingScene.h"
#include "session/GameStatic.h"
#include "common/Texts.h"

using namespace platform;
using namespace screenparts;

namespace {

void layOutEmpty(const std::string& heading, const std::string& background) {
    GameObject* canvasObj = screenCanvas();
    coverBackground(canvasObj, background);
    commonObjects();
    // Read after commonObjects(), which creates the loader's cover. The button keeps this pointer
    // and tests it at each press, so without a loader a press does nothing.
    LoadingScene* loader = LoadingScene::loadingScreen;
    iconButton(canvasObj, "BackButton", "button_back", {0, 1}, {14 + 34, -14 - 34}, 68, [loader] {
        if (loader) loader->loadMain();
    });
    GameObject* card = ui::image(canvasObj, "Card", "panel_small");
    place(card, {0.5f, 0.5f}, {0, 0}, {560, 300});
    card->getComponent<UIImage>()->sliceBorder = 48;
    header(card, heading, 300);
    UIText* text = label(card, "Text", Texts::get("online.unavailable"), 28, kInk,
                         {0.5f, 0.5f}, {0, 0}, {480, 100});
    text->wrap = true;

    GameObject* toasts = toastPool(canvasObj);
    GameObject* hub = GameObject::create("GameStatic");
    auto* session = hub->addComponent<GameStatic>();
    // The toast container and canvas belong to this screen, so both are handed over before
    // publish().
    session->_toastPool = toasts;
    session->_canvas = canvasObj;
    session->publish();
}

}  // namespace

void buildOnlineMenuScene(SceneBuilder& builder) {
    builder.step([] { layOutEmpty(Texts::get("online.menu"), "Bg/3"); });
}

void buildOnlinePlayScene(SceneBuilder& builder) {
    builder.step([] { layOutEmpty(Texts::get("online.match"), "Bg/3"); });
}
