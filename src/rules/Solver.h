#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Board.h"
#include "rules/Cell.h"
#include "rules/Rules.h"

namespace rules {

struct Game;

// How much work one proof may take. The node count is the budget: it makes every verdict the same
// on every machine. The deadline is an extra cap for a caller that must answer in time whatever
// the machine; a verdict cut by it is undecided, so only callers that can live with a
// machine-dependent answer set it.
struct SolveBudget {
    static constexpr int64_t kDefaultNodes = 4000;
    int64_t nodes = kDefaultNodes;  // boards whose pairs are counted, at most
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

// What the solver found.
struct Solution {
    enum class Verdict {
        clearable,  // `pairs` clears the board
        stuck,      // every order of taking pairs ends with tiles left (or with ice that can no longer break)
        undecided,  // the budget ran out first
    };
    Verdict verdict = Verdict::undecided;
    int64_t nodes = 0;                         // boards whose pairs were counted
    std::vector<std::pair<Cell, Cell>> pairs;  // with clearable: the pairs to take, in order
    double seconds = 0;                        // how long the search took (reported, never decides)
    bool clearable() const { return verdict == Verdict::clearable; }
};

const char* verdictName(Solution::Verdict v);

// Whether the board can be cleared by taking pairs, each removal followed by the broken ice and
// the movement rules as the running game applies them (Game::take, then Game::settle), without a
// reshuffle. `blockers` are the cells that bound the rules' segments, as the game keeps them: the
// level's stones and its ice (the ice leaves them as it breaks). A board on which the game's ice
// dead-end test fires (ice that can no longer be broken, or fewer than two tiles free of ice)
// counts as lost, wherever it comes on the way.
//
// Depth first, in dives of growing length (the first of 200 nodes, each next one twice as
// long, the last one what is left of the budget), with the boards found lost remembered across
// dives. The pairs are tried in a good order: a pair that breaks ice, then one that takes the last
// two tiles of its kind, then the one that leaves the most pairs to take; every dive after the
// first spreads that order a little, so a wrong pair near the top is left sooner. Without
// movement rules a pair that takes the last two tiles of its kind can only help (removing tiles
// only opens lines, and breaks ice sooner), so such a pair is taken without trying the others.
// A node is one board whose pairs are counted.
Solution solve(const Board& board, const std::vector<Rule>& rules, const std::vector<Cell>& blockers,
               const SolveBudget& budget = {});
// The same for a running game: its board, rules and blockers.
Solution solve(const Game& game, const SolveBudget& budget = {});

// The game's ice dead-end test (iceDeadEnd) on a board whose ice list holds exactly its iced
// cells, as the running game keeps it when no spawner adds ice: fewer than two tiles are free of
// ice, or a group of orthogonally connected iced cells (one cell alone included) has no member
// that a removal could still free.
bool iceLost(const Board& board);

}  // namespace rules
