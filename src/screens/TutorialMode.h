#pragma once

#include <cstdint>

// Which tour the tutorial board "Help" gives; whoever loads that board sets it first.
class TutorialMode {
  public:
    // 0: the board tour; 1: the store tour.
    static inline int32_t current = 0;
};
