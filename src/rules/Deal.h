#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/Level.h"
#include "rules/Random.h"

namespace rules {

// A dealt board and what the deal laid, in the order it laid it.
struct Deal {
    bool ok = false;  // false: the free cells cannot be filled in pairs; nothing was laid
    Board board;
    std::vector<Cell> stones, crates;  // the accepted entries of the level
    std::vector<FixedTile> fixedTiles;
    std::vector<Cell> dealt;  // the cells filled from the deck, in dealing order
    std::vector<Cell> ice;    // the level's ice, each playable cell once
    std::vector<std::string> skipped;  // why level entries were left out, one line each
};

// Deals a level: its stones, crates and fixed tiles on distinct playable cells, then a deck in
// which the first kinds come four times while the free cells allow it, shuffled into the empty
// cells top row first, left to right, one draw of `random` per cell; then the ice. The board has
// no takeable pair when the deck happens to leave none: a shuffle follows (see shuffle()).
Deal deal(const Level& level, RandomSource& random);

}  // namespace rules
