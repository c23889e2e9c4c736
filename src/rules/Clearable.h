#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"
#include "rules/Random.h"

namespace rules {

struct Game;

// The pairs that clear a board, in the order they are taken, each as the two cells it holds when
// it is taken.
using PairOrder = std::vector<std::pair<Cell, Cell>>;

// Lays kinds on the game's tiles so that the board can be cleared. The lines, the ice and the
// movement rules depend only on where the pieces stand, never on their kinds: the board is played
// with every tile as one kind, each time taking two tiles free of ice drawn from `random` among
// those joined by a line, and the pair taken gets the next kind of `pairKinds` (one entry per pair
// of tiles, drawn into a random order first). The tiles on `kept` (a level's fixed tiles) keep
// their kinds and pair only with each other, by kind; `pairKinds` covers the other tiles. Returns
// the pairs taken, or nothing when that play ended with tiles left (no two free tiles joined, or
// ice that can no longer break, the board as dealt included); the board is changed only on
// success.
std::optional<PairOrder> layClearable(Game& game, const std::vector<int32_t>& pairKinds, RandomSource& random,
                                      const std::vector<Cell>& kept = {});

// Whether taking the pairs of `order` one after another, as the running game takes and settles
// them, clears the board, with no board on the way lost to ice (the first one included).
bool clears(Game game, const PairOrder& order);

// The kinds of the board's tiles as pairs: each kind once per two of its tiles; nothing when a
// kind has an odd number of tiles (such a board cannot be cleared).
std::optional<std::vector<int32_t>> pairKindsOf(const Board& board);

}  // namespace rules
