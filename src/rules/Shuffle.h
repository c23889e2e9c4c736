#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"
#include "rules/Random.h"

namespace rules {

// One piece that a shuffle carried from one cell to another (possibly the same).
struct Move {
    Cell from, to;
};

struct Shuffle {
    enum class Outcome {
        shuffled,  // the board has a takeable pair
        iceLost,   // fewer than two tiles are free of ice: no shuffle can help
        noPair,    // kMaxAttempts arrangements in a row had no takeable pair
    };
    static constexpr int32_t kMaxAttempts = 500;

    Outcome outcome = Outcome::shuffled;
    int32_t attempts = 0;     // arrangements tried by this call
    std::vector<Move> moves;  // each crate and tile, from its cell before the call to its cell after
};

// Shuffles until a pair can be taken. Each attempt draws, from `random`, the order of the cells
// free of ice, of the iced cells, and of the pieces; crates go to cells free of ice first, then
// the tiles fill the rest (free cells first). Stones and ice stay where they are. `inARow` counts
// the attempts without a pair across calls; it starts again at 0 after a success or after
// kMaxAttempts.
Shuffle shuffle(Board& board, RandomSource& random, int32_t& inARow);

// Draws the elements one at a time, uniformly among those left, into a new order.
template <class T>
std::vector<T> drawOrder(std::vector<T> items, RandomSource& random) {
    std::vector<T> out;
    out.reserve(items.size());
    while (!items.empty()) {
        const int k = random.range(0, static_cast<int>(items.size()));
        out.push_back(std::move(items[static_cast<size_t>(k)]));
        items.erase(items.begin() + k);
    }
    return out;
}

}  // namespace rules
