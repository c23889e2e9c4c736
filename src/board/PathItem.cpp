/*
 * Runs the countdown armed by live(); isLive is cleared before the destroy call, so that is made
 * once.
 */
#include "board/PathItem.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void PathItem::live(float time) {
    timeToLive = time;
    isLive = true;
}

void PathItem::update() {
    if (!isLive) return;
    timeToLive -= platform::Time::deltaTime();
    if (timeToLive <= 0) {
        isLive = false;
        platform::GameObject::destroy(gameObject());
    }
}
