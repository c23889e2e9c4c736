#pragma once

// Random boards for the rules' property tests: a seeded generator, a board of random tiles,
// stones, crates and ice at a chosen fill, and the multiset of a board's pieces.

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "rules/Board.h"

namespace rulestest {

// A rows × cols board whose playable cells hold a tile (of `kinds` kinds) with probability
// `fill`, a few of them stones, crates or iced.
inline rules::Board randomBoard(std::mt19937& rng, double fill, int32_t rows = 10, int32_t cols = 18,
                                int32_t kinds = 6, bool withStones = true) {
    rules::Board b(rows, cols);
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int32_t> kind(0, kinds - 1);
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c) {
            if (u(rng) >= fill) continue;
            const double x = u(rng);
            b.codes[r][c] = !withStones || x < 0.9 ? kind(rng) : x < 0.95 ? rules::kStone : rules::kCrate;
            if (withStones && b.codes[r][c] != rules::kStone && u(rng) < 0.08) b.ice[r][c] = rules::kIce;
        }
    return b;
}

// How many pieces of each code stand on the playable cells (stones and crates included).
inline std::map<int32_t, int32_t> pieces(const rules::Board& b) {
    std::map<int32_t, int32_t> out;
    for (int32_t r = 1; r <= b.rows() - 2; ++r)
        for (int32_t c = 1; c <= b.cols() - 2; ++c)
            if (b.codes[r][c] != rules::kEmpty) ++out[b.codes[r][c]];
    return out;
}

// The playable cells holding a tile free of ice.
inline std::vector<rules::Cell> freeTiles(const rules::Board& b) {
    std::vector<rules::Cell> out;
    for (int32_t r = 1; r <= b.rows() - 2; ++r)
        for (int32_t c = 1; c <= b.cols() - 2; ++c)
            if (b.freeTile({r, c})) out.push_back({r, c});
    return out;
}

}  // namespace rulestest
