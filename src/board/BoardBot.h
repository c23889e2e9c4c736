#pragma once

#include <cstddef>
#include <random>

class Map;

// The automatic player: which of the board's takeable pairs to take next. The level checker plays
// its games with it, and the menu's demo plays the board behind the menu with it.
class BoardBot {
  public:
    enum class Strategy {
        random,  // any takeable pair, uniformly over the board's pair list
        smart,   // first a pair next to a running clock, then one next to ice, else any
    };
    // An index into the board's pair lists (list_piece_can_eat1 / 2), which must not be empty.
    static size_t choosePair(const Map& map, Strategy strategy, std::mt19937& rng);
};
