#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"
#include "rules/Deal.h"
#include "rules/Ice.h"
#include "rules/Level.h"
#include "rules/PairCounter.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "rules/Shuffle.h"
#include "rules/Spawn.h"

namespace rules {

// What a removal changed.
struct Removal {
    bool taken = false;          // false: the two cells are no takeable pair; nothing changed
    std::vector<Cell> line;      // the line joining them, first cell to second
    std::vector<Cell> freedIce;  // ice broken next to the first cell, then next to the second
    bool cleared = false;        // no tile is left: the level is won
};

// One running board with what its level keeps beside it: the movement rules, the blockers that
// bound them (fixed stones and ice), the iced cells in the order they were laid, the freezes the
// spawners have queued and the shuffles tried in a row without a pair.
struct Game {
    Board board;
    std::vector<Rule> rules;
    std::vector<Cell> blockers;
    std::vector<Cell> iceCells;
    IceGroups ice;  // the last grouping of iceCells (the dead-end test reads this one)
    PendingFreezes pending;
    int32_t shufflesInARow = 0;
    PairCounter pairs;

    // The game on a level's deal (which must be ok): its rules, its blockers as the level lists
    // them (stones, then ice), its kept ice, grouped.
    static Game start(const Level& level, const Deal& deal);

    // Lays a saved board over the game, as a resumed game starts: the saved codes, the saved ice
    // on the cells that hold a piece, the ice list in laying order (top row first, left to right),
    // the blockers (`stones`, the level's, then the saved ice), grouped again.
    void resume(const Board& saved, const std::vector<Cell>& stones);

    // Takes the pair (a, b) when both are tiles free of ice, of one kind and joined: both leave,
    // then the ice next to a breaks, then the ice next to b (the blockers and the ice list lose the
    // freed cells, and the ice is grouped again when any broke).
    Removal take(const Cell& a, const Cell& b);
    // The removal of take without its checks, for a pair already checked when it was tapped:
    // what stands on a and b leaves (a cell off the board is left alone), then the ice next to
    // a breaks, then the ice next to b. No line is recorded.
    Removal remove(const Cell& a, const Cell& b);
    // Breaks the ice next to a removed cell: the freed cells leave the ice list and the blockers,
    // and the ice is grouped again when any broke. The freed cells, in neighbour order.
    std::vector<Cell> breakIceNextTo(const Cell& removed);
    // The rule pass that follows a removal that did not clear the board: the freed ice cells,
    // then a and b, are the changed cells.
    std::vector<Packing> settle(const Removal& removal, const Cell& a, const Cell& b);
    // The rule pass over the changed cells, in their order.
    std::vector<Packing> settle(const std::vector<Cell>& changed) { return applyRules(board, changed, rules, blockers); }
    // Lays the queued freezes; the frozen cells join the ice list and the blockers (not the
    // grouping, which follows at the next regroup).
    std::vector<Cell> freeze();
    // Lays ice on one cell at once, as a freeze does: the cell joins the ice list and the blockers.
    void addIce(const Cell& p);
    void regroup() { ice = groupIce(board, iceCells); }
    DeadEnd deadEnd() const { return iceDeadEnd(board, ice); }
    const Pairs& countPairs() { return pairs.count(board); }
    Shuffle reshuffle(RandomSource& random) { return shuffle(board, random, shufflesInARow); }
};

}  // namespace rules
