/*
 * Counts an object once, however often its enable or disable callbacks repeat.
 */
#include "board/PlayClockHold.h"

void PlayClockHold::take() {
    if (holding_) return;
    holding_ = true;
    ++holds_;
}

void PlayClockHold::release() {
    if (!holding_) return;
    holding_ = false;
    --holds_;
}
