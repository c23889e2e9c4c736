#include "rules/Shuffle.h"

#include "rules/Ice.h"
#include "rules/PairCounter.h"

namespace rules {
namespace {

// A piece on its way: the cell it started the call on, and its code.
struct Piece {
    Cell origin;
    int32_t code;
};

}  // namespace

Shuffle shuffle(Board& board, RandomSource& random, int32_t& inARow) {
    Shuffle out;
    if (board.empty()) return out;
    // Where the piece now on each cell started the call.
    BoardGrid<Cell> origin;
    origin.assign(board.rows(), board.cols(), Cell{});
    for (int32_t r = 0; r < board.rows(); ++r)
        for (int32_t c = 0; c < board.cols(); ++c) origin[r][c] = Cell{r, c};
    PairCounter counter;
    for (;;) {
        if (tooFewFreeTiles(board)) {
            out.outcome = Shuffle::Outcome::iceLost;
            break;
        }
        if (++inARow > Shuffle::kMaxAttempts) {
            inARow = 0;
            out.outcome = Shuffle::Outcome::noPair;
            break;
        }
        ++out.attempts;
        std::vector<Piece> crates, tiles;
        std::vector<Cell> freeCells, icedCells;
        for (int32_t r = 1; r <= board.rows() - 2; ++r)
            for (int32_t c = 1; c <= board.cols() - 2; ++c) {
                const int32_t code = board.codes[r][c];
                if (code == kEmpty || code == kStone) continue;
                (code == kCrate ? crates : tiles).push_back({origin[r][c], code});
                (board.ice[r][c] == kEmpty ? freeCells : icedCells).push_back(Cell{r, c});
            }
        freeCells = drawOrder(std::move(freeCells), random);
        icedCells = drawOrder(std::move(icedCells), random);
        // The tiles are dealt out in random order too: in collection order the same tiles would
        // always fill the cells without ice, so the kinds under ice could never change.
        tiles = drawOrder(std::move(tiles), random);

        size_t nextFree = 0;
        for (const Piece& crate : crates) {
            Cell cell;
            if (nextFree < freeCells.size()) {
                cell = freeCells[nextFree++];
            } else {
                // More crates than cells without ice: only possible with ice laid on crates.
                cell = icedCells.back();
                icedCells.pop_back();
            }
            board.codes[cell.r][cell.c] = crate.code;
            origin[cell.r][cell.c] = crate.origin;
        }
        std::vector<Cell> targets(freeCells.begin() + static_cast<std::ptrdiff_t>(nextFree), freeCells.end());
        targets.insert(targets.end(), icedCells.begin(), icedCells.end());
        for (size_t i = 0; i < tiles.size() && i < targets.size(); ++i) {
            const Cell& cell = targets[i];
            board.codes[cell.r][cell.c] = tiles[i].code;
            origin[cell.r][cell.c] = tiles[i].origin;
        }
        if (counter.count(board).count() > 0) {
            inARow = 0;
            out.outcome = Shuffle::Outcome::shuffled;
            break;
        }
    }
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const int32_t code = board.codes[r][c];
            if (code == kEmpty || code == kStone) continue;
            if (out.attempts > 0) out.moves.push_back({origin[r][c], Cell{r, c}});
        }
    return out;
}

}  // namespace rules
