#pragma once

#include <optional>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"

namespace rules {

// The orthogonal neighbours of a cell, below, above, left, right, as far as they are playable.
std::vector<Cell> neighbours(const Board& board, const Cell& p);

// Breaks the ice on the neighbours of a removed tile; returns the cells freed, in neighbour order.
std::vector<Cell> breakIceAround(Board& board, const Cell& removed);

// The ice grouped for the dead-end test: the iced cells with no iced neighbour, in the order of
// the ice list, and the groups of two or more orthogonally connected iced cells, each in key
// order, the groups in the key order of their first cell.
struct IceGroups {
    std::vector<Cell> single;
    std::vector<std::vector<Cell>> groups;
};
IceGroups groupIce(const Board& board, const std::vector<Cell>& iceCells);

// An iced cell that a removal could still free: one of its neighbours holds a tile or crate
// without ice.
bool canBreak(const Board& board, const Cell& iced);
// Fewer than two tiles are free of ice.
bool tooFewFreeTiles(const Board& board);

// The ice dead-end test over the last grouping: lost when fewer than two tiles are free of ice, or
// when a single ice cell, or every cell of a group, can no longer be broken. `at` is the ice the
// camera shows: the single cell, or a group's last cell.
struct DeadEnd {
    bool lost = false;
    std::optional<Cell> at;
};
DeadEnd iceDeadEnd(const Board& board, const IceGroups& ice);

// Whether a spawner may freeze a cell: a tile not yet under ice.
bool canFreeze(const Board& board, const Cell& p);

}  // namespace rules
