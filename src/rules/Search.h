#pragma once

#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"

namespace rules {

// The connection search: can two playable cells be joined by a line of at most three straight
// segments through empty cells (the ring included)? The shapes are tried in a fixed order
// (straight; L, Z; then U round the left, right, top, bottom) and the first line found is the one
// recorded: with `line`, its cells are appended from `a` to `b`, each cell once. Without a line
// the search only reads the board and allocates nothing. Cells that are not playable never join.
bool connect(const Board& board, const Cell& a, const Cell& b, std::vector<Cell>* line = nullptr);

}  // namespace rules
