/*
 * Adds up frame times and deactivates its object at TIME_OUT; done_ prevents a repeat.
 */
#include "screens/TimeoutDisable.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void TimeoutDisable::update() {
    if (done_) return;
    elapsed_ += platform::Time::deltaTime();
    if (elapsed_ >= TIME_OUT) {
        done_ = true;
        gameObject()->setActive(false);
    }
}
