#pragma once

// An independent answer to "can these two cells be joined by a line of at most three straight
// segments through empty cells?": a 0-1 breadth-first search over (cell, direction, turns) on
// the whole grid, ring included. Going on straight costs nothing, a quarter turn costs one turn,
// at most two turns. Written for speed as a fair rival: flat arrays sized once, a generation
// stamp instead of clearing, a fixed ring-buffer deque, and an early exit at the target.

#include <cstdint>
#include <vector>

#include "rules/BoardGrid.h"
#include "level/Vec2.h"

class ConnectionOracle {
  public:
    bool connected(const BoardGrid<int32_t>& map, const Vec2& a, const Vec2& b) {
        const int32_t rows = map.rows(), cols = map.cols();
        const size_t n = static_cast<size_t>(rows) * static_cast<size_t>(cols) * 4;
        if (stamp_.size() != n) {
            stamp_.assign(n, 0);
            turns_.assign(n, 0);
            queue_.assign(6 * n + 8, 0);  // each state is queued at most three times
            gen_ = 0;
        }
        if (++gen_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            gen_ = 1;
        }
        const int32_t target = b.R * cols + b.C;
        const int32_t dr[4] = {0, 0, 1, -1};  // right, left, up, down
        const int32_t dc[4] = {1, -1, 0, 0};
        size_t head = 3 * n + 4, tail = head;  // deque in [head, tail)
        auto visit = [&](int32_t cell, int32_t dir, uint8_t t, bool front) {
            const size_t s = static_cast<size_t>(cell) * 4 + static_cast<size_t>(dir);
            if (stamp_[s] == gen_ && turns_[s] <= t) return;
            stamp_[s] = gen_;
            turns_[s] = t;
            const int32_t packed = (cell << 4) | (dir << 2) | t;
            if (front)
                queue_[--head] = packed;
            else
                queue_[tail++] = packed;
        };
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t r = a.R + dr[d], c = a.C + dc[d];
            if (r < 0 || c < 0 || r >= rows || c >= cols) continue;
            const int32_t cell = r * cols + c;
            if (cell == target) return true;
            if (map[r][c] == -1) visit(cell, d, 0, false);
        }
        while (head < tail) {
            const int32_t packed = queue_[head++];
            const int32_t cell = packed >> 4, dir = (packed >> 2) & 3, t = packed & 3;
            if (stamp_[static_cast<size_t>(cell) * 4 + static_cast<size_t>(dir)] == gen_ &&
                turns_[static_cast<size_t>(cell) * 4 + static_cast<size_t>(dir)] < t)
                continue;  // a better entry of this state was queued later
            const int32_t r0 = cell / cols, c0 = cell % cols;
            for (int32_t d = 0; d < 4; ++d) {
                if ((d ^ 1) == dir) continue;  // no reversal
                const int32_t nt = t + (d == dir ? 0 : 1);
                if (nt > 2) continue;
                const int32_t r = r0 + dr[d], c = c0 + dc[d];
                if (r < 0 || c < 0 || r >= rows || c >= cols) continue;
                const int32_t next = r * cols + c;
                if (next == target) return true;
                if (map[r][c] != -1) continue;
                visit(next, d, static_cast<uint8_t>(nt), d == dir);
            }
        }
        return false;
    }

  private:
    std::vector<uint32_t> stamp_;
    std::vector<uint8_t> turns_;
    std::vector<int32_t> queue_;
    uint32_t gen_ = 0;
};
