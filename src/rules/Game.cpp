/*
 * Keeps a running board and the lists beside it in step. A removal empties both cells, breaks the
 * ice around them and drops the freed cells from the ice list and the blockers; settle then runs
 * the movement rules against those blockers. The ice grouping is a snapshot that the dead-end test
 * reads, so a change to the ice list shows there after the next regroup.
 */
#include "rules/Game.h"

#include <algorithm>

#include "rules/Search.h"

namespace rules {
namespace {

// Drops one entry per call: a stone under ice is in the blockers twice, and must still block once
// its ice breaks.
void eraseFirst(std::vector<Cell>& list, const Cell& cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

}  // namespace

Game Game::start(const Level& level, const Deal& deal) {
    Game g;
    g.board = deal.board;
    g.rules = level.rules;
    g.blockers = level.stones;
    g.blockers.insert(g.blockers.end(), level.ice.begin(), level.ice.end());
    g.iceCells = deal.ice;
    g.regroup();
    return g;
}

void Game::resume(const Board& saved, const std::vector<Cell>& stones) {
    iceCells.clear();
    blockers = stones;
    // Walks this game's board, not the saved one; cells the saved board lacks become empty.
    for (int32_t r = board.rows() - 2; r >= 1; --r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const Cell p{r, c};
            const bool inside = saved.codes.inside(r, c);
            const int32_t code = inside ? saved.code(p) : kEmpty;
            board.codes[r][c] = code;
            const bool iced = code != kEmpty && inside && saved.iced(p);
            board.ice[r][c] = iced ? kIce : kEmpty;
            if (iced) {
                iceCells.push_back(p);
                blockers.push_back(p);
            }
        }
    regroup();
}

Removal Game::take(const Cell& a, const Cell& b) {
    std::vector<Cell> line;
    // The cheap checks come first and the line search last. The line must be found before remove
    // empties the cells.
    if (a == b || !board.playable(a) || !board.playable(b) || !board.freeTile(a) || !board.freeTile(b) ||
        board.code(a) != board.code(b) || !connect(board, a, b, &line))
        return Removal{};
    Removal out = remove(a, b);
    out.line = std::move(line);
    return out;
}

Removal Game::remove(const Cell& a, const Cell& b) {
    Removal out;
    out.taken = true;
    for (const Cell& p : {a, b})
        if (board.playable(p)) board.codes[p.r][p.c] = kEmpty;
    // Ice touching both cells is reported once, because breaking it next to a clears the mark
    // before b is looked at.
    for (const Cell& p : {a, b})
        for (const Cell& n : breakIceNextTo(p)) out.freedIce.push_back(n);
    out.cleared = board.cleared();
    return out;
}

std::vector<Cell> Game::breakIceNextTo(const Cell& removed) {
    std::vector<Cell> freed = breakIceAround(board, removed);
    for (const Cell& n : freed) {
        eraseFirst(iceCells, n);
        eraseFirst(blockers, n);
    }
    // Regrouping must follow the erasures, as it reads iceCells.
    if (!freed.empty()) regroup();
    return freed;
}

std::vector<Packing> Game::settle(const Removal& removal, const Cell& a, const Cell& b) {
    std::vector<Cell> changed = removal.freedIce;
    changed.push_back(a);
    changed.push_back(b);
    return settle(changed);
}

// Checks nothing: p must be on the board and not yet iced, or it would be listed twice.
void Game::addIce(const Cell& p) {
    board.ice[p.r][p.c] = kIce;
    iceCells.push_back(p);
    blockers.push_back(p);
}

std::vector<Cell> Game::freeze() {
    std::vector<Cell> frozen = applyFreezes(board, pending);
    for (const Cell& p : frozen) {
        iceCells.push_back(p);
        blockers.push_back(p);
    }
    return frozen;
}

}  // namespace rules
