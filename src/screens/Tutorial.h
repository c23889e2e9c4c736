#pragma once

#include <cstdint>

#include "platform/Component.h"

// The guided tutorial board.
//
// Minimal version (board mechanics): accepts every tap. The tutorial code replaces this file and
// Tutorial.cpp.
class Tutorial : public platform::Component {
  public:
    bool onClick(int32_t row, int32_t col);
};
