#pragma once

// A level record's headless game, as the play screen starts it: the level on the game's board
// (its size and tile kinds) and the level's countdown. The one builder the level checker, the fuzz
// targets and the benchmarks start their games with.

#include <cstdint>

#include "HeadlessGame.h"
#include "level/LevelData.h"
#include "rules/Level.h"

namespace HeadlessLevel {

// The level on the game's board: rulesLevelOf at the board size and tile kinds of the game.
rules::Level rulesOf(const LevelData& data);
// The level's countdown as the timer is set up: its limit, and the first star lost past the
// level's shortest star time.
HeadlessGame::Countdown countdownOf(const LevelData& data);
// The level's game dealt from `seed`; without `timed` (the tutorial) it has no countdown.
HeadlessGame start(const LevelData& data, uint32_t seed, bool timed = true);

}  // namespace HeadlessLevel
