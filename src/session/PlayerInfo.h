#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace platform {
class UIText;
}

// The coin display, and the one place that saves a coin balance together with its change counter.
class PlayerInfo : public platform::Component {
  public:
    platform::UIText* numCoin = nullptr;  // the coin text; the object's own text when not set

    void start() override;
    void onDestroy() override;
    void updatePlayerCoin(int32_t coin);
    // Stores the balance (never below 0), counts the change in "client_coin_version" (one commit
    // for both) and shows the stored balance on the session's coin display.
    static void saveCoin(int32_t coin);
    static int32_t getClientCointVersion();
};
