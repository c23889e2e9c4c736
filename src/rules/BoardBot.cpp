/*
 * Scores every takeable pair by what lies beside its two cells and picks at random among the pairs
 * with the top score; the random strategy skips the scoring.
 */
#include "rules/BoardBot.h"

#include <cstdlib>

#include "rules/Ice.h"

namespace {

bool nextTo(const rules::Cell& a, const rules::Cell& b) {
    // Distance 0 counts as well, so a cell is next to itself, while a diagonal neighbour, at
    // distance 2, is not.
    return std::abs(a.r - b.r) + std::abs(a.c - b.c) <= 1;
}

}  // namespace

size_t BoardBot::choosePair(const rules::Board& board, const rules::Pairs& pairs,
                            const std::vector<rules::Cell>& clocks, Strategy strategy, std::mt19937& rng) {
    const size_t n = pairs.first.size();
    if (strategy == Strategy::random || n == 1) return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    auto iceNextTo = [&](const rules::Cell& p) {
        for (const rules::Cell& q : rules::neighbours(board, p))
            if (board.iced(q)) return true;
        return false;
    };
    std::vector<size_t> best;
    int bestScore = -1;
    for (size_t i = 0; i < n; ++i) {
        int score = 0;
        for (const rules::Cell& p : {pairs.first[i], pairs.second[i]}) {
            for (const rules::Cell& t : clocks)
                if (nextTo(p, t)) score += 4;
            // Ice adds at most 2 per pair, so a single clock, worth 4, outweighs it.
            if (iceNextTo(p)) score += 1;
        }
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore) best.push_back(i);
    }
    return best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(rng)];
}
