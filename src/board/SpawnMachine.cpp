/*
 * Counts game time up to a randomly drawn interval, then spawns a copy and draws the next
 * interval. Each copy gets a `Body`, which moves it every frame, and a `PathItem`, which is told
 * how long it lives. Copies become siblings of the spawner, so its local position can be used for
 * them directly.
 */
#include "board/SpawnMachine.h"

#include "board/PathItem.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"

float SpawnMachine::drawInterval() const {
    return time_min + (time_max - time_min) * platform::Random::value();
}

void SpawnMachine::update() {
    // Drawn at the first update, so limits set before then count.
    if (last_time < 0) last_time = drawInterval();
    curTime += platform::Time::deltaTime();
    if (curTime > last_time) {
        curTime = 0;
        last_time = drawInterval();
        spawn();
    }
    // The next spawn is a scheduled change (game time runs with real time while the loop rests).
    platform::FrameLoop::requestFrameAt(platform::Time::realtimeSinceStartup() + (last_time - curTime));
}

platform::GameObject* SpawnMachine::spawn() {
    if (element.empty() || !platform::Resources::hasTemplate(element)) return nullptr;
    platform::GameObject* copy = platform::Resources::instantiate(element, gameObject()->parent());
    copy->setActive(true);
    copy->transform.localPosition = transform().localPosition;
    copy->transform.localScale = {1, 1, 1};
    auto* body = copy->getComponent<Body>();
    if (!body) body = copy->addComponent<Body>();
    const float r1 = platform::Random::value();
    const float r2 = platform::Random::value();
    const float y = force_min + (force_max - force_min) * r1;
    // Sideways force spans -force_min to +force_min: with 10000, a draw of 0.75 gives 5000.
    const float x = 2.0f * force_min * r2 - force_min;
    body->addForce({x, y});
    auto* life = copy->getComponent<PathItem>();
    if (!life) life = copy->addComponent<PathItem>();
    life->live(lifeTime);
    return copy;
}

void SpawnMachine::Body::addForce(platform::Vector2 force) {
    // Force times one fixed tick is the change in speed: with a tick of 0.02 s, 10000 adds 200
    // units per second.
    velocity = velocity + force * platform::Time::fixedDeltaTime();
}

void SpawnMachine::Body::update() {
    const float dt = platform::Time::deltaTime();
    velocity.y += gravity * dt;
    auto& p = transform().localPosition;
    p.x += velocity.x * dt;
    p.y += velocity.y * dt;
    platform::FrameLoop::requestFrame();  // a flying particle
}
