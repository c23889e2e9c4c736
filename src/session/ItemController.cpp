/*
 * Keeps the player's item counts in storage, hands out a start stock on first use, and shows one
 * item's count on a screen. Reads go through getNumItem(), whose key depends on the mode, so event
 * games draw on their own set of counts. Most changes go through store(), which writes, persists,
 * updates the session's copy and then calls change(). A controller on screen redraws when the
 * shared updateVersion has moved past its own. Spending energy also drives the refill clock and
 * the energy bar, when there is one.
 */
#include "session/ItemController.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "session/ToastManager.h"
#include "session/EnergyClock.h"
#include "session/EnergyCountdown.h"
#include "common/GameConfig.h"
#include "level/CurrentGame.h"
#include "session/ScreenObjects.h"
#include "session/Save.h"
#include "common/StringUtils.h"

using platform::Storage;

namespace {

// The sum is formed in 64 bits, so it cannot overflow before the clamp: 2147483647 + 1 stays
// 2147483647 instead of wrapping to a negative count.
int32_t saturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t startStock(ItemController::ItemType type) {
    switch (type) {
        case ItemController::hint:
            return GameConfig::num_item_hint_start;
        case ItemController::random:
            return GameConfig::num_item_random_start;
        case ItemController::energy:
            return GameConfig::num_item_energy_start;
        case ItemController::undo:
            return GameConfig::num_item_undo_start;
    }
    return 0;
}

}  // namespace

// Read on each call, so the current mode must be set before counts are read or written; otherwise
// the other set is touched.
const std::string& ItemController::item_key() {
    return CurrentGame::isEventMode() ? Save::key_num_item_type_event : Save::key_num_item_type;
}

// The enumerator's number is part of the stored key, so renumbering ItemType would attach saved
// counts to other items.
std::string ItemController::keyOf(ItemType type) {
    return item_key() + std::to_string(static_cast<int32_t>(type));
}

int32_t ItemController::getNumItem(ItemType type) {
    const std::string key = keyOf(type);
    // A missing key means the item was never counted, which differs from a stored 0: a player who
    // used up the hints does not get the start stock again.
    if (!Storage::hasKey(key)) {
        Storage::setInt(key, startStock(type));
        Save::persist();
        followStore(type, startStock(type));
        change();
    }
    const int32_t value = Storage::getInt(key, 0);
    if (type == energy && value < 1) return 0;
    return value;
}

// Gives the same answer as getNumItem() but writes nothing, so a missing count stays missing.
int32_t ItemController::peekNumItem(ItemType type) {
    const std::string key = keyOf(type);
    const int32_t value = Storage::hasKey(key) ? Storage::getInt(key, 0) : startStock(type);
    if (type == energy && value < 1) return 0;
    return value;
}

int32_t ItemController::getNumHintItem() {
    return getNumItem(hint);
}
int32_t ItemController::getNumRandomItem() {
    return getNumItem(random);
}
int32_t ItemController::getNumEnergyItem() {
    return getNumItem(energy);
}
int32_t ItemController::getNumUndoItem() {
    return getNumItem(undo);
}

void ItemController::store(ItemType type, int32_t number) {
    Storage::setInt(keyOf(type), number);
    Save::persist();
    followStore(type, number);
    change();
}

// Energy and undo pass through without effect, as neither has a session copy here.
void ItemController::followStore(ItemType type, int32_t number) {
    // The session's allowance is a copy of the current mode's counts: every write keeps it equal.
    if (type == hint) CurrentGame::currentHint = number;
    if (type == random) CurrentGame::currentRandom = number;
}

void ItemController::setHintItem(int32_t number) {
    store(hint, number);
}

void ItemController::setRandomItem(int32_t number) {
    store(random, number);
}

void ItemController::setEnergyItem(int32_t number) {
    store(energy, std::max(0, number));
}

