#pragma once

#include <cstdint>

#include "level/Vec2.h"

// One movement rule of a level: a direction (Const::DIRECTION_LEFT .. DIRECTION_DOWN) and two
// opposite corners, in either order, of an inclusive rectangle of cells.
class ConstraintData {
  public:
    ConstraintData() = default;
    ConstraintData(int32_t direction, const Vec2& cell1, const Vec2& cell2)
        : direction(direction), cell1(cell1), cell2(cell2) {}

    int32_t direction = 0;
    Vec2 cell1;
    Vec2 cell2;
};
