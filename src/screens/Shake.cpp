/*
 * Shakes an object sideways for a moment and puts it back where it stood. play finds or adds the
 * component and begin starts its clock; update then shifts the object each frame until time runs
 * out.
 */
#include "screens/Shake.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"

using namespace platform;

Shake* Shake::play(GameObject* obj) {
    if (!obj) return nullptr;
    Shake* s = obj->getComponent<Shake>();
    if (!s) s = obj->addComponent<Shake>();
    s->begin();
    return s;
}

void Shake::refusedTap(UIButton& button) {
    play(button.gameObject());
    if (SoundSystem::ins) SoundSystem::ins->play_sound_cant_move();
}

void Shake::install() {
    UIButton::refusedTapAnswer = [](UIButton& b) { refusedTap(b); };
}

void Shake::begin() {
    // The rest position is read only while still; reading it mid-shake would make the object drift
    // with repeated taps.
    if (time_ < 0) {
        if (auto* rt = gameObject()->getComponent<RectTransform>())
            rest_ = rt->anchoredPosition;
        else
            rest_ = {transform().localPosition.x, transform().localPosition.y};
    }
    time_ = 0;
}

void Shake::apply(float offset) {
    if (auto* rt = gameObject()->getComponent<RectTransform>()) {
        rt->anchoredPosition = {rest_.x + offset, rest_.y};
    } else {
        Vector3 p = transform().localPosition;
        transform().localPosition = {rest_.x + offset, rest_.y, p.z};
    }
}

void Shake::update() {
    if (time_ < 0) return;
    time_ += Time::deltaTime();
    if (time_ >= kDuration) {
        apply(0);
        time_ = -1;
        return;
    }
    const float t = time_ / kDuration;
    // A sine that fades out: the first peak, at t = 1/16, is 9 * 15/16, about 8.4 units.
    apply(kAmplitude * (1 - t) * std::sin(t * kCycles * 2 * 3.14159265f));
}

void Shake::onDisable() {
    // Disabling in mid-shake would otherwise leave the object off its place.
    if (time_ >= 0) apply(0);
    time_ = -1;
}
