#pragma once

#include <cstdint>
#include <string>

#include "platform/Math.h"

// A board cell: row R (0 is the bottom row) and column C (0 is the left column). A small value
// record with no equality of its own; code compares R and C, and sets of cells use key().
struct Vec2 {
    int32_t R = 0;
    int32_t C = 0;

    Vec2() = default;
    Vec2(int32_t row, int32_t col) : R(row), C(col) {}
    // From a 2D float vector: R from y, C from x, each truncated toward zero (saturating at the
    // 32-bit range; not-a-number gives 0).
    explicit Vec2(platform::Vector2 v);
    Vec2(const Vec2&) = default;
    Vec2& operator=(const Vec2&) = default;

    // "(" + R + "," + C + ")", for debug lines.
    std::string Print() const;
    // The text key row + "_" + col, e.g. "3_12".
    std::string key() const { return keyOf(R, C); }
    static std::string keyOf(int32_t row, int32_t col);
    bool sameCell(const Vec2& o) const { return R == o.R && C == o.C; }
};
