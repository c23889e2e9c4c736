/*
 * One coroutine drives the whole flight: after the delay it fixes both end points, draws the bend
 * and speed, then places the object through positionAt() on each fixed tick. The target's position
 * is read once, so a target that moves later is not followed.
 */
#include "screens/ItemMoveRandomTo.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace {

// A curve segment between two keys with flat tangents: a smooth start and a smooth arrival.
float flatKeys(float a, float b, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return a + (b - a) * u * u * (3.0f - 2.0f * u);
}

}  // namespace

void ItemMoveRandomTo::start() {
    startCoroutine(fly());
}

platform::Vector3 ItemMoveRandomTo::positionAt(float d) const {
    // x arrives at d = 0.4 and the clamp in flatKeys() holds it there while y continues to 0.5.
    const float x = flatKeys(from_.x, to_.x, d / kEndX);
    const float y = d < kMidY ? flatKeys(from_.y, midY_, d / kMidY)
                              : flatKeys(midY_, to_.y, (d - kMidY) / (kEndY - kMidY));
    return {x, y, 0};
}

platform::Routine ItemMoveRandomTo::fly() {
    co_await platform::waitSeconds(timeDelay);
    from_ = transform().position();
    to_ = targetObj && !targetObj->isDestroyed() ? targetObj->transform.position() : from_;
    midY_ = from_.y + platform::Random::range(-2.0f, 0.5f);
    speed_ = platform::Random::range(0.4f, 0.6f);
    startTime_ = platform::Time::time();
    flying_ = true;
    bool arrived = false;
    while (true) {
        co_await platform::nextFixedTick();
        // Removal waits one tick after arrival, so the item first rests at its final position.
        if (arrived) {
            platform::GameObject::destroy(gameObject());
            co_return;
        }
        const float d = static_cast<float>(platform::Time::time() - startTime_) * speed_;
        transform().setPosition(positionAt(d));
        transform().localRotation -= platform::Time::fixedDeltaTime() * 1000.0f;
        if (d >= kEndY) arrived = true;
    }
}
