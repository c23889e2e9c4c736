// The connection search: can two cells be joined by a line of at most three straight segments
// through empty cells (the ring included)? Shapes are tried in a fixed order (straight, L, Z,
// U left/right/up/down) and the first line found is the one recorded. Without recording, the
// search reads MAP only and allocates nothing.
#include <algorithm>
#include <cstdlib>

#include "board/Map.h"

// Decides whether two cells can be joined and, on request, records the line. checkPaire filters
// the input and connect picks the shapes that suit the cells' positions, with the U shapes as the
// last resort. The shape tests rest on two scans that walk from A towards B and return the first
// occupied coordinate, or B's own if nothing lies between; neither end cell is tested. From column
// 2 to 6 with a tile at 4, the scan returns 4. Recording appends to LPath and keyLPath without
// clearing them, so earlier entries remain.
int32_t Map::get_pos_between_horizontal(const Vec2& A, const Vec2& B) const {
    const int32_t* line = MAP[A.R];
    int32_t c = A.C;
    if (A.C < B.C) {
        for (;;) {
            ++c;
            if (c >= B.C) return B.C;
            if (line[c] != -1) return c;
        }
    }
    for (;;) {
        --c;
        if (c <= B.C) return B.C;
        if (line[c] != -1) return c;
    }
}

// Walks in A's column and takes only the row from B. Argument order therefore matters when the
// columns differ: checkL passes P2 first to scan P2's column.
int32_t Map::get_pos_between_vertical(const Vec2& A, const Vec2& B) const {
    int32_t r = A.R;
    if (A.R < B.R) {
        for (;;) {
            ++r;
            if (r >= B.R) return B.R;
            if (MAP[r][A.C] != -1) return r;
        }
    }
    for (;;) {
        --r;
        if (r <= B.R) return B.R;
        if (MAP[r][A.C] != -1) return r;
    }
}

// Segments of a line share their corner cells, so a cell already recorded is refused to keep it
// from appearing twice. LPath and keyLPath grow together, one key per cell.
bool Map::appendPathCell(int32_t r, int32_t c) {
    std::string key = Vec2::keyOf(r, c);
    if (std::find(keyLPath.begin(), keyLPath.end(), key) != keyLPath.end()) return false;
    LPath.emplace_back(r, c);
    keyLPath.push_back(std::move(key));
    return true;
}

// Records both ends, in order from A to B, so consecutive segments give a continuous walk from P1
// to P2.
void Map::add_path_horizontal(const Vec2& A, const Vec2& B) {
    const int32_t step = A.C <= B.C ? 1 : -1;
    for (int32_t c = A.C;; c += step) {
        appendPathCell(A.R, c);
        // Testing after the append lets a segment with A equal to B still record its one cell.
        if (c == B.C) break;
    }
}

void Map::add_path_vertical(const Vec2& A, const Vec2& B) {
    const int32_t step = A.R <= B.R ? 1 : -1;
    for (int32_t r = A.R;; r += step) {
        appendPathCell(r, A.C);
        if (r == B.R) break;
    }
}

// Meaningful only for cells in the same column, which connect ensures before calling.
bool Map::check_vertical(const Vec2& P1, const Vec2& P2, bool showPath) {
    if (get_pos_between_vertical(P1, P2) != P2.R) return false;
    if (showPath) add_path_vertical(P1, P2);
    return true;
}

bool Map::check_horizontal(const Vec2& P1, const Vec2& P2, bool showPath) {
    if (get_pos_between_horizontal(P1, P2) != P2.C) return false;
    if (showPath) add_path_horizontal(P1, P2);
    return true;
}

// Tries the two possible corners: for (2,3) and (5,7) these are (2,7), then (5,3). The corner
// needs its own emptiness test because the scans skip their end cells.
bool Map::checkL(const Vec2& P1, const Vec2& P2, bool showPath) {
    // The scans only read the grid, so the cheapest test goes first.
    if (MAP[P1.R][P2.C] == -1 && get_pos_between_horizontal(P1, P2) == P2.C &&
        get_pos_between_vertical(P2, P1) == P1.R) {
        if (showPath) {
            const Vec2 corner(P1.R, P2.C);
            add_path_horizontal(P1, corner);
            add_path_vertical(corner, P2);
        }
        return true;
    }
    // The second corner lies in P1's column and P2's row, so the scans swap roles: P1 goes
    // vertically and P2 horizontally.
    if (MAP[P2.R][P1.C] == -1 && get_pos_between_vertical(P1, P2) == P2.R &&
        get_pos_between_horizontal(P2, P1) == P1.C) {
        if (showPath) {
            const Vec2 corner(P2.R, P1.C);
            add_path_vertical(P1, corner);
            add_path_horizontal(corner, P2);
        }
        return true;
    }
    return false;
}

