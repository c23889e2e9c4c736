/*
 * Opens and closes the preview panel of a picture set. The panel is published in a static pointer,
 * so entries can call the static methods without holding a controller; without a panel those calls
 * do nothing.
 */
#include "store/UIPackController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "store/UIPackListItemController.h"

void UIPackController::awake() {
    staticViewListItem = viewListItem;
}

void UIPackController::start() {
    staticViewListItem = viewListItem;
}

void UIPackController::onDestroy() {
    // Clears the pointer only while it still names this controller's panel; another controller may
    // have replaced it.
    if (staticViewListItem == viewListItem) staticViewListItem = nullptr;
}

void UIPackController::showViewListItem(int set, const std::string& title) {
    if (!staticViewListItem) return;
    staticViewListItem->setActive(true);
    if (platform::GameObject* t = staticViewListItem->findChild("Title"))
        if (auto* text = t->getComponent<platform::UIText>()) text->text = title;
    if (auto* list = staticViewListItem->getComponentInChildren<UIPackListItemController>())
        list->showSet(set);
}

void UIPackController::hideViewListItem() {
    if (staticViewListItem) staticViewListItem->setActive(false);
}
