/*
 * Breaks ice, groups it and tells whether it can still be broken. The neighbour lookup underlies
 * the rest, and its order carries into the order in which freed cells are reported. groupIce sorts
 * the listed ice into single cells and connected groups, and iceDeadEnd tests that grouping
 * against the current board, so the grouping has to be renewed when ice changes.
 */
#include "rules/Ice.h"

#include <map>

namespace rules {

std::vector<Cell> neighbours(const Board& board, const Cell& p) {
    std::vector<Cell> out;
    for (const Cell& n : {Cell{p.r - 1, p.c}, Cell{p.r + 1, p.c}, Cell{p.r, p.c - 1}, Cell{p.r, p.c + 1}})
        if (board.playable(n)) out.push_back(n);
    return out;
}

std::vector<Cell> breakIceAround(Board& board, const Cell& removed) {
    std::vector<Cell> freed;
    for (const Cell& n : neighbours(board, removed)) {
        if (!board.iced(n)) continue;
        // Only the ice mark goes; the piece under it stays and becomes free.
        board.ice[n.r][n.c] = kEmpty;
        freed.push_back(n);
    }
    return freed;
}

IceGroups groupIce(const Board& board, const std::vector<Cell>& iceCells) {
    IceGroups out;
    // Holds the cells not yet reached. Keys compare as text, so "10_2" comes before "3_1", and
    // begin() gives each group's first cell in that order.
    std::map<Cell, Cell, KeyOrder> pending;
    for (const Cell& v : iceCells) {
        if (!board.playable(v)) continue;
        bool single = true;
        for (const Cell& n : neighbours(board, v)) single = single && !board.iced(n);
        if (single)
            out.single.push_back(v);
        else
            pending.emplace(v, v);
    }
    // A flood fill over the iced neighbours from the first pending cell.
    while (!pending.empty()) {
        std::map<Cell, Cell, KeyOrder> group;
        std::vector<Cell> stack{pending.begin()->second};
        pending.erase(pending.begin());
        while (!stack.empty()) {
            const Cell v = stack.back();
            stack.pop_back();
            group.emplace(v, v);
            for (const Cell& n : neighbours(board, v)) {
                if (!board.iced(n)) continue;
                auto it = pending.find(n);
                if (it == pending.end()) continue;
                stack.push_back(it->second);
                // Leaving pending at the moment of the push keeps a cell from being stacked twice
                // when two neighbours reach it.
                pending.erase(it);
            }
        }
        std::vector<Cell> cells;
        for (const auto& [key, cell] : group) cells.push_back(cell);
        out.groups.push_back(std::move(cells));
    }
    return out;
}

bool canBreak(const Board& board, const Cell& iced) {
    if (!board.playable(iced)) return false;
    for (const Cell& n : neighbours(board, iced)) {
        const int32_t code = board.code(n);
        // A neighbour under ice does not count, since it cannot be taken before its own ice
        // breaks. With a stone on one side and empty cells on the others the answer is false.
        if (!board.iced(n) && code != kEmpty && code != kStone) return true;
    }
    return false;
}

bool tooFewFreeTiles(const Board& board) {
    int32_t count = 0;
    for (int32_t r = 1; r <= board.rows() - 2 && count < 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2 && count < 2; ++c)
            if (board.freeTile(Cell{r, c})) ++count;
    return count < 2;
}

DeadEnd iceDeadEnd(const Board& board, const IceGroups& ice) {
    // A board with no tiles at all also ends here as lost, so callers check for a cleared board
    // first.
    if (tooFewFreeTiles(board)) return {true, std::nullopt};
    for (const Cell& cell : ice.single)
        if (!canBreak(board, cell)) return {true, cell};
    for (const auto& group : ice.groups) {
        if (group.empty()) continue;
        bool breakable = false;
        Cell last = group.front();
        for (const Cell& cell : group) {
            last = cell;
            // One breakable cell is enough for the group: once freed, its piece can count as the
            // free neighbour of the next iced cell.
            if (canBreak(board, cell)) {
                breakable = true;
                break;
            }
        }
        if (!breakable) return {true, last};
    }
    return {};
}

bool canFreeze(const Board& board, const Cell& p) {
    // The playable test comes first, so the code and ice are not read for a cell off the board.
    return board.playable(p) && isTile(board.code(p)) && !board.iced(p);
}

}  // namespace rules
