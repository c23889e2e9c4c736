/*
 * Scores the takeable pairs and draws one at random among the highest; the random strategy and a
 * single pair skip the scoring. Only clocks that are running and unlocked count as threats. All
 * draws come from the caller's rng.
 */
#include "board/BoardBot.h"

#include <cstdlib>
#include <vector>

#include "board/Map.h"
#include "level/AutoGenController.h"

namespace {

// True for the cell itself and its four side neighbours: (3,4) and (3,5) give 1, while the
// diagonal (4,5) gives 2.
bool nextTo(const Vec2& a, const Vec2& b) {
    return std::abs(a.R - b.R) + std::abs(a.C - b.C) <= 1;
}

}  // namespace

size_t BoardBot::choosePair(const Map& map, Strategy strategy, std::mt19937& rng) {
    const size_t n = map.list_piece_can_eat1.size();
    if (strategy == Strategy::random || n == 1) return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    std::vector<Vec2> threats;
    for (const AutoGenController* gen : map.listAutoGens)
        if (gen && gen->state == AutoGenController::STATE_RUNNING && !gen->isLock && gen->pos)
            threats.push_back(*gen->pos);
    auto iceNextTo = [&](const Vec2& p) {
        const Vec2 around[4] = {Vec2(p.R - 1, p.C), Vec2(p.R + 1, p.C), Vec2(p.R, p.C - 1),
                                Vec2(p.R, p.C + 1)};
        for (const Vec2& q : around)
            if (map.isPlayable(q) && map.MAP_FROZEN[q.R][q.C] != -1) return true;
        return false;
    };
    std::vector<size_t> best;
    int bestScore = -1;
    for (size_t i = 0; i < n; ++i) {
        int score = 0;
        for (const Vec2& p : {map.list_piece_can_eat1[i], map.list_piece_can_eat2[i]}) {
            // A tile adds 4 per neighbouring clock but at most 1 for ice, so a pair's ice total of
            // 2 cannot outweigh one clock.
            for (const Vec2& t : threats)
                if (nextTo(p, t)) score += 4;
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
