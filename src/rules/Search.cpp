/*
 * Decides whether two cells can be joined through empty cells by a line of at most three straight
 * parts, and can collect the cells of that line. connect() checks both ends and starts a Search,
 * which tries the direct shapes before the detours around the outside and stops at the first that
 * fits. All shapes rest on two scans that report the first occupied cell on the way to a target,
 * or the target itself when the way is clear. The board is only read.
 */
#include "rules/Search.h"

#include <algorithm>
#include <cstdlib>

namespace rules {
namespace {

// One search over one board; the scans read `codes` only.
class Search {
  public:
    Search(const Board& board, std::vector<Cell>* line) : map_(board.codes), line_(line) {}

    // A shared row or column rules out the L and Z shapes, so only the straight line is tried
    // before the detours. A cell paired with itself would count as joined, because the scan
    // returns its target at once; callers must pass two different cells.
    bool run(const Cell& p1, const Cell& p2) {
        bool ok;
        if (p1.c == p2.c)
            ok = vertical(p1, p2);
        else if (p1.r == p2.r)
            ok = horizontal(p1, p2);
        else
            ok = shapeL(p1, p2) || shapeZ(p1, p2);
        if (ok) return true;
        return uLeft(p1, p2) || uRight(p1, p2) || uUp(p1, p2) || uDown(p1, p2);
    }

  private:
    // A reference to the board's own grid, so a Search must not outlive the board. A null line_
    // means that only the yes or no is wanted.
    const BoardGrid<int32_t>& map_;
    std::vector<Cell>* line_;

    int32_t betweenHorizontal(const Cell& a, const Cell& b) const { return firstBlockedColumn(map_, a, b); }
    int32_t betweenVertical(const Cell& a, const Cell& b) const { return firstBlockedRow(map_, a, b); }

    // Neighbouring parts of a line share their corner cell, and this test keeps it from being
    // listed twice. The vector is not cleared first, so cells already in it stay and are skipped
    // as well.
    void addCell(int32_t r, int32_t c) {
        const Cell cell{r, c};
        if (std::find(line_->begin(), line_->end(), cell) == line_->end()) line_->push_back(cell);
    }
    // Both ends are included and the cells run from a to b, which keeps the whole line in order
    // from the first tile to the second. Equal columns give one cell.
    void addHorizontal(const Cell& a, const Cell& b) {
        const int32_t step = a.c <= b.c ? 1 : -1;
        for (int32_t c = a.c;; c += step) {
            addCell(a.r, c);
            if (c == b.c) break;
        }
    }
    void addVertical(const Cell& a, const Cell& b) {
        const int32_t step = a.r <= b.r ? 1 : -1;
        for (int32_t r = a.r;; r += step) {
            addCell(r, a.c);
            if (r == b.r) break;
        }
    }
    // Horizontal, vertical, horizontal through the column of j1 and j2.
    void addHVH(const Cell& p1, const Cell& j1, const Cell& j2, const Cell& p2) {
        if (!line_) return;
        addHorizontal(p1, j1);
        addVertical(j1, j2);
        addHorizontal(j2, p2);
    }
    void addVHV(const Cell& p1, const Cell& j1, const Cell& j2, const Cell& p2) {
        if (!line_) return;
        addVertical(p1, j1);
        addHorizontal(j1, j2);
        addVertical(j2, p2);
    }

    bool vertical(const Cell& p1, const Cell& p2) {
        // The scan returns p2.r only when every cell strictly between the two is empty; the tiles
        // at the ends do not block themselves.
        if (betweenVertical(p1, p2) != p2.r) return false;
        if (line_) addVertical(p1, p2);
        return true;
    }

    bool horizontal(const Cell& p1, const Cell& p2) {
        if (betweenHorizontal(p1, p2) != p2.c) return false;
        if (line_) addHorizontal(p1, p2);
        return true;
    }

    // Tries the two possible corners, first the one in p1's row, then the one in p2's row. A
    // corner needs its own test for kEmpty because the scans stop before looking at their target
    // cell.
    bool shapeL(const Cell& p1, const Cell& p2) {
        // The scans only read the grid, so the cheapest test goes first.
        if (map_[p1.r][p2.c] == kEmpty && betweenHorizontal(p1, p2) == p2.c && betweenVertical(p2, p1) == p1.r) {
            if (line_) {
                const Cell corner{p1.r, p2.c};
                addHorizontal(p1, corner);
                addVertical(corner, p2);
            }
            return true;
        }
        if (map_[p2.r][p1.c] == kEmpty && betweenVertical(p1, p2) == p2.r && betweenHorizontal(p2, p1) == p1.c) {
            if (line_) {
                const Cell corner{p2.r, p1.c};
                addVertical(p1, corner);
                addHorizontal(corner, p2);
            }
            return true;
        }
        return false;
    }

