#pragma once

#include <cstdint>

#include "rules/BoardGrid.h"
#include "rules/Cell.h"
#include "rules/Codes.h"

namespace rules {

// One board as a value: rows × cols cells indexed [row][column], row 0 at the bottom. Rows 0 and
// rows-1 and columns 0 and cols-1 form the ring, always empty, where lines may run round the
// tiles. `codes` holds each cell's code (kEmpty, a tile kind 0..35, kStone, kCrate); `ice` holds
// kIce on an iced cell and kEmpty elsewhere.
struct Board {
    BoardGrid<int32_t> codes;
    BoardGrid<int32_t> ice;

    Board() = default;
    Board(int32_t rows, int32_t cols) { reset(rows, cols); }
    // Every cell empty and free of ice.
    void reset(int32_t rows, int32_t cols) {
        codes.assign(rows, cols, kEmpty);
        ice.assign(rows, cols, kEmpty);
    }

    int32_t rows() const { return codes.rows(); }
    int32_t cols() const { return codes.cols(); }
    bool empty() const { return codes.empty(); }
    // Rows 1..rows-2 and columns 1..cols-2.
    bool playable(int32_t r, int32_t c) const {
        return r >= 1 && c >= 1 && r <= rows() - 2 && c <= cols() - 2 && codes.inside(r, c);
    }
    bool playable(const Cell& p) const { return playable(p.r, p.c); }
    int32_t code(const Cell& p) const { return codes[p.r][p.c]; }
    bool iced(const Cell& p) const { return ice[p.r][p.c] != kEmpty; }
    // A tile not under ice, which a tap may select.
    bool freeTile(const Cell& p) const { return isTile(code(p)) && !iced(p); }
    // Tiles on the playable cells, iced ones included.
    int32_t tileCount() const;
    // No tile is left: the level is won.
    bool cleared() const { return tileCount() == 0; }

    bool operator==(const Board& o) const;
};

}  // namespace rules
