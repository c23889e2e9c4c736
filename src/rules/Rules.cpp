/*
 * Slides pieces along rows and columns after cells change. applyRules() takes each changed cell
 * through the rules in turn; applyRule() clamps the rectangle, gets the two ends of the segment
 * around the cell from the bound functions and hands it to pack(), which rewrites the codes in
 * place. Each packing reads the board the one before it left, so the order of cells and rules
 * affects the result.
 */
#include "rules/Rules.h"

#include <algorithm>

namespace rules {
namespace {

// Packs `count` cells from (r0, c0) in steps of (dr, dc) toward the first cell.
Packing pack(Board& board, int32_t r0, int32_t c0, int32_t dr, int32_t dc, int32_t count) {
    Packing out;
    if (count <= 0) return out;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < count; ++i) {
        const Cell p{r0 + dr * i, c0 + dc * i};
        if (!board.codes.inside(p.r, p.c)) continue;
        out.cells.push_back(p);
        const int32_t code = board.code(p);
        // A stone or an iced tile is not collected, yet its cell is still written below, so the
        // blockers have to keep such cells out of the segment.
        if (code != kEmpty && code != kStone && !board.iced(p)) {
            out.from.push_back(p);
            codes.push_back(code);
        }
    }
    // Codes 5, empty, 7 become 5, 7, empty; the last piece changed cells, so moved is set. A
    // segment already packed gets the same codes back and leaves it false.
    for (size_t i = 0; i < out.cells.size(); ++i) {
        const Cell& p = out.cells[i];
        const int32_t code = i < codes.size() ? codes[i] : kEmpty;
        if (i < codes.size() && !(out.from[i] == p)) out.moved = true;
        board.codes[p.r][p.c] = code;
    }
    return out;
}

void applyRule(Board& board, const Cell& p, const Rule& rule, const std::vector<Cell>& blockers,
               std::vector<Packing>& out) {
    // Tested with the corners as given: a rectangle wholly outside the grid would be clamped onto
    // an edge and catch cells there.
    if (!inRectangle(p, rule.a, rule.b)) return;
    // A rectangle may reach into the ring but never past the grid.
    if (!board.codes.inside(p.r, p.c)) return;
    const Cell a{std::clamp(rule.a.r, 0, board.rows() - 1), std::clamp(rule.a.c, 0, board.cols() - 1)};
    const Cell b{std::clamp(rule.b.r, 0, board.rows() - 1), std::clamp(rule.b.c, 0, board.cols() - 1)};
    switch (rule.direction) {
        case kLeft: {
            const int32_t left = boundLeft(blockers, p, a, b), right = boundRight(blockers, p, a, b);
            out.push_back(pack(board, p.r, left, 0, 1, right - left + 1));
            break;
        }
        case kRight: {
            const int32_t left = boundLeft(blockers, p, a, b), right = boundRight(blockers, p, a, b);
            out.push_back(pack(board, p.r, right, 0, -1, right - left + 1));
            break;
        }
        case kUp: {
            // Rows grow upward, so packing up starts at the larger row and steps by -1.
            const int32_t bottom = boundBottom(blockers, p, a, b), top = boundTop(blockers, p, a, b);
            out.push_back(pack(board, top, p.c, -1, 0, top - bottom + 1));
            break;
        }
        case kDown: {
            const int32_t bottom = boundBottom(blockers, p, a, b), top = boundTop(blockers, p, a, b);
            out.push_back(pack(board, bottom, p.c, 1, 0, top - bottom + 1));
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool inRectangle(const Cell& p, const Cell& a, const Cell& b) {
    return std::min(a.c, b.c) <= p.c && p.c <= std::max(a.c, b.c) && std::min(a.r, b.r) <= p.r &&
           p.r <= std::max(a.r, b.r);
}

int32_t boundLeft(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b) {
    // Starts one column outside the rectangle, so a blocker beyond the edge has no effect. With p
    // in column 5, the edge at 2 and blockers in columns 3 and 7 of its row, bound goes from 1 to
    // 3 and the result is 4.
    int32_t bound = std::min(a.c, b.c) - 1;
    for (const Cell& v : blockers)
        if (v.r == p.r && bound < v.c && v.c < p.c) bound = v.c;
    return bound + 1;
}
int32_t boundRight(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b) {
    int32_t bound = std::max(a.c, b.c) + 1;
    for (const Cell& v : blockers)
        if (v.r == p.r && p.c < v.c && v.c < bound) bound = v.c;
    return bound - 1;
}
int32_t boundTop(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b) {
    int32_t bound = std::max(a.r, b.r) + 1;
    for (const Cell& v : blockers)
        if (v.c == p.c && p.r < v.r && v.r < bound) bound = v.r;
    return bound - 1;
}
int32_t boundBottom(const std::vector<Cell>& blockers, const Cell& p, const Cell& a, const Cell& b) {
    int32_t bound = std::min(a.r, b.r) - 1;
    for (const Cell& v : blockers)
        if (v.c == p.c && bound < v.r && v.r < p.r) bound = v.r;
    return bound + 1;
}

std::vector<Packing> applyRules(Board& board, const std::vector<Cell>& changed, const std::vector<Rule>& rules,
                                const std::vector<Cell>& blockers) {
    std::vector<Packing> out;
    if (board.empty()) return out;
    // A segment in which nothing slid still adds its packing, with moved false.
    for (const Cell& p : changed)
        for (const Rule& rule : rules) applyRule(board, p, rule, blockers, out);
    return out;
}

}  // namespace rules
