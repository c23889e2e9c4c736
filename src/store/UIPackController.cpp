#include "store/UIPackController.h"

#include "platform/GameObject.h"
#include "store/UIPackListItemController.h"

void UIPackController::awake() { staticViewListItem = viewListItem; }

void UIPackController::start() { staticViewListItem = viewListItem; }

void UIPackController::onDestroy() {
    if (staticViewListItem == viewListItem) staticViewListItem = nullptr;
}

void UIPackController::showViewListItem(int set) {
    if (!staticViewListItem) return;
    staticViewListItem->setActive(true);
    if (auto* list = staticViewListItem->getComponentInChildren<UIPackListItemController>()) list->showSet(set);
}

void UIPackController::hideViewListItem() {
    if (staticViewListItem) staticViewListItem->setActive(false);
}
