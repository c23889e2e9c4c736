#include "rules/Clearable.h"

#include <algorithm>

#include "rules/Game.h"
#include "rules/Ice.h"
#include "rules/Search.h"
#include "rules/Shuffle.h"
#include "rules/Solver.h"

namespace rules {
namespace {

void eraseFirst(std::vector<Cell>& list, const Cell& cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

// The board played with its tiles as one kind, each tile known by its number wherever the
// movement rules carry it.
class AnonymousPlay {
  public:
    // The tiles on `kept` keep their kinds: they pair only with each other, by kind.
    AnonymousPlay(const Game& game, const std::vector<Cell>& kept)
        : board_(game.board), rules_(game.rules), blockers_(game.blockers) {
        id_.assign(board_.rows(), board_.cols(), -1);
        for (int32_t r = 1; r <= board_.rows() - 2; ++r)
            for (int32_t c = 1; c <= board_.cols() - 2; ++c)
                if (isTile(board_.codes[r][c])) {
                    const bool keeps = std::find(kept.begin(), kept.end(), Cell{r, c}) != kept.end();
                    id_[r][c] = static_cast<int32_t>(home_.size());
                    home_.push_back(Cell{r, c});
                    keptKind_.push_back(keeps ? board_.codes[r][c] : kEmpty);
                    board_.codes[r][c] = 0;
                }
    }

    // Where each tile stood at the start, by its number.
    const std::vector<Cell>& home() const { return home_; }
    int32_t idAt(const Cell& p) const { return id_[p.r][p.c]; }
    // The kind a tile keeps, kEmpty for one whose kind is laid.
    int32_t keptKind(int32_t id) const { return keptKind_[static_cast<size_t>(id)]; }

    // Two tiles free of ice joined by a line, drawn from `random`: the first tile from a drawn
    // place in the list of free tiles on (the first one that has a partner), its partner among
    // those joined to it. Tiles next to ice come first in that list: a pair that breaks ice early
    // leaves fewer boards where the ice can no longer be reached, for whoever plays the board.
    // Before them come the tiles that keep their kinds, while any is left.
    std::optional<std::pair<Cell, Cell>> drawPair(RandomSource& random) const {
        std::vector<Cell> free, nearIce, keeping;
        for (int32_t r = 1; r <= board_.rows() - 2; ++r)
            for (int32_t c = 1; c <= board_.cols() - 2; ++c)
                if (id_[r][c] >= 0 && board_.ice[r][c] == kEmpty) {
                    free.push_back(Cell{r, c});
                    if (nextToIce(Cell{r, c})) nearIce.push_back(Cell{r, c});
                    if (keptKind(id_[r][c]) != kEmpty) keeping.push_back(Cell{r, c});
                }
        if (free.size() < 2) return std::nullopt;
        if (std::optional<std::pair<Cell, Cell>> pair = drawFrom(keeping, free, random)) return pair;
        if (std::optional<std::pair<Cell, Cell>> pair = drawFrom(nearIce, free, random)) return pair;
        return drawFrom(free, free, random);
    }

    // Takes the pair as Game::take and Game::settle do, the tiles' numbers moving with them.
    void take(const Cell& a, const Cell& b) {
        std::vector<Cell> changed;
        for (const Cell& p : {a, b}) {
            board_.codes[p.r][p.c] = kEmpty;
            id_[p.r][p.c] = -1;
        }
        for (const Cell& p : {a, b})
            for (const Cell& n : breakIceAround(board_, p)) {
                eraseFirst(blockers_, n);
                changed.push_back(n);
            }
        if (rules_.empty() || board_.cleared()) return;
        changed.push_back(a);
        changed.push_back(b);
        for (const Packing& packing : applyRules(board_, changed, rules_, blockers_)) {
            std::vector<int32_t> moved;
            for (const Cell& p : packing.from) moved.push_back(id_[p.r][p.c]);
            for (size_t i = 0; i < packing.cells.size(); ++i) {
                const Cell& p = packing.cells[i];
                id_[p.r][p.c] = i < moved.size() ? moved[i] : -1;
            }
        }
    }

    bool lost() const { return !board_.cleared() && iceLost(board_); }

  private:
    bool nextToIce(const Cell& p) const {
        for (const Cell& n : neighbours(board_, p))
            if (board_.iced(n)) return true;
        return false;
    }

    // A tile of `firsts` from a drawn place in that list on (the first one joined to a tile of
    // `partners`), and its partner drawn among those joined to it; none when no tile has one.
    std::optional<std::pair<Cell, Cell>> drawFrom(const std::vector<Cell>& firsts, const std::vector<Cell>& partners,
                                                  RandomSource& random) const {
        const int32_t n = static_cast<int32_t>(firsts.size());
        if (n == 0) return std::nullopt;
        const int32_t first = random.range(0, n);
        std::vector<Cell> joined;
        for (int32_t k = 0; k < n; ++k) {
            const Cell& a = firsts[static_cast<size_t>((first + k) % n)];
            joined.clear();
            for (const Cell& b : partners)
                if (!(b == a) && keptKind(id_[a.r][a.c]) == keptKind(id_[b.r][b.c]) && connect(board_, a, b))
                    joined.push_back(b);
            if (!joined.empty())
                return std::make_pair(a, joined[static_cast<size_t>(random.range(0, static_cast<int>(joined.size())))]);
        }
        return std::nullopt;
    }

    Board board_;
    const std::vector<Rule>& rules_;
    std::vector<Cell> blockers_;
    BoardGrid<int32_t> id_;
    std::vector<Cell> home_;
    std::vector<int32_t> keptKind_;  // by tile number
};

}  // namespace

std::optional<PairOrder> layClearable(Game& game, const std::vector<int32_t>& pairKinds, RandomSource& random,
                                      const std::vector<Cell>& kept) {
    AnonymousPlay play(game, kept);
    size_t keeping = 0;
    for (size_t i = 0; i < play.home().size(); ++i)
        if (play.keptKind(static_cast<int32_t>(i)) != kEmpty) ++keeping;
    if (play.home().size() != 2 * pairKinds.size() + keeping || play.lost()) return std::nullopt;
    const std::vector<int32_t> kinds = drawOrder(pairKinds, random);
    std::vector<int32_t> kindOf(play.home().size(), kEmpty);
    PairOrder order;
    size_t nextKind = 0;
    while (2 * order.size() < play.home().size()) {
        const std::optional<std::pair<Cell, Cell>> pair = play.drawPair(random);
        if (!pair) return std::nullopt;
        const int32_t a = play.idAt(pair->first), b = play.idAt(pair->second);
        if (play.keptKind(a) != kEmpty) {
            kindOf[static_cast<size_t>(a)] = kindOf[static_cast<size_t>(b)] = play.keptKind(a);
        } else {
            if (nextKind == kinds.size()) return std::nullopt;
            kindOf[static_cast<size_t>(a)] = kindOf[static_cast<size_t>(b)] = kinds[nextKind++];
        }
        order.push_back(*pair);
        play.take(pair->first, pair->second);
        if (play.lost()) return std::nullopt;
    }
    for (size_t i = 0; i < kindOf.size(); ++i) game.board.codes[play.home()[i].r][play.home()[i].c] = kindOf[i];
    return order;
}

bool clears(Game game, const PairOrder& order) {
    if (!game.board.cleared() && iceLost(game.board)) return false;
    for (const auto& [a, b] : order) {
        const Removal removal = game.take(a, b);
        if (!removal.taken) return false;
        if (removal.cleared) break;
        game.settle(removal, a, b);
        if (iceLost(game.board)) return false;
    }
    return game.board.cleared();
}

std::optional<std::vector<int32_t>> pairKindsOf(const Board& board) {
    int32_t count[kTileKinds] = {};
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const int32_t code = board.codes[r][c];
            if (!isTile(code)) continue;
            if (code < 0 || code >= kTileKinds) return std::nullopt;
            ++count[code];
        }
    std::vector<int32_t> out;
    for (int32_t k = 0; k < kTileKinds; ++k) {
        if (count[k] % 2 != 0) return std::nullopt;
        out.insert(out.end(), static_cast<size_t>(count[k] / 2), k);
    }
    return out;
}

}  // namespace rules
