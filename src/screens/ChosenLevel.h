#pragma once

#include <cstdint>

// The level last tapped in the level list: its button sets it, the level popup names and starts it.
class ChosenLevel {
  public:
    static inline int32_t number = 1;
};
