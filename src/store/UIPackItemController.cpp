/*
 * Drives one picture-set entry: setData() binds a shop record, and refresh() sets the widgets from
 * ownership and the stored set in use. The static pointers remember the widgets marked last, so
 * marking another entry can restore them without a search. use() stores the choice and redraws the
 * board, while buy() leaves the purchase to ItemShop and redraws through its callback.
 */
#include "store/UIPackItemController.h"

#include "board/Map.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "common/Const.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "store/ItemShop.h"
#include "store/SpriteResource.h"
#include "store/UIPackController.h"

using namespace platform;

void UIPackItemController::setData(const ItemShopBase& record) {
    data = record;
    // Must be set before refresh(), since isOwned() and isInUsed() depend on it: a built-in set
    // counts as owned without a saved pack.
    isDefault = record.item_id <= Const::UI_DEFAULT_FAKE;
    if (itemShop) itemShop->itemShopBase = record;
    if (ava) ava->sprite = Resources::sprite(SpriteResource::shared().pictureSet(record.item_id));
    if (status) status->text = Texts::get(record.description);
    refresh();
}

bool UIPackItemController::isOwned() const {
    return data && (isDefault || Save::hasPackInfo(data->item_id));
}

bool UIPackItemController::isInUsed() const {
    if (!data) return false;
    const int used = Save::getUsedPack();
    // Adding 3 before the second remainder keeps the result within 0 to 2 for negative ids too: 7
    // gives 1, and -1 gives 2.
    if (isDefault) return ((used % 3) + 3) % 3 == data->item_id;
    return used == data->item_id;
}

void UIPackItemController::refresh() {
    if (!data) return;
    const bool owned = isOwned();
    if (btn_coin) btn_coin->gameObject()->setActive(!owned);
    if (coin) coin->text = StringUtils::getNumberDot(data->cost);
    if (btn_use) {
        btn_use->gameObject()->setActive(owned);
        // Enabled again first; changeToActive() below disables it if this set is the one in use.
        btn_use->interactable = true;
    }
    if (btn_buy_text) btn_buy_text->text = StringUtils::active();
    if (owned && isInUsed()) changeToActive();
}

void UIPackItemController::changeToActive() {
    // The previous entry is reset only while its label still shows it as in use. If that entry is
    // this one, it is reset here and marked again below.
    if (lastText && lastText->text == StringUtils::actived()) {
        lastText->text = StringUtils::active();
        if (lastButtonUse) lastButtonUse->interactable = true;
        if (lastBack) lastBack->color = Color::white();
    }
    lastText = btn_buy_text;
    lastButtonUse = btn_use;
    lastBack = back;
    if (btn_use) btn_use->interactable = false;
    if (btn_buy_text) btn_buy_text->text = StringUtils::actived();
    if (back) back->color = Color::white();
}

void UIPackItemController::use() {
    if (!data || !isOwned()) return;
    changeToActive();
    // Stored before the board reloads, because the board reads the stored pack id.
    Save::usePack(data->item_id);
    Save::persist();
    if (Map::ins) Map::ins->reloadUI();
}

void UIPackItemController::buy() {
    if (!itemShop || !data) return;
    // The entry redraws once the purchase is done (after a confirmation, when one is asked).
    if (!itemShop->afterPurchase) itemShop->afterPurchase = [this] { refresh(); };
    // The callback is set before this call so that it is in place even if the purchase finishes
    // inside it. A callback that was already there is kept.
    itemShop->onClick();
}

void UIPackItemController::review() {
    if (data) UIPackController::showViewListItem(data->item_id, Texts::get(data->description));
}

// Each mark is cleared only if it points at this entry's own widget, so destroying an unmarked
// entry leaves the current mark alone.
void UIPackItemController::onDestroy() {
    // The marks must never outlive their widgets.
    if (lastText == btn_buy_text) lastText = nullptr;
    if (lastButtonUse == btn_use) lastButtonUse = nullptr;
    if (lastBack == back) lastBack = nullptr;
}
