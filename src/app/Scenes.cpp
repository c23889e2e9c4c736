#include "app/Scenes.h"

#include "app/GalleryScene.h"
#include "app/GamePlayScene.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

using namespace platform;

namespace {

// Stand-in for the menu until the real one is laid out: a title and the way to the gallery.
void buildMainPlaceholder(SceneBuilder& builder) {
    builder.step([] {
        GameObject* cam = GameObject::create("Main Camera");
        cam->addComponent<Camera>();
        GameObject* root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
        ui::panel(root, "Background", Color{24, 28, 44, 255});
        GameObject* title = ui::text(root, "Title", "Twinlink", 72, Color{255, 226, 120, 255});
        ui::rect(title)->setAnchor({0.5f, 0.5f}, {0, 120}, {800, 100});
        title->getComponent<UIText>()->bold = true;
        GameObject* gallery = ui::button(root, "GalleryButton", "", "Gallery", [] { SceneManager::loadScene("Gallery"); });
        ui::rect(gallery)->setAnchor({0.5f, 0.5f}, {0, -40}, {260, 70});
    });
}

}  // namespace

void registerScenes() {
    SceneManager::registerScene("Main", buildMainPlaceholder);
    SceneManager::registerScene("Gallery", buildGalleryScene);
    SceneManager::registerScene("GamePlay", buildGamePlayScene);
}
