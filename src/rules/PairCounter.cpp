/*
 * Lists the joinable pairs in two stages over the inner cells: a counting sort groups the ice-free
 * tiles by code, then each ice-free tile is tried against the cells of its own code. The result
 * lives in a member that count() clears on entry, so a reference returned earlier shows the newest
 * count.
 */
#include "rules/PairCounter.h"

#include <algorithm>

#include "rules/Search.h"

namespace rules {

const Pairs& PairCounter::count(const Board& board) {
    pairs_.first.clear();
    pairs_.second.clear();
    pairs_.tiles = 0;
    pairs_.lastFirst.reset();
    pairs_.lastSecond.reset();
    if (board.empty()) return pairs_;
    const int32_t rows = board.rows(), cols = board.cols();
    start_.assign(kBuckets + 1, 0);
    fill_.resize(kBuckets);
    cells_.resize(board.codes.size());
    auto bucketed = [&](int32_t code, int32_t iceMark) {
        return code >= 0 && code < kBuckets && isTile(code) && iceMark == kEmpty;
    };
    // Counts go one slot up, so the running sum makes start_[k] the first index of code k and
    // start_[k + 1] its end. With two tiles of code 3, three of code 4 and none lower, start_[3],
    // start_[4] and start_[5] become 0, 2 and 5.
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c)
            if (bucketed(board.codes[r][c], board.ice[r][c])) ++start_[board.codes[r][c] + 1];
    for (int32_t k = 0; k < kBuckets; ++k) {
        start_[k + 1] += start_[k];
        fill_[k] = start_[k];
    }
    for (int32_t r = 1; r <= rows - 2; ++r)
        for (int32_t c = 1; c <= cols - 2; ++c)
            if (bucketed(board.codes[r][c], board.ice[r][c]))
                cells_[static_cast<size_t>(fill_[board.codes[r][c]]++)] = r * cols + c;

    for (int32_t r = 1; r <= rows - 2; ++r) {
        for (int32_t c = 1; c <= cols - 2; ++c) {
            const int32_t code = board.codes[r][c];
            if (!isTile(code)) continue;
            if (board.ice[r][c] == kEmpty) {
                const Cell a{r, c};
                auto consider = [&](int32_t br, int32_t bc) {
                    // Leaves out A itself. A partner higher and to the left passes from both
                    // sides: (2, 5) and (4, 3) are tried twice, once because 4 > 2 and once
                    // because 5 > 3.
                    if (!(br > r || bc > c)) return;
                    const Cell b{br, bc};
                    pairs_.lastFirst = a;
                    pairs_.lastSecond = b;
                    if (connect(board, a, b)) {
                        pairs_.first.push_back(a);
                        pairs_.second.push_back(b);
                    }
                };
                if (code >= 0 && code < kBuckets) {
                    for (int32_t i = start_[code]; i < start_[code + 1]; ++i) {
                        const int32_t idx = cells_[static_cast<size_t>(i)];
                        consider(idx / cols, idx % cols);
                    }
                } else {
                    for (int32_t br = 1; br <= rows - 2; ++br)
                        for (int32_t bc = 1; bc <= cols - 2; ++bc)
                            if (board.ice[br][bc] == kEmpty && board.codes[br][bc] == code) consider(br, bc);
                }
            }
            ++pairs_.tiles;
        }
    }
    return pairs_;
}

}  // namespace rules
