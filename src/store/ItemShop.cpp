/*
 * Shows one catalogue record and carries a tap through to its purchase. setInfo() stores the
 * record and fills the widgets, with either the price or the countdown of a running remove-ads
 * window; update() refreshes the entry once that countdown stops. onClick() puts a confirmation
 * before dearer purchases, and purchase() checks the record and the balance again before it grants
 * anything. For known goods the grant is written first and the coins are saved after it.
 */
#include "store/ItemShop.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "session/ToastManager.h"
#include "common/Const.h"
#include "session/ItemController.h"
#include "session/PlayerInfo.h"
#include "session/Save.h"
#include "common/StringUtils.h"
#include "common/Texts.h"
#include "session/TimeCountDown.h"
#include "store/ShopLayout.h"
#include "store/SpriteResource.h"

using namespace platform;

namespace {

void toast(const std::string& text) {
    ToastManager::showToast(text, false, ToastManager::kDefaultTime);
}

// Adds in 64 bits and clamps, so a count can't wrap round: 2147483640 + 10 gives 2147483647, and
// -5 + 3 gives 0.
int32_t saturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// An unknown id falls back on the hint picture. The result refers into `r`, which must outlive its
// use.
const std::string& ItemShop::spriteName(const SpriteResource& r, int item_id) {
    switch (item_id) {
        case 0:
            return r.item_hint;
        case 1:
            return r.item_random;
        case 2:
            return r.item_energy;
        case 3:
            return r.item_undo;
        case 900:
            return r.coin_icon_small;
        case 901:
            return r.coin_icon_normal;
        case 902:
            return r.coin_icon_big;
        case 999:
            return r.coin_icon;
        case 800:
            return r.icon_remove_ads;
        default:
            return r.item_hint;
    }
}

SpritePtr ItemShop::getSprite(int item_id) const {
    return Resources::sprite(
        spriteName(spriteResource ? *spriteResource : SpriteResource::shared(), item_id));
}

void ItemShop::setInfo(const ItemShopBase& record) {
    itemShopBase = record;
    if (icon) icon->sprite = getSprite(record.item_id);
    if (itemNumber) itemNumber->text = "x" + std::to_string(record.number);
    showPrice();
    if (itemDescription) itemDescription->text = Texts::get(record.description);
    // showPrice() has just reset the entry, so the window is drawn over a known state. Only the
    // entry whose pack was bought counts down; other remove-ads entries keep their price.
    if (record.item_type == Const::TYPE_ITEM_REMOVE_ADS && !Save::canShowAds() &&
        Save::getRemoveAdsPackId() == record.pack_id)
        showWindow(Save::getTimeRemoveAdsRemain());
}

void ItemShop::refresh() {
    if (itemShopBase) setInfo(*itemShopBase);
}

void ItemShop::update() {
    // refresh() clears windowShown_ through showPrice(), so an ended countdown is handled once; if
    // the window still has time left, setInfo() starts the countdown again.
    if (windowShown_ && timeCountDown && !timeCountDown->_isRunning) refresh();
}

void ItemShop::showPrice() {
    if (!itemShopBase) return;
    windowShown_ = false;
    if (timeCountDown) {
        timeCountDown->Stop();
        timeCountDown->gameObject()->setActive(false);
    }
    // Coin packs are priced in VND, so they get no coin beside the price.
    if (coinImage) coinImage->setActive(itemShopBase->item_type != Const::TYPE_ITEM_COIN);
    if (itemCost) {
        std::string cost = StringUtils::getNumberDot(itemShopBase->cost) + " " + itemShopBase->getCurrency();
        itemCost->text = cost;
        itemCost->gameObject()->setActive(true);
    }
    if (buyButton)
        if (auto* img = buyButton->getComponent<UIImage>()) img->color = Color::white();
}

void ItemShop::showWindow(int seconds) {
    if (coinImage) coinImage->setActive(false);
    if (buyButton)
        if (auto* img = buyButton->getComponent<UIImage>()) img->color = Color{190, 190, 200, 255};
    // Without a countdown widget the entry is only dimmed and keeps its price; windowShown_ stays
    // false, so update() has nothing to wait for.
    if (!timeCountDown) return;
    if (itemCost) itemCost->gameObject()->setActive(false);
    timeCountDown->gameObject()->setActive(true);
    timeCountDown->isTimeFormat = true;
    timeCountDown->StartRun(static_cast<float>(seconds), nullptr);
    windowShown_ = true;
}

// Reads the record unchecked: call it only when there is one, as onClick() does.
std::string ItemShop::productText() const {
    const ItemShopBase& r = *itemShopBase;
    if (r.item_type == Const::TYPE_ITEM_IN_GAME)
        return Texts::format("shop.item_count", {r.number, Texts::get(r.description)});
    return Texts::get(r.description);
}

void ItemShop::closeConfirmation() {
    if (!confirmation_) return;
    GameObject::destroy(confirmation_);
    // Cleared so that the next tap can open a new confirmation; onClick() ignores taps while this
    // is set.
    confirmation_ = nullptr;
}

void ItemShop::onDestroy() {
    closeConfirmation();
}

void ItemShop::onClick() {
    if (!itemShopBase) {
        Log::error("shop: an entry without a record was tapped");
        return;
    }
    const ItemShopBase& r = *itemShopBase;
    const bool forCoins = r.item_type == Const::TYPE_ITEM_IN_GAME || r.item_type == Const::TYPE_ITEM_UI ||
                          r.item_type == Const::TYPE_ITEM_REMOVE_ADS;
    // Only a purchase that can go through is asked about; the others answer at once.
    const bool canBuy = r.cost >= 0 && r.number >= 0 && Save::getPlayerCoin() >= r.cost &&
                        !(r.item_type == Const::TYPE_ITEM_REMOVE_ADS && !Save::canShowAds());
    // With the limit at 10, a price of 10 is bought at once and 11 asks first. An offer of 50 with
    // 30 coins in hand goes straight to purchase(), which answers with the toast.
    if (forCoins && canBuy && r.cost > kConfirmAbove) {
        if (confirmation_) return;
        confirmation_ = ShopLayout::coinConfirmation(
            productText(), spriteName(spriteResource ? *spriteResource : SpriteResource::shared(), r.item_id),
            r.cost, kConfirmOrder,
            [this] {
                closeConfirmation();
                purchase();
            },
            [this] { closeConfirmation(); });
        return;
    }
    purchase();
}

void ItemShop::purchase() {
    // The destructor runs the callback on every way out of purchase(), refusals included, so a new
    // return needs no call of its own.
    struct After {
        const std::function<void()>& fn;
        ~After() {
            if (fn) fn();
        }
    } after{afterPurchase};
    if (!itemShopBase) return;
    const ItemShopBase& r = *itemShopBase;
    // A negative price would pay the player: 100 - (-5) leaves 105 coins.
    if (r.cost < 0 || r.number < 0) {
        Log::error("shop: the offer " + std::to_string(r.pack_id) +
                   " has a negative price or amount; not sold");
        return;
    }
    // Read afresh, since the balance may have changed while the confirmation was on screen.
    const int32_t coins = Save::getPlayerCoin();
    switch (r.item_type) {
        case Const::TYPE_ITEM_IN_GAME: {
            if (coins < r.cost) {
                toast(StringUtils::message_not_enough_coin());
                return;
            }
            ItemController::ItemType kind;
            if (r.item_id == Const::REWARD_HINT)
                kind = ItemController::hint;
            else if (r.item_id == Const::REWARD_RANDOM)
                kind = ItemController::random;
            else if (r.item_id == Const::REWARD_ENERGY)
                kind = ItemController::energy;
            else if (r.item_id == Const::REWARD_UNDO)
                kind = ItemController::undo;
            else {
                // Unknown item: the price is taken and nothing is added, as for any record.
                PlayerInfo::saveCoin(coins - r.cost);
                toast(StringUtils::success());
                return;
            }
            // Items and coins reach the disk in one commit: a crash keeps both or neither.
            const int32_t have = ItemController::getNumItem(kind);
            const int32_t now = saturatingAdd(have, r.number);
            // The count goes straight to the store, so followStore() is handed the same number,
            // and change() is called only when the coins are saved too.
            Storage::setInt(ItemController::keyOf(kind), now);
            ItemController::followStore(kind, now);
            PlayerInfo::saveCoin(coins - r.cost);
            ItemController::change();
            toast(StringUtils::success());
            return;
        }
        case Const::TYPE_ITEM_UI: {
            if (coins < r.cost) {
                toast(StringUtils::message_not_enough_coin());
                return;
            }
            // The grant is a text flag under one key per item id; the record's number plays no
            // part.
            Storage::setString(Save::key_pack_info + std::to_string(r.item_id), "1");
            PlayerInfo::saveCoin(coins - r.cost);
            toast(StringUtils::success());
            return;
        }
        case Const::TYPE_ITEM_REMOVE_ADS: {
            // Tested before the balance, so a running window gives its own answer even to a player
            // short of coins, and no second pack is bought on top of it.
            if (!Save::canShowAds()) {
                toast(removeAdsBoughtText());
                return;
            }
            if (coins < r.cost) {
                toast(StringUtils::message_not_enough_coin());
                return;
            }
            // The window and the coins reach the disk in one commit.
            Save::buyRemoveAdsPack(r.pack_id, r.number);
            PlayerInfo::saveCoin(coins - r.cost);
            toast(StringUtils::success());
            showWindow(Save::getTimeRemoveAdsRemain());
            return;
        }
        case Const::TYPE_ITEM_COIN:
            // Coin packs are not paid in coins: only a toast appears, and neither store nor
            // balance is touched here.
            toast(StringUtils::loading());
            return;
        default:
            return;
    }
}

std::string ItemShop::removeAdsBoughtText() {
    return Texts::get("msg.remove_ads_bought");
}
