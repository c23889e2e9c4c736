#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/Const.h"

// The values of the game being played that every layer from the level records up reads: the mode,
// the level and the last level of the mode, the score, the hint and shuffle allowance, the seed of
// the next deal and the saved board to resume. The session starts and ends games and writes them
// (they are also reachable as members of `GameStatic`, which extends this class).
class CurrentGame {
  public:
    static inline int32_t currentMode = Const::GAME_MODE_NORMAL;
    static inline int32_t currentLevel = 1;
    static inline int32_t currentScore = 0;
    static inline int32_t maxLevel = 0;  // levels of the current mode; 0 until a game starts
    static inline int32_t currentHint = 10;    // hint allowance, equal to the stored hint count
    static inline int32_t currentRandom = 10;  // shuffle allowance, equal to the stored count
    // The parsed saved game the next play screen resumes; empty means a fresh board.
    static inline std::optional<nlohmann::ordered_json> mapData;
    // When set, the next board deal reseeds the random stream with it first, so a board can be
    // dealt the same on every device (the daily challenge, the level checker).
    static inline std::optional<uint32_t> dealSeed;

    static bool isEventMode() { return currentMode == Const::GAME_MODE_EVENT; }
};
