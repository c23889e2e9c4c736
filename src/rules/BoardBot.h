#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "rules/Board.h"
#include "rules/PairCounter.h"

// The automatic player: which of the board's takeable pairs to take next. The level checker plays
// its games with it, and the menu's demo plays the board behind the menu with it.
class BoardBot {
  public:
    enum class Strategy {
        random,  // any takeable pair, uniformly over the board's pair list
        smart,   // first a pair next to a running clock, then one next to ice, else any
    };
    // An index into `pairs` (which must not be empty), the board's pairs from the last count;
    // `clocks` are the cells under the spawners' running clocks.
    static size_t choosePair(const rules::Board& board, const rules::Pairs& pairs,
                             const std::vector<rules::Cell>& clocks, Strategy strategy, std::mt19937& rng);
};