bool Map::checkZ(const Vec2& P1, const Vec2& P2, bool showPath) {
    // Horizontal, vertical, horizontal: the middle column strictly between the two row bounds.
    // A bound right next to its own tile leaves no candidate, so the other scan is skipped.
    const int32_t H1 = get_pos_between_horizontal(P1, P2);
    // H1 is P1's first obstacle towards P2, or P2's column. A distance of 1 means there is no free
    // cell beside P1 on that side.
    if (std::abs(H1 - P1.C) > 1) {
        const int32_t H2 = get_pos_between_horizontal(P2, P1);
        const int32_t cLow = P1.C < P2.C ? H2 : H1;
        const int32_t cHigh = P1.C < P2.C ? H1 : H2;
        // Columns between the bounds are free in both rows, so only the vertical stretch is left
        // to test. For P1 = (2,3) and P2 = (5,9), with H1 = 8 and H2 = 5, columns 6 and 7 are
        // tried.
        for (int32_t c = cLow + 1; c < cHigh; ++c) {
            const Vec2 j1(P1.R, c), j2(P2.R, c);
            if (get_pos_between_vertical(j1, j2) == P2.R) {
                if (showPath) {
                    add_path_horizontal(P1, j1);
                    add_path_vertical(j1, j2);
                    add_path_horizontal(j2, P2);
                }
                return true;
            }
        }
    }
    // Vertical, horizontal, vertical: the middle row strictly between the two column bounds.
    const int32_t V1 = get_pos_between_vertical(P1, P2);
    // The same search turned by 90 degrees, reached only when no middle column worked.
    if (std::abs(V1 - P1.R) > 1) {
        const int32_t V2 = get_pos_between_vertical(P2, P1);
        const int32_t rLow = P1.R < P2.R ? V2 : V1;
        const int32_t rHigh = P1.R < P2.R ? V1 : V2;
        for (int32_t r = rLow + 1; r < rHigh; ++r) {
            const Vec2 j1(r, P1.C), j2(r, P2.C);
            if (get_pos_between_horizontal(j1, j2) == P2.C) {
                if (showPath) {
                    add_path_vertical(P1, j1);
                    add_path_horizontal(j1, j2);
                    add_path_vertical(j2, P2);
                }
                return true;
            }
        }
    }
    return false;
}

bool Map::checkU_Left(const Vec2& P1, const Vec2& P2, bool showPath) {
    // A U needs two separate arms; in one row they would lie on top of each other.
    if (P1.R == P2.R) return false;
    // The row of the farther tile must reach the nearer tile's column; test that scan first.
    const int32_t b = get_pos_between_horizontal(P2, Vec2(P2.R, 0));
    // With P1 in column 3, a blocker at column 4 in P2's row keeps P2's arm from getting left of
    // P1, so no U on this side can work.
    if (P1.C < P2.C && b > P1.C) return false;
    const int32_t a = get_pos_between_horizontal(P1, Vec2(P1.R, 0));
    if (P2.C < P1.C && a > P2.C) return false;
    const int32_t m = std::min(P1.C, P2.C);
    const int32_t bound = std::max(a, b);
    int32_t found = -1;
    // Both rows are free between the farther-right obstacle and the nearer tile. Going outwards
    // from that tile finds the shortest arms first.
    for (int32_t c = m - 1; c > bound; --c) {
        if (get_pos_between_vertical(Vec2(P1.R, c), Vec2(P2.R, c)) == P2.R) {
            found = c;
            break;
        }
    }
    if (found < 0) {
        // The ring column is used only if both arms reach it. It is accepted without a vertical
        // scan, which relies on the ring holding no tiles.
        if (a != 0 || b != 0) return false;
        found = 0;
    }
    if (showPath) {
        const Vec2 j1(P1.R, found), j2(P2.R, found);
        add_path_horizontal(P1, j1);
        add_path_vertical(j1, j2);
        add_path_horizontal(j2, P2);
    }
    return true;
}

bool Map::checkU_Right(const Vec2& P1, const Vec2& P2, bool showPath) {
    if (P1.R == P2.R) return false;
    const int32_t ring = col - 1;
    const int32_t a = get_pos_between_horizontal(P1, Vec2(P1.R, ring));
    if (P1.C < P2.C && a < P2.C) return false;
    const int32_t b = get_pos_between_horizontal(P2, Vec2(P2.R, ring));
    if (P2.C < P1.C && b < P1.C) return false;
    const int32_t M = std::max(P1.C, P2.C);
    // The arm that is blocked sooner sets the limit. With tiles in columns 3 and 6, a = 10 and b =
    // 17, columns 7 to 9 are tried; if they fail, so does the shape, because a never reached ring
    // column 17.
    const int32_t bound = std::min(a, b);
    int32_t found = -1;
    for (int32_t c = M + 1; c < bound; ++c) {
        if (get_pos_between_vertical(Vec2(P1.R, c), Vec2(P2.R, c)) == P2.R) {
            found = c;
            break;
        }
    }
    if (found < 0) {
        if (a != ring || b != ring) return false;
        found = ring;
    }
    if (showPath) {
        const Vec2 j1(P1.R, found), j2(P2.R, found);
        add_path_horizontal(P1, j1);
        add_path_vertical(j1, j2);
        add_path_horizontal(j2, P2);
    }
    return true;
}

