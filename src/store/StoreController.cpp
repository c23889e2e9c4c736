/*
 * Runs the tabbed shop panel: showStore is the way in, building the entries once, putting the
 * panel up, refreshing entries and counters and then choosing a page. The entry templates and
 * content objects come from outside and must be set before the first showStore. While the
 * component is updated the counters follow the stored amounts, whereas entries are filled again
 * just when the shop is shown or refreshEntries is called. The static open reaches the current
 * shop through ins, which awake sets and onDestroy clears.
 */
#include "store/StoreController.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "session/Popup.h"
#include "session/ToastManager.h"
#include "session/GameStatic.h"
#include "session/ItemController.h"
#include "session/Save.h"
#include "store/ItemShop.h"
#include "store/ShopCatalogue.h"
#include "store/StoreController2.h"
#include "store/TabHeader.h"
#include "store/UIPackController.h"
#include "store/UIPackItemController.h"

using namespace platform;

namespace {
void setText(UIText* t, const std::string& s) {
    // Update comes through here for five labels, so a text is assigned only when it differs; a
    // label that was not set is skipped.
    if (t && t->text != s) t->text = s;
}
}  // namespace

void StoreController::awake() {
    ins = this;
}

void StoreController::onDestroy() {
    // A newer shop may already have taken ins in its awake; destroying the older one must not
    // clear it.
    if (ins == this) ins = nullptr;
}

bool StoreController::open(TAB tab) {
    if (!ins) return false;
    ins->showStore(tab);
    return true;
}

void StoreController::update() {
    refreshCounters();
}

void StoreController::refreshCounters() {
    setText(coinTxt, std::to_string(Save::getPlayerCoin()));
    setText(hintTxt, std::to_string(ItemController::getNumHintItem()));
    setText(randomTxt, std::to_string(ItemController::getNumRandomItem()));
    setText(undoTxt, std::to_string(ItemController::getNumUndoItem()));
    setText(energyTxt, std::to_string(ItemController::getNumEnergyItem()));
}

void StoreController::showStore(TAB tab) {
    loadCatalogue();
    Popup::showPanel(*this, epoch_);
    // Taken only when the shop goes from closed to open. A second showStore on an open shop keeps
    // the first mark, so hideStore still notices a toast shown in between.
    if (!show) toastsAtOpen_ = ToastManager::shownCount();
    show = true;
    UIPackController::hideViewListItem();
    refreshEntries();
    refreshCounters();
    changeTab(tab != none ? tab : (currentTab != none ? currentTab : item));
    if (coinStore) coinStore->refreshForm();
}

void StoreController::hideStore() {
    UIPackController::hideViewListItem();
    // A message of the shop ("Success!") goes with it rather than standing over the screen's buttons.
    if (show && ToastManager::shownCount() != toastsAtOpen_) ToastManager::hideLastToast();
    Popup::hidePanel(*this, epoch_);
    show = false;
}

void StoreController::changeTab(TAB tab) {
    if (tab == none) tab = item;
    currentTab = tab;
    const std::pair<TabHeader*, GameObject*> tabs[] = {
        {tabItem, pageItem}, {tabUI, pageUI}, {tabCoin, pageCoin}, {tabOther, pageOther}};
    for (int i = 0; i < 4; ++i) {
        // TAB values start at 1 and follow the order of the array: ui is 2 and lights index 1.
        // Reordering one without the other opens the wrong page.
        const bool on = static_cast<int>(tab) == i + 1;
        if (tabs[i].first) tabs[i].first->setActive(on);
        if (tabs[i].second) tabs[i].second->setActive(on);
    }
    if (tab != ui) UIPackController::hideViewListItem();
}

void StoreController::loadCatalogue() {
    if (isLoaded) return;
    // Set before the templates run, so the lists are built a single time; a template or content
    // object that is unset now leaves its list empty.
    isLoaded = true;
    if (packItem && contentItem)
        for (const auto& r : ShopCatalogue::items())
            if (GameObject* e = packItem(contentItem, r)) listPackItem.push_back(e);
    if (packUI && contentUI)
        for (const auto& r : ShopCatalogue::pictureSets())
            if (GameObject* e = packUI(contentUI, r)) listPackUI.push_back(e);
    if (packOther && contentOther)
        for (const auto& r : ShopCatalogue::removeAds())
            if (GameObject* e = packOther(contentOther, r)) listPackOther.push_back(e);
}

void StoreController::refreshEntries() {
    for (auto* list : {&listPackItem, &listPackOther})
        for (GameObject* e : *list)
            if (auto* shop = e->getComponent<ItemShop>()) shop->refresh();
    for (GameObject* e : listPackUI)
        if (auto* pack = e->getComponent<UIPackItemController>()) pack->refresh();
}
