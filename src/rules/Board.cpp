/*
 * Scans the cells of a board to count the tiles left inside the ring and to tell whether two
 * boards match.
 */
#include "rules/Board.h"

namespace rules {

int32_t Board::tileCount() const {
    int32_t n = 0;
    for (int32_t r = 1; r <= rows() - 2; ++r)
        for (int32_t c = 1; c <= cols() - 2; ++c)
            if (isTile(codes[r][c])) ++n;
    return n;
}

bool Board::operator==(const Board& o) const {
    // Sizes first, since 3 × 4 and 4 × 3 boards have equally long flat blocks.
    if (rows() != o.rows() || cols() != o.cols()) return false;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes.flat(i) != o.codes.flat(i) || ice.flat(i) != o.ice.flat(i)) return false;
    return true;
}

}  // namespace rules
