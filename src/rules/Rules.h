#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"

namespace rules {

// One movement rule of a level: a direction (kLeft .. kDown) and two opposite corners, in either
// order, of an inclusive rectangle of cells.
struct Rule {
    int32_t direction = 0;
    Cell a, b;
};

// One packed segment of a row or column: `cells` from the end the pieces are packed toward, and
// `from`, the cells whose pieces (tiles and crates free of ice) fill them in that order; the
// cells after the last one filled are emptied.
struct Packing {
    std::vector<Cell> cells;
    std::vector<Cell> from;
    bool moved = false;  // a code changed: something slid
};

// Whether p lies in the rectangle of the corners a and b (in either order).
bool inRectangle(const Cell& p, const Cell& a, const Cell& b);
// The ends of p's segment in the rectangle of a and b: the cell next to the nearest blocker on
// that side of p in p's row (column), or the rectangle's edge; a blocker on p itself is ignored.
int32_t boundLeft(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b);
int32_t boundRight(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b);
int32_t boundTop(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b);
int32_t boundBottom(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b);

// The rule pass after a removal: for each changed cell in order, each rule whose rectangle holds
// it packs the cell's segment (bounded by the rectangle, clamped to the grid, and by the
// blockers: fixed stones and ice) toward the rule's side, keeping the order of the pieces. The
// board is changed; the packings come back in the order they were made.
std::vector<Packing> applyRules(Board& board, const std::vector<Cell>& changed, const std::vector<Rule>& rules,
                                const std::vector<Cell>& blockers);

}  // namespace rules
