/*
 * Carries what was open on a screen across a rebuild of the same scene. A shape change records the
 * state of the old canvas and reloads the scene; the new layout then calls reopen(), which puts
 * that state back once. The record lives in static storage because the old canvas and its
 * components don't outlast the reload.
 */
#include "app/ScreenRebuild.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/ScreenShapeWatch.h"
#include "platform/UI.h"
#include "screens/MainMenu.h"
#include "session/Popup.h"
#include "store/StoreController.h"

using namespace platform;

namespace {

// The object's names from the canvas down ("Canvas/LevelScroll"), to find its like on the new screen.
std::string pathOf(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
    return path;
}

}  // namespace

ScreenRebuild::Open& ScreenRebuild::pending() {
    static Open open;
    return open;
}

void ScreenRebuild::watch(GameObject* canvas) {
    if (!canvas) return;
    auto* watch = canvas->addComponent<ScreenShapeWatch>();
    watch->onChange = [canvas] {
        if (SceneManager::isLoading()) return;
        // Captured before the load is requested, while the old canvas can still be read.
        pending() = capture(canvas);
        hasPending_ = true;
        SceneManager::loadScene(pending().scene);
    };
}

ScreenRebuild::Open ScreenRebuild::capture(GameObject* canvas) {
    Open open;
    open.scene = SceneManager::activeSceneName();
    for (Popup* p : canvas->getComponentsInChildren<Popup>())
        if (p->show && Popup::isShown(p->gameObject())) open.panels.push_back(p->gameObject()->name);
    if (MainMenu* menu = canvas->getComponentInChildren<MainMenu>())
        open.modeChoice = menu->chooseModePopup && Popup::isShown(menu->chooseModePopup);
    // With no open shop storeTab stays at -1, which reopen() takes as "leave it closed".
    for (StoreController* store : canvas->getComponentsInChildren<StoreController>())
        if (store->show) open.storeTab = static_cast<int>(store->currentTab);
    for (ScrollList* list : canvas->getComponentsInChildren<ScrollList>())
        open.scrolls[pathOf(list->gameObject())] = list->normalizedPosition;
    return open;
}

void ScreenRebuild::reopen(GameObject* canvas) {
    // A record for another scene is kept rather than applied, so panels of the menu can't open on
    // the level list.
    if (!hasPending_ || !canvas || pending().scene != SceneManager::activeSceneName()) return;
    // Copied before the record is cleared, so each capture is restored once and a later visit
    // starts fresh.
    const Open open = pending();
    hasPending_ = false;
    pending() = {};
    // Lists are matched by path; one with no match stays where the layout put it.
    for (ScrollList* list : canvas->getComponentsInChildren<ScrollList>())
        if (auto it = open.scrolls.find(pathOf(list->gameObject())); it != open.scrolls.end())
            list->scrollTo(it->second);
    for (Popup* p : canvas->getComponentsInChildren<Popup>())
        if (std::find(open.panels.begin(), open.panels.end(), p->gameObject()->name) != open.panels.end())
            p->showPopup();
    if (open.modeChoice)
        if (MainMenu* menu = canvas->getComponentInChildren<MainMenu>()) menu->showChooseModePopup();
    if (open.storeTab >= 0)
        for (StoreController* store : canvas->getComponentsInChildren<StoreController>())
            store->showStore(static_cast<StoreController::TAB>(open.storeTab));
}