void ItemController::addHintItem(int32_t number) {
    store(hint, saturatingAdd(getNumHintItem(), number));
}
void ItemController::addRandomItem(int32_t number) {
    store(random, saturatingAdd(getNumRandomItem(), number));
}
// Not limited by max_energy_offline, unlike the overload without arguments.
void ItemController::addEnergyItem(int32_t number) {
    store(energy, saturatingAdd(getNumEnergyItem(), number));
}
void ItemController::addUndoItem(int32_t number) {
    store(undo, saturatingAdd(getNumUndoItem(), number));
}

// Adds one unit only below the ceiling: from one under it the count reaches it, and the next call
// returns false and writes nothing.
bool ItemController::addEnergyItem() {
    const int32_t count = getNumEnergyItem();
    if (count >= GameConfig::max_energy_offline) return false;
    Storage::setInt(keyOf(energy), count + 1);
    Save::persist();
    return true;
}

bool ItemController::useHintItem() {
    const int32_t count = getNumHintItem();
    if (count < 1) {
        ToastManager::showToast(StringUtils::not_enough_item(), false, 2.5f);
        return false;
    }
    setHintItem(count - 1);
    return true;
}

bool ItemController::useRandomItem() {
    const int32_t count = getNumRandomItem();
    if (count < 1) {
        ToastManager::showToast(StringUtils::not_enough_item(), false, 2.5f);
        return false;
    }
    setRandomItem(count - 1);
    return true;
}

bool ItemController::useUndoItem() {
    const int32_t count = getNumUndoItem();
    if (count < 1) {
        ToastManager::showToast(StringUtils::not_enough_item(), false, 2.5f);
        return false;
    }
    store(undo, count - 1);
    return true;
}

// All or nothing, and without a toast: with 3 in stock, a request for 5 returns false and leaves
// the 3.
bool ItemController::spendItems(ItemType type, int32_t number) {
    const int32_t count = getNumItem(type);
    if (count < number) return false;
    Storage::setInt(keyOf(type), count - number);
    Save::persist();
    followStore(type, count - number);
    change();
    return true;
}

// Listeners run before the stock is checked, so they are called even when the spend then fails.
bool ItemController::useEnergyItem() {
    for (auto& listener : OnEventUseEnergy)
        if (listener) listener();
    return USEEnergyItem();
}

bool ItemController::USEEnergyItem() {
    const int32_t count = getNumEnergyItem();
    if (count < 1) {
        ToastManager::showToast(StringUtils::not_enough_energy(), false, 2.5f);
        return false;
    }
    setEnergyItem(count - 1);
    // count still holds the amount before the spend, so this tests whether the stock was at the
    // ceiling or above it.
    if (count >= GameConfig::max_energy_offline) {
        // Below the ceiling from now on: the refill clock starts a full period from now.
        EnergyClock::restart();
        if (ScreenObjects::energyBar) ScreenObjects::energyBar->spentFromCeiling();
    }
    if (ScreenObjects::energyBar) ScreenObjects::energyBar->checkToStartOffline();
    return true;
}

void ItemController::updateItemUI() {
    if (auto* text = gameObject()->getComponent<platform::UIText>())
        text->text = std::to_string(getNumItem(itemType));
}

void ItemController::start() {
    updateItemUI();
}

void ItemController::update() {
    if (_updateVersion < updateVersion) {
        updateItemUI();
        // Taken after the redraw, so a version raised by a first read inside it does not cause
        // another one.
        _updateVersion = updateVersion;
    }
}

// Each reference is cleared only if it still points here, so another controller that has taken the
// place is kept.
void ItemController::onDestroy() {
    if (ScreenObjects::itemHint == this) ScreenObjects::itemHint = nullptr;
    if (ScreenObjects::itemRandom == this) ScreenObjects::itemRandom = nullptr;
    if (ScreenObjects::itemEnergy == this) ScreenObjects::itemEnergy = nullptr;
}