    bool shapeZ(const Cell& p1, const Cell& p2) {
        // Horizontal, vertical, horizontal: the middle column strictly between the two row bounds.
        // A bound right next to its own tile leaves no candidate, so the other scan is skipped.
        const int32_t h1 = betweenHorizontal(p1, p2);
        if (std::abs(h1 - p1.c) > 1) {
            const int32_t h2 = betweenHorizontal(p2, p1);
            // Columns between low and high are clear in both rows. For p1 at (2, 3) and p2 at (5,
            // 8), with row 2 blocked at column 7 and row 5 at column 4, h1 is 7 and h2 is 4, which
            // leaves columns 5 and 6 to try.
            const int32_t low = p1.c < p2.c ? h2 : h1;
            const int32_t high = p1.c < p2.c ? h1 : h2;
            for (int32_t c = low + 1; c < high; ++c) {
                const Cell j1{p1.r, c}, j2{p2.r, c};
                // Both ends of this scan are already known to be empty from the row scans, so only
                // the cells between them matter.
                if (betweenVertical(j1, j2) == p2.r) {
                    addHVH(p1, j1, j2, p2);
                    return true;
                }
            }
        }
        // Vertical, horizontal, vertical: the middle row strictly between the two column bounds.
        const int32_t v1 = betweenVertical(p1, p2);
        if (std::abs(v1 - p1.r) > 1) {
            const int32_t v2 = betweenVertical(p2, p1);
            const int32_t low = p1.r < p2.r ? v2 : v1;
            const int32_t high = p1.r < p2.r ? v1 : v2;
            for (int32_t r = low + 1; r < high; ++r) {
                const Cell j1{r, p1.c}, j2{r, p2.c};
                if (betweenHorizontal(j1, j2) == p2.c) {
                    addVHV(p1, j1, j2, p2);
                    return true;
                }
            }
        }
        return false;
    }

    bool uLeft(const Cell& p1, const Cell& p2) {
        if (p1.r == p2.r) return false;
        // The row of the farther tile must reach the nearer tile's column; test that scan first.
        const int32_t b = betweenHorizontal(p2, Cell{p2.r, 0});
        if (p1.c < p2.c && b > p1.c) return false;
        const int32_t a = betweenHorizontal(p1, Cell{p1.r, 0});
        if (p2.c < p1.c && a > p2.c) return false;
        // Left of m and right of bound both rows are clear. For p1 at (2, 5) and p2 at (6, 3),
        // with the only tile to their left at (2, 1), a is 1, b is 0 and m is 3, so column 2 alone
        // is tried.
        const int32_t m = std::min(p1.c, p2.c);
        const int32_t bound = std::max(a, b);
        int32_t found = -1;
        for (int32_t c = m - 1; c > bound; --c) {
            if (betweenVertical(Cell{p1.r, c}, Cell{p2.r, c}) == p2.r) {
                found = c;
                break;
            }
        }
        // The loop stays above column 0, so a negative value can only mean that no inner column
        // fitted. Column 0 of the ring is then used when both rows are clear up to it; its own
        // cells are not read.
        if (found < 0) {
            if (a != 0 || b != 0) return false;
            found = 0;
        }
        addHVH(p1, Cell{p1.r, found}, Cell{p2.r, found}, p2);
        return true;
    }

    bool uRight(const Cell& p1, const Cell& p2) {
        if (p1.r == p2.r) return false;
        const int32_t ring = map_.cols() - 1;
        const int32_t a = betweenHorizontal(p1, Cell{p1.r, ring});
        if (p1.c < p2.c && a < p2.c) return false;
        const int32_t b = betweenHorizontal(p2, Cell{p2.r, ring});
        if (p2.c < p1.c && b < p1.c) return false;
        const int32_t m = std::max(p1.c, p2.c);
        // Mirror of uLeft: the nearer of the two blocked columns limits the search, and the
        // columns closest to the tiles are tried first.
        const int32_t bound = std::min(a, b);
        int32_t found = -1;
        for (int32_t c = m + 1; c < bound; ++c) {
            if (betweenVertical(Cell{p1.r, c}, Cell{p2.r, c}) == p2.r) {
                found = c;
                break;
            }
        }
        if (found < 0) {
            if (a != ring || b != ring) return false;
            found = ring;
        }
        addHVH(p1, Cell{p1.r, found}, Cell{p2.r, found}, p2);
        return true;
    }

