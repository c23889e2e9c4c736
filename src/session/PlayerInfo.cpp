/*
 * Shows the coin balance from the store in a text and is the way to save a new balance. The static
 * saveCoin stages the balance with its counter, commits, then refreshes the display that
 * ScreenObjects points to, if there is one.
 */
#include "session/PlayerInfo.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "session/Save.h"
#include "session/ScreenObjects.h"

using platform::Storage;

void PlayerInfo::start() {
    if (!numCoin) numCoin = gameObject()->getComponent<platform::UIText>();
    const int32_t coin = Save::getPlayerCoin();
    platform::Log::debug("PlayerCoin :: " + std::to_string(coin));
    updatePlayerCoin(coin);
}

void PlayerInfo::onDestroy() {
    // Cleared only while it still names this object: a newer display may have taken the place.
    if (ScreenObjects::playerInfo == this) ScreenObjects::playerInfo = nullptr;
}

void PlayerInfo::updatePlayerCoin(int32_t coin) {
    if (numCoin) numCoin->text = std::to_string(coin);
}

void PlayerInfo::saveCoin(int32_t coin) {
    platform::Log::debug("saveCoin :: " + std::to_string(coin));
    // Balance and change counter go into one commit, so a crash keeps both or neither.
    Storage::setInt(Save::key_player_coin, std::max(0, coin));
    // Widened before the add: at 2147483647 the counter stays there instead of overflowing.
    const int64_t version = int64_t{Save::getClientCoinVersion()} + 1;
    Storage::setInt(Save::key_client_coin_version,
                    static_cast<int32_t>(std::min<int64_t>(version, std::numeric_limits<int32_t>::max())));
    Save::persist();
    if (ScreenObjects::playerInfo) ScreenObjects::playerInfo->updatePlayerCoin(Save::getPlayerCoin());
}

int32_t PlayerInfo::getClientCointVersion() {
    return Save::getClientCoinVersion();
}
