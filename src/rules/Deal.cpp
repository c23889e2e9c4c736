/*
 * Turns a level into a starting board in two stages. The first checks the level's stones, crates
 * and fixed tiles against a list of taken cells and sizes the deck, while the board's codes stay
 * empty. If the cells left over cannot be filled in pairs, the result goes back there with ok
 * false. The second writes the accepted pieces, draws the deck into the empty cells and lays the
 * ice last. Entries that fail a check are left out, with a line in `skipped`.
 */
#include "rules/Deal.h"

namespace rules {
namespace {

std::string cellText(int32_t r, int32_t c) {
    return "(" + std::to_string(r) + "," + std::to_string(c) + ")";
}

// The level's deck: the first kinds four times while the free cells allow, the others twice.
std::vector<int32_t> deckOf(int32_t kinds, int32_t freeCells) {
    // freeCells is what remains after two tiles of every kind, so each further pair raises one
    // kind from two to four. With 10 kinds and 30 open cells it is 10, half is 5, and kinds 0 to 4
    // come four times, 5 to 9 twice: 30 tiles.
    const int32_t half = freeCells / 2;
    std::vector<int32_t> deck;
    int32_t firstPairOnly = 0;
    if (freeCells > 1) {
        for (int32_t k = 0; k < half && k < kinds; ++k)
            for (int i = 0; i < 4; ++i) deck.push_back(k);
        firstPairOnly = half < kinds ? half : kinds;
    }
    for (int32_t k = firstPairOnly; k < kinds; ++k) {
        deck.push_back(k);
        deck.push_back(k);
    }
    return deck;
}

}  // namespace

Deal deal(const Level& level, RandomSource& random) {
    Deal out;
    out.board.reset(level.rows, level.cols);
    Board& board = out.board;
    // Marks accepted cells, since the codes are written later; without it two entries on one cell
    // would both pass. The earlier entry wins: stones, then crates, then fixed tiles.
    std::vector<char> taken(board.codes.size(), 0);
    auto accept = [&](int32_t r, int32_t c, const char* what) {
        if (!board.playable(r, c)) {
            out.skipped.push_back(std::string(what) + " " + cellText(r, c) + " is outside the board");
            return false;
        }
        char& t = taken[static_cast<size_t>(r) * static_cast<size_t>(board.cols()) + static_cast<size_t>(c)];
        if (t || board.codes[r][c] != kEmpty) {
            out.skipped.push_back(std::string(what) + " " + cellText(r, c) + " is already taken");
            return false;
        }
        t = 1;
        return true;
    };
    for (const Cell& v : level.stones)
        if (accept(v.r, v.c, "stone")) out.stones.push_back(v);
    for (const Cell& v : level.crates)
        if (accept(v.r, v.c, "crate")) out.crates.push_back(v);
    for (const FixedTile& t : level.fixedTiles) {
        if (t.kind < 0 || t.kind >= level.kinds) {
            out.skipped.push_back("fixed tile kind " + std::to_string(t.kind) + " is not a tile kind");
            continue;
        }
        if (accept(t.cell.r, t.cell.c, "fixed tile")) out.fixedTiles.push_back(t);
    }

    const int32_t playable = (board.rows() - 2) * (board.cols() - 2);
    const int32_t laid = static_cast<int32_t>(out.stones.size() + out.crates.size() + out.fixedTiles.size());
    std::vector<int32_t> deck = deckOf(level.kinds, playable - laid - 2 * level.kinds);
    if ((playable - static_cast<int32_t>(deck.size()) - laid) % 2 != 0) return out;
    out.ok = true;

    for (const Cell& v : out.stones) board.codes[v.r][v.c] = kStone;
    for (const Cell& v : out.crates) board.codes[v.r][v.c] = kCrate;
    for (const FixedTile& t : out.fixedTiles) board.codes[t.cell.r][t.cell.c] = t.kind;
    int32_t n = static_cast<int32_t>(deck.size());
    for (int32_t r = board.rows() - 2; r >= 1; --r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (board.codes[r][c] == kEmpty && n > 0) {
                const int32_t i = random.range(0, n);
                board.codes[r][c] = deck[static_cast<size_t>(i)];
                // Erasing keeps the rest in order, so the same draws give the same board.
                deck.erase(deck.begin() + i);
                --n;
                out.dealt.push_back(Cell{r, c});
            }

    for (const Cell& v : level.ice) {
        bool repeated = false;
        for (const Cell& k : out.ice) repeated = repeated || k == v;
        if (!board.playable(v) || repeated) {
            out.skipped.push_back("ice " + cellText(v.r, v.c) + " is outside the board or repeated");
            continue;
        }
        out.ice.push_back(v);
        board.ice[v.r][v.c] = kIce;
    }
    return out;
}

}  // namespace rules
