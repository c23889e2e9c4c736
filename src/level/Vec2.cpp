/*
 * Converts float positions to board cells and cells to text.
 */
#include "level/Vec2.h"

#include <cmath>
#include <limits>

namespace {
// The limits are tested before the cast because casting an out-of-range or not-a-number value to
// int32_t is undefined. The comparison uses double, which holds 2147483647 exactly, while float
// would round it to 2147483648.
int32_t truncSaturate(float v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}
}  // namespace

Vec2::Vec2(platform::Vector2 v) : R(truncSaturate(v.y)), C(truncSaturate(v.x)) {}

std::string Vec2::Print() const {
    return "(" + std::to_string(R) + "," + std::to_string(C) + ")";
}

std::string Vec2::keyOf(int32_t row, int32_t col) {
    return std::to_string(row) + "_" + std::to_string(col);
}
