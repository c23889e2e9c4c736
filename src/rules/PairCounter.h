#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"

namespace rules {

// The takeable pairs of a board, in the order the count finds them.
struct Pairs {
    std::vector<Cell> first, second;  // pair i joins first[i] and second[i]
    int32_t tiles = 0;                // tiles on the board, iced ones included
    // The last two cells this count tried, none when it tried none (the board controller keeps
    // them as its hint cells).
    std::optional<Cell> lastFirst, lastSecond;
    int32_t count() const { return static_cast<int32_t>(first.size()); }
};

// Counts the takeable pairs: every tile A free of ice and, for each, every cell B free of ice with
// the same code and B.r > A.r or B.c > A.c, in visiting order (rows upward, columns rightward),
// joined by the connection search. The cells are bucketed by code first, so B runs over A's kind
// only; its scratch is kept between counts so a count allocates nothing once warmed up.
class PairCounter {
  public:
    const Pairs& count(const Board& board);
    const Pairs& last() const { return pairs_; }

  private:
    static constexpr int32_t kBuckets = 100;  // codes 0..99 are bucketed
    Pairs pairs_;
    std::vector<int32_t> start_, fill_, cells_;
};

}  // namespace rules
