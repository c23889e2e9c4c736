#pragma once

#include <cstdint>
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

// The scans the shapes are made of. Along a's row: the first column from a toward b (b's
// excluded) whose cell is not empty, or b's column when the way is clear. Along a's column: the
// same for rows.
int32_t firstBlockedColumn(const BoardGrid<int32_t>& codes, const Cell& a, const Cell& b);
int32_t firstBlockedRow(const BoardGrid<int32_t>& codes, const Cell& a, const Cell& b);

}  // namespace rules