// Up means growing row numbers, matching POS, where y rises with the row. The arms are vertical
// here, so the tiles must be in different columns.
bool Map::checkU_Up(const Vec2& P1, const Vec2& P2, bool showPath) {
    if (P1.C == P2.C) return false;
    const int32_t ring = row - 1;
    const int32_t a = get_pos_between_vertical(P1, Vec2(ring, P1.C));
    if (P1.R < P2.R && a < P2.R) return false;
    const int32_t b = get_pos_between_vertical(P2, Vec2(ring, P2.C));
    if (P2.R < P1.R && b < P1.R) return false;
    const int32_t M = std::max(P1.R, P2.R);
    const int32_t bound = std::min(a, b);
    int32_t found = -1;
    for (int32_t r = M + 1; r < bound; ++r) {
        if (get_pos_between_horizontal(Vec2(r, P1.C), Vec2(r, P2.C)) == P2.C) {
            found = r;
            break;
        }
    }
    // No inner row worked, so the outermost row is the last choice, open only when both columns
    // are clear up to it.
    if (found < 0) {
        if (a != ring || b != ring) return false;
        found = ring;
    }
    if (showPath) {
        const Vec2 j1(found, P1.C), j2(found, P2.C);
        add_path_vertical(P1, j1);
        add_path_horizontal(j1, j2);
        add_path_vertical(j2, P2);
    }
    return true;
}

bool Map::checkU_Down(const Vec2& P1, const Vec2& P2, bool showPath) {
    if (P1.C == P2.C) return false;
    // P2's column is scanned first because, when P1 is the lower tile, a blocker above P1's row
    // settles the answer without a second scan.
    const int32_t b = get_pos_between_vertical(P2, Vec2(0, P2.C));
    if (P1.R < P2.R && b > P1.R) return false;
    const int32_t a = get_pos_between_vertical(P1, Vec2(0, P1.C));
    if (P2.R < P1.R && a > P2.R) return false;
    const int32_t m = std::min(P1.R, P2.R);
    const int32_t bound = std::max(a, b);
    int32_t found = -1;
    // Tries rows downwards from just below the lower tile. With tiles in rows 4 and 6 and both
    // columns clear, rows 3, 2 and 1 are scanned before row 0 is taken.
    for (int32_t r = m - 1; r > bound; --r) {
        if (get_pos_between_horizontal(Vec2(r, P1.C), Vec2(r, P2.C)) == P2.C) {
            found = r;
            break;
        }
    }
    if (found < 0) {
        if (a != 0 || b != 0) return false;
        found = 0;
    }
    if (showPath) {
        const Vec2 j1(found, P1.C), j2(found, P2.C);
        add_path_vertical(P1, j1);
        add_path_horizontal(j1, j2);
        add_path_vertical(j2, P2);
    }
    return true;
}

// Evaluation stops at the first success, and a shape records cells only once it has succeeded, so
// a failed attempt leaves no partial line behind.
bool Map::checkU(const Vec2& P1, const Vec2& P2, bool showPath) {
    return checkU_Left(P1, P2, showPath) || checkU_Right(P1, P2, showPath) || checkU_Up(P1, P2, showPath) ||
           checkU_Down(P1, P2, showPath);
}

// Answers only whether a line exists; it does not compare the kinds of the two tiles. A missing
// position gives false.
bool Map::checkPaire(const std::optional<Vec2>& POS1, const std::optional<Vec2>& POS2, bool showPath) {
    if (!POS1 || !POS2) return false;
    // The shapes index the grid around both cells; only playable cells are searched.
    if (!isPlayable(*POS1) || !isPlayable(*POS2)) return false;
    return connect(*POS1, *POS2, showPath);
}

// Does no bounds checking, so both cells must already be valid grid positions. Aligned cells skip
// L and Z, which need a difference in both row and column, and go straight from the direct line to
// a U around the obstacle.
bool Map::connect(const Vec2& P1, const Vec2& P2, bool showPath) {
    bool ok;
    if (P1.C == P2.C)
        ok = check_vertical(P1, P2, showPath);
    else if (P1.R == P2.R)
        ok = check_horizontal(P1, P2, showPath);
    else
        ok = checkL(P1, P2, showPath) || checkZ(P1, P2, showPath);
    if (ok) return true;
    return checkU(P1, P2, showPath);
}
