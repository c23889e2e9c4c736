#pragma once

#include <cstdint>
#include <vector>

#include "rules/Clearable.h"
#include "rules/Deal.h"
#include "rules/Level.h"
#include "rules/Random.h"
#include "rules/Shuffle.h"
#include "rules/Solver.h"

namespace rules {

struct Game;

// How hard a deal or a reshuffle is tried before it is shown: at most `attempts` boards; a board
// given to the solver gets `solve` as its budget, all of them together at most `totalNodes`
// nodes. Counts only, never the clock, so the board shown is the same on every machine.
struct ProofBudget {
    static constexpr int32_t kDefaultAttempts = 12;
    static constexpr int64_t kDefaultTotalNodes = 10000;
    int32_t attempts = kDefaultAttempts;
    SolveBudget solve;
    int64_t totalNodes = kDefaultTotalNodes;
    // Lay the kinds of each board tried again in a clearable order (layClearable()) where they
    // can be; false gives every board to the solver as it was dealt or shuffled.
    bool layKinds = true;

    // The budget of the next board when `used` nodes went to the boards before it; none is left
    // when its node count is 0.
    SolveBudget next(int64_t used) const;
};

// Boards whose future the level decides at random (its spawners freeze tiles on a clock) are not
// proven: they are dealt and shuffled once, as they always were.
bool provesBoards(const Level& level);

// A deal that was proven clearable, or the last one tried when the budget ran out.
struct DealProof {
    Deal deal;
    bool proven = false;     // `order` clears `deal`
    PairOrder order;         // with proven: the pairs that clear the board, in order
    int32_t attempts = 0;    // deals made (1 when the first was proven, or for a level not proven)
    std::vector<Solution> solutions;  // one per deal given to the solver, in order (the pairs left out)
};

// Deals the level until a deal is proven clearable: each attempt is the next deal drawn from
// `random`, so the same stream gives the same board. The deal has its kinds laid again by
// layClearable() (the fixed tiles keep theirs; the draws of that come next in the stream), and
// the order that play found is checked on the running game; a deal with a kind an odd number of
// times among its fixed tiles or among the others goes to the solver. A level that
// does not prove its boards, or one whose free cells cannot be dealt in pairs, is dealt once. When
// no deal was proven within the budget the last one stands, and the game goes on as it always did
// (a deal without a pair is reshuffled, a board left without a pair is reshuffled for free).
DealProof provenDeal(const Level& level, RandomSource& random, const ProofBudget& budget = {});

// A reshuffle that was proven clearable, or the last one tried.
struct ShuffleProof {
    Shuffle shuffle;         // the moves from the cells before the call to the cells after it
    bool proven = false;     // `order` clears the board
    PairOrder order;         // with proven: the pairs that clear the board, in order
    int32_t attempts = 0;    // shuffle() calls made
    std::vector<Solution> solutions;  // one per board given to the solver
};

// Reshuffles the game's board (shuffle(), each call ending with a takeable pair) until the board
// is proven clearable, within the budget; with `prove` false it shuffles once. Each shuffled
// board has its kinds laid again as a deal does (each tile then comes from a cell of its kind);
// one with a kind an odd number of times goes to the solver. A shuffle that
// cannot run (too few tiles free of ice, no arrangement with a pair) ends the loop with its outcome.
ShuffleProof provenShuffle(Game& game, RandomSource& random, bool prove, const ProofBudget& budget = {});

}  // namespace rules
