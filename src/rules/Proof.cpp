#include "rules/Proof.h"

#include <algorithm>

#include "rules/Clearable.h"
#include "rules/Game.h"

namespace rules {

bool provesBoards(const Level& level) { return level.spawners.empty(); }

SolveBudget ProofBudget::next(int64_t used) const {
    SolveBudget out = solve;
    out.nodes = std::max<int64_t>(0, std::min(solve.nodes, totalNodes - used));
    return out;
}

namespace {

// The fixed tiles of a deal, whose kinds stay.
std::vector<Cell> fixedCells(const Deal& dealt) {
    std::vector<Cell> out;
    for (const FixedTile& t : dealt.fixedTiles) out.push_back(t.cell);
    return out;
}

// The kinds of the dealt tiles as pairs, the fixed tiles and the others apart; nothing when
// either has a kind an odd number of times (such a deal goes to the solver).
std::optional<std::vector<int32_t>> dealtPairKinds(const Deal& dealt) {
    Board fixedOnly = dealt.board, others = dealt.board;
    for (int32_t r = 1; r <= dealt.board.rows() - 2; ++r)
        for (int32_t c = 1; c <= dealt.board.cols() - 2; ++c)
            if (isTile(dealt.board.codes[r][c])) fixedOnly.codes[r][c] = kEmpty;
    for (const FixedTile& t : dealt.fixedTiles) {
        fixedOnly.codes[t.cell.r][t.cell.c] = dealt.board.codes[t.cell.r][t.cell.c];
        others.codes[t.cell.r][t.cell.c] = kEmpty;
    }
    if (!pairKindsOf(fixedOnly)) return std::nullopt;
    return pairKindsOf(others);
}

// Lays the deck's kinds again on the dealt cells (the fixed tiles keep theirs), in an order that
// clears the board, and checks that order on the running game; the deal changes only when both
// succeed.
std::optional<PairOrder> layDeal(const Level& level, Deal& dealt, const std::vector<int32_t>& kinds,
                                 RandomSource& random) {
    Game game = Game::start(level, dealt);
    std::optional<PairOrder> order = layClearable(game, kinds, random, fixedCells(dealt));
    if (!order) return std::nullopt;
    Deal laid = dealt;
    laid.board = game.board;
    if (!clears(Game::start(level, laid), *order)) return std::nullopt;
    dealt = std::move(laid);
    return order;
}

// Lays the kinds of the game's tiles again in an order that clears the board, as layDeal does,
// and follows them in `origin` (where the piece now on each cell stood before): each tile comes
// from a cell that held its kind, in reading order.
std::optional<PairOrder> layShuffle(Game& game, RandomSource& random, BoardGrid<Cell>& origin) {
    const std::optional<std::vector<int32_t>> kinds = pairKindsOf(game.board);
    if (!kinds) return std::nullopt;
    Game laid = game;
    std::optional<PairOrder> order = layClearable(laid, *kinds, random);
    if (!order || !clears(laid, *order)) return std::nullopt;
    const Board& board = game.board;
    std::vector<std::vector<Cell>> from(kTileKinds);
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c)
            if (isTile(board.codes[r][c])) from[static_cast<size_t>(board.codes[r][c])].push_back(origin[r][c]);
    std::vector<size_t> next(kTileKinds, 0);
    for (int32_t r = 1; r <= board.rows() - 2; ++r)
        for (int32_t c = 1; c <= board.cols() - 2; ++c) {
            const int32_t code = laid.board.codes[r][c];
            if (isTile(code)) origin[r][c] = from[static_cast<size_t>(code)][next[static_cast<size_t>(code)]++];
        }
    game.board = laid.board;
    return order;
}

}  // namespace

DealProof provenDeal(const Level& level, RandomSource& random, const ProofBudget& budget) {
    DealProof out;
    const bool prove = provesBoards(level);
    int64_t used = 0;
    for (;;) {
        out.deal = deal(level, random);
        ++out.attempts;
        if (!prove || !out.deal.ok) return out;
        const std::optional<std::vector<int32_t>> kinds = dealtPairKinds(out.deal);
        if (budget.layKinds && kinds) {
            if (std::optional<PairOrder> order = layDeal(level, out.deal, *kinds, random)) {
                out.proven = true;
                out.order = std::move(*order);
                return out;
            }
            if (out.attempts >= budget.attempts) return out;
            continue;
        }
        out.solutions.push_back(solve(Game::start(level, out.deal), budget.next(used)));
        used += out.solutions.back().nodes;
        if (out.solutions.back().clearable()) {
            out.proven = true;
            out.order = std::move(out.solutions.back().pairs);
            out.solutions.back().pairs.clear();
            return out;
        }
        if (out.attempts >= budget.attempts || budget.next(used).nodes == 0) return out;
    }
}

ShuffleProof provenShuffle(Game& game, RandomSource& random, bool prove, const ProofBudget& budget) {
    ShuffleProof out;
    Board& board = game.board;
    // Where the piece now on each cell stood before the first shuffle of this call.
    BoardGrid<Cell> origin;
    origin.assign(board.rows(), board.cols(), Cell{});
    for (int32_t r = 0; r < board.rows(); ++r)
        for (int32_t c = 0; c < board.cols(); ++c) origin[r][c] = Cell{r, c};
    int32_t shuffled = 0;  // arrangements tried over all calls
    int64_t used = 0;      // solver nodes over all calls
    for (;;) {
        const Shuffle s = shuffle(board, random, game.shufflesInARow);
        ++out.attempts;
        shuffled += s.attempts;
        out.shuffle.outcome = s.outcome;
        if (s.attempts > 0) {
            BoardGrid<Cell> moved = origin;
            for (const Move& m : s.moves) moved[m.to.r][m.to.c] = origin[m.from.r][m.from.c];
            origin = std::move(moved);
        }
        if (!prove || s.outcome != Shuffle::Outcome::shuffled) break;
        if (budget.layKinds && pairKindsOf(board)) {
            if (std::optional<PairOrder> order = layShuffle(game, random, origin)) {
                out.proven = true;
                out.order = std::move(*order);
                break;
            }
            if (out.attempts >= budget.attempts) break;
            continue;
        }
        Solution proof = solve(game, budget.next(used));
        used += proof.nodes;
        out.proven = proof.clearable();
        if (out.proven) out.order = std::move(proof.pairs);
        proof.pairs.clear();
        out.solutions.push_back(std::move(proof));
        if (out.proven || out.attempts >= budget.attempts || budget.next(used).nodes == 0) break;
    }
    out.shuffle.attempts = shuffled;
    if (shuffled > 0)
        for (int32_t r = 1; r <= board.rows() - 2; ++r)
            for (int32_t c = 1; c <= board.cols() - 2; ++c) {
                const int32_t code = board.codes[r][c];
                if (code != kEmpty && code != kStone) out.shuffle.moves.push_back({origin[r][c], Cell{r, c}});
            }
    return out;
}

}  // namespace rules
