/*
 * Picks the cell that a coming freeze will hit, turns queued freezes into ice, and tells whether a
 * removal touches a clock's cell. A target is checked with `canFreeze` when drawn and again when
 * the ice is laid.
 */
#include "rules/Spawn.h"

#include "rules/Ice.h"

namespace rules {

std::optional<Cell> nextFreezeTarget(const Board& board, const PendingFreezes& pending, RandomSource& random) {
    std::vector<Cell> cells;
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const Cell p{r, c};
            if (canFreeze(board, p) && !pending.count(p)) cells.push_back(p);
        }
    if (cells.empty()) return std::nullopt;
    return cells[static_cast<size_t>(random.range(0, static_cast<int>(cells.size())))];
}

std::vector<Cell> applyFreezes(Board& board, PendingFreezes& pending) {
    std::vector<Cell> frozen;
    // The queue is emptied before the loop, so a freeze skipped below is dropped, not retried.
    const PendingFreezes queued = std::move(pending);
    pending.clear();
    for (const auto& [key, cell] : queued) {
        if (!canFreeze(board, cell)) continue;
        board.ice[cell.r][cell.c] = kIce;
        frozen.push_back(cell);
    }
    return frozen;
}

bool cancelsClock(const Cell& clock, const Cell& removed) {
    const int32_t dr = clock.r - removed.r, dc = clock.c - removed.c;
    // Clock (3,4), removal (3,5): dr 0, dc -1, cancelled; a diagonal (4,5) is not.
    return (dr == 0 && (dc == 0 || dc == 1 || dc == -1)) || (dc == 0 && (dr == 1 || dr == -1));
}

}  // namespace rules
