#pragma once

#include <cstdint>

#include "level/LevelData.h"
#include "rules/Level.h"

// A level record as the board's rules take it: its stones, crates, fixed tiles, ice, movement
// rules and spawners on a board of rows × cols cells (ring included), as the level file lists
// them. The one place that turns a level into a board for the model; the tools and the board
// controller build their boards from it.
rules::Level rulesLevelOf(const LevelData& data, int32_t rows, int32_t cols, int32_t kinds);