    bool uUp(const Cell& p1, const Cell& p2) {
        // In one column the two upward legs would lie on each other, so such pairs are left to the
        // left and right detours.
        if (p1.c == p2.c) return false;
        const int32_t ring = map_.rows() - 1;
        const int32_t a = betweenVertical(p1, Cell{ring, p1.c});
        if (p1.r < p2.r && a < p2.r) return false;
        const int32_t b = betweenVertical(p2, Cell{ring, p2.c});
        if (p2.r < p1.r && b < p1.r) return false;
        const int32_t m = std::max(p1.r, p2.r);
        const int32_t bound = std::min(a, b);
        int32_t found = -1;
        for (int32_t r = m + 1; r < bound; ++r) {
            if (betweenHorizontal(Cell{r, p1.c}, Cell{r, p2.c}) == p2.c) {
                found = r;
                break;
            }
        }
        // Two tiles in row 8 of a board with 10 rows have no inner row above them: both scans
        // return 9, the loop does not run and the line goes through ring row 9.
        if (found < 0) {
            if (a != ring || b != ring) return false;
            found = ring;
        }
        addVHV(p1, Cell{found, p1.c}, Cell{found, p2.c}, p2);
        return true;
    }

    bool uDown(const Cell& p1, const Cell& p2) {
        if (p1.c == p2.c) return false;
        const int32_t b = betweenVertical(p2, Cell{0, p2.c});
        if (p1.r < p2.r && b > p1.r) return false;
        const int32_t a = betweenVertical(p1, Cell{0, p1.c});
        if (p2.r < p1.r && a > p2.r) return false;
        const int32_t m = std::min(p1.r, p2.r);
        const int32_t bound = std::max(a, b);
        int32_t found = -1;
        for (int32_t r = m - 1; r > bound; --r) {
            if (betweenHorizontal(Cell{r, p1.c}, Cell{r, p2.c}) == p2.c) {
                found = r;
                break;
            }
        }
        // As in uLeft, one blocked leg is enough to rule out the ring, since both legs have to
        // reach row 0.
        if (found < 0) {
            if (a != 0 || b != 0) return false;
            found = 0;
        }
        addVHV(p1, Cell{found, p1.c}, Cell{found, p2.c}, p2);
        return true;
    }
};

}  // namespace

// Walks along a's row from the cell next to a toward b's column; b's row is ignored, which lets
// callers pass a target in another row. From column 2 to column 7 it returns 5 if column 5 is the
// first occupied one, and 7 if nothing lies between. What stands on the target column is not
// tested.
int32_t firstBlockedColumn(const BoardGrid<int32_t>& codes, const Cell& a, const Cell& b) {
    const int32_t* row = codes[a.r];
    int32_t c = a.c;
    if (a.c < b.c) {
        for (;;) {
            ++c;
            if (c >= b.c) return b.c;
            if (row[c] != kEmpty) return c;
        }
    }
    for (;;) {
        --c;
        if (c <= b.c) return b.c;
        if (row[c] != kEmpty) return c;
    }
}

int32_t firstBlockedRow(const BoardGrid<int32_t>& codes, const Cell& a, const Cell& b) {
    int32_t r = a.r;
    if (a.r < b.r) {
        for (;;) {
            ++r;
            if (r >= b.r) return b.r;
            if (codes[r][a.c] != kEmpty) return r;
        }
    }
    for (;;) {
        --r;
        if (r <= b.r) return b.r;
        if (codes[r][a.c] != kEmpty) return r;
    }
}

// The codes of the two cells are not compared here, so a caller has to pair equal tiles itself, as
// PairCounter does. Nothing is added to line when the answer is false.
bool connect(const Board& board, const Cell& a, const Cell& b, std::vector<Cell>* line) {
    if (!board.playable(a) || !board.playable(b)) return false;
    return Search(board, line).run(a, b);
}

}  // namespace rules
