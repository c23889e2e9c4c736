#include "rules/Proof.h"

#include <algorithm>

#include "rules/Game.h"

namespace rules {

bool provesBoards(const Level& level) { return level.spawners.empty(); }

SolveBudget ProofBudget::next(int64_t used) const {
    SolveBudget out = solve;
    out.nodes = std::max<int64_t>(0, std::min(solve.nodes, totalNodes - used));
    return out;
}

DealProof provenDeal(const Level& level, RandomSource& random, const ProofBudget& budget) {
    DealProof out;
    const bool prove = provesBoards(level);
    int64_t used = 0;
    for (;;) {
        out.deal = deal(level, random);
        ++out.attempts;
        if (!prove || !out.deal.ok) return out;
        out.solutions.push_back(solve(Game::start(level, out.deal), budget.next(used)));
        out.solutions.back().pairs.clear();
        used += out.solutions.back().nodes;
        if (out.solutions.back().clearable()) {
            out.proven = true;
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
        Solution proof = solve(game, budget.next(used));
        proof.pairs.clear();
        used += proof.nodes;
        out.proven = proof.clearable();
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
