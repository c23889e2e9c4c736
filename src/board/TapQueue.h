#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/Vec2.h"

// Taps on the board made while it is busy removing a pair, kept so that a quick player loses
// none: at most kCapacity, each with the tile it hit (its code and its piece), so that a tap is
// applied later only to the tile the player saw in that cell.
class TapQueue {
  public:
    static constexpr std::size_t kCapacity = 2;
    struct Tap {
        Vec2 cell;
        int32_t code = -1;
        const void* piece = nullptr;
    };
    // Keeps a tap unless kCapacity taps are already waiting (a later one is dropped).
    void keep(const Vec2& cell, int32_t code, const void* piece);
    // The waiting taps, oldest first; the queue is empty afterwards.
    std::vector<Tap> takeAll();
    void clear() { taps_.clear(); }
    bool empty() const { return taps_.empty(); }
    std::size_t size() const { return taps_.size(); }

  private:
    std::vector<Tap> taps_;
};
