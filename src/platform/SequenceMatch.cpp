#include "platform/SequenceMatch.h"

#include <algorithm>

std::optional<std::vector<SequenceMatch::Pair>> SequenceMatch::find(
    size_t n, size_t m, const std::function<bool(size_t, size_t)>& same, size_t maxEdits) {
    const long N = static_cast<long>(n), M = static_cast<long>(m);
    const long most = std::min<long>(N + M, static_cast<long>(maxEdits));
    const long offset = most + 1;
    // furthest[k + offset]: how far along the first sequence a path with the edits so far reaches
    // on diagonal k (x - y = k); one copy kept per edit count to walk the path back.
    std::vector<long> furthest(static_cast<size_t>(2 * most + 3), 0);
    std::vector<std::vector<long>> trace;
    auto at = [&](std::vector<long>& v, long k) -> long& { return v[static_cast<size_t>(k + offset)]; };
    for (long d = 0; d <= most; ++d) {
        trace.push_back(furthest);
        for (long k = -d; k <= d; k += 2) {
            // Down (an item put in) from diagonal k + 1, or right (one taken out) from k - 1.
            long x = (k == -d || (k != d && at(furthest, k - 1) < at(furthest, k + 1)))
                         ? at(furthest, k + 1)
                         : at(furthest, k - 1) + 1;
            long y = x - k;
            while (x < N && y < M && same(static_cast<size_t>(x), static_cast<size_t>(y))) ++x, ++y;
            at(furthest, k) = x;
            if (x < N || y < M) continue;
            // Reached the end of both: walk back, keeping each diagonal stretch's equal pairs.
            std::vector<Pair> pairs;
            for (long e = d; e >= 0; --e) {
                std::vector<long>& v = trace[static_cast<size_t>(e)];
                const long kk = x - y;
                const long prevK = (kk == -e || (kk != e && at(v, kk - 1) < at(v, kk + 1))) ? kk + 1 : kk - 1;
                const long prevX = at(v, prevK), prevY = prevX - prevK;
                while (x > prevX && y > prevY) {
                    --x, --y;
                    pairs.emplace_back(static_cast<size_t>(x), static_cast<size_t>(y));
                }
                if (e > 0) x = prevX, y = prevY;
            }
            std::reverse(pairs.begin(), pairs.end());
            return pairs;
        }
    }
    return std::nullopt;
}
