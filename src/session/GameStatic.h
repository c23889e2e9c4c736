#pragma once

#include <cstdint>

#include "session/Const.h"

// The session hub: which mode and level the player is in and the running score, kept in static
// members for the whole run. This holds the values the board and the level reader need; the
// loaders, saves, logs and screen references join it with the session code.
class GameStatic {
  public:
    static inline int32_t currentMode = Const::GAME_MODE_NORMAL;
    static inline int32_t currentLevel = 1;
    static inline int32_t currentScore = 0;
    static inline int32_t maxLevel = 0;  // levels of the current mode; 0 until a game starts
};
