#include "board/BoardGeometry.h"

#include <cmath>
#include <limits>

namespace {

// Truncates towards zero and saturates at the int32_t range (NaN gives the minimum).
int32_t truncToInt(double v) {
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    v = std::trunc(v);
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

void BoardGeometry::setScreen(float halfHeight, float aspect) {
    MAP_WIDTH = 2 * truncToInt(static_cast<double>(halfHeight) * aspect);
    MAP_HEIGHT = 2 * truncToInt(halfHeight);
}

Vec2 BoardGeometry::cellFromTouch(float px, float py, int32_t screenWidth, int32_t screenHeight) {
    if (screenHeight <= 0 || CELL_WIDTH <= 0 || CELL_HEIGHT <= 0) return Vec2(-1, -1);
    const double hp = screenHeight;
    const double x = (static_cast<double>(px) - screenWidth / 2.0) / hp * kTouchScreenHeight;
    const double y = (static_cast<double>(py) - screenHeight / 2.0) / hp * kTouchScreenHeight;
    // Index 1 is the first tile; the ring lies between half a cell and a ring step past the edge
    // tiles, so rounding to the nearest tile step finds it too (index 0 or n + 1).
    auto index = [](double v, double first, double cell) {
        return truncToInt(std::floor((v - first) / cell + 0.5)) + 1;
    };
    if (TURNED) return Vec2(index(x, MIN_X, CELL_WIDTH), index(-y, -MIN_Y, CELL_HEIGHT));
    return Vec2(index(y, MIN_Y, CELL_HEIGHT), index(x, MIN_X, CELL_WIDTH));
}
