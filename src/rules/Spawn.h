#pragma once

#include <map>
#include <optional>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"
#include "rules/Random.h"

namespace rules {

// The freezes that spawners' clocks have queued, keyed (and applied) in key order.
using PendingFreezes = std::map<Cell, Cell, KeyOrder>;

// The cell a spawner's next clock runs on: one draw of `random` among the tiles free of ice that
// no freeze is queued for, in visiting order (rows upward, columns rightward); none when there is
// no such tile.
std::optional<Cell> nextFreezeTarget(const Board& board, const PendingFreezes& pending, RandomSource& random);

// Lays the queued freezes on the cells that can still take ice (a tile without ice); returns the
// cells frozen, in order. `pending` ends empty.
std::vector<Cell> applyFreezes(Board& board, PendingFreezes& pending);

// A removal on `removed` cancels a clock on that cell or on an orthogonal neighbour of it.
bool cancelsClock(const Cell& clock, const Cell& removed);

}  // namespace rules
