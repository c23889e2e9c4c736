#pragma once

#include <cstdint>

// A guide over the board (the tutorial) that decides which taps the board takes.
class TapGuide {
  public:
    virtual ~TapGuide() = default;
    // Whether the board takes a tap on cell (row, col) now.
    virtual bool onClick(int32_t row, int32_t col) = 0;
};
