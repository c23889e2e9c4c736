/*
 * Collects taps in arrival order and hands them over together.
 */
#include "board/TapQueue.h"

#include <utility>

void TapQueue::keep(const Vec2& cell, int32_t code, const void* piece) {
    if (taps_.size() >= kCapacity) return;
    taps_.push_back({cell, code, piece});
}

std::vector<TapQueue::Tap> TapQueue::takeAll() {
    std::vector<Tap> out = std::move(taps_);
    // A moved-from vector has unspecified content, so it is emptied explicitly.
    taps_.clear();
    return out;
}
