/*
 * Plays a timed sequence over the star bar. play() clears an earlier run and starts the run()
 * coroutine, which raises shown_ star by star through land(), then calls burst() and finally
 * removes the pieces. apply() paints the stars from shown_ and runs again in lateUpdate() while
 * playing_ is set, so it overrides what was set earlier in the frame. epoch_ ties a coroutine to
 * its play() call.
 */
#include "screens/StarCelebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "session/SoundSystem.h"

using namespace platform;

namespace {
// A fixed scatter (the game's random draws stay untouched, so seeded runs deal the same boards).
float scatter(int i, int salt) {
    // Keeps the fractional part, so the result lies between 0 and 1 for a negative x too: -2.25
    // gives 0.75.
    const float x = std::sin(static_cast<float>(i * 12.9898 + salt * 78.233)) * 43758.5453f;
    return x - std::floor(x);
}
const char* const kConfetti[] = {"confetti_blue",   "confetti_green",  "confetti_orange",
                                 "confetti_purple", "confetti_red",    "confetti_yellow"};
}

void StarCelebration::play(int32_t stars) {
    stop();
    earned_ = std::clamp(stars, 0, 3);
    shown_ = 0;
    playing_ = true;
    apply();
    // A coroutine still waiting from an earlier call holds an older number and leaves at its next
    // check. With 3 stars they land at 0.35, 0.70 and 1.05 s, the burst comes at 1.35 s and the
    // end at 2.25 s.
    startCoroutine(run(++epoch_));
}

void StarCelebration::stop() {
    ++epoch_;
    playing_ = false;
    for (GameObject* p : pieces_) GameObject::destroy(p);
    pieces_.clear();
}

void StarCelebration::onDisable() {
    stop();
}

size_t StarCelebration::burstPieces() const {
    return pieces_.size();
}

Routine StarCelebration::run(unsigned epoch) {
    co_await waitSeconds(kFirstDelay);
    for (int32_t k = 1; k <= earned_; ++k) {
        if (epoch != epoch_) co_return;
        land(k);
        if (k < earned_) co_await waitSeconds(kStarGap);
    }
    if (epoch != epoch_) co_return;
    co_await waitSeconds(kFlight);
    if (epoch != epoch_) co_return;
    burst();
    co_await waitSeconds(kBurstLife);
    if (epoch != epoch_) co_return;
    for (GameObject* p : pieces_) GameObject::destroy(p);
    pieces_.clear();
    playing_ = false;
}

void StarCelebration::land(int32_t k) {
    shown_ = k;
    apply();
    if (GameObject* star = gameObject()->findChild("Star" + std::to_string(k))) {
        // From large and high above down onto its place.
        const Vector3 scale = star->transform.localScale;
        star->transform.localScale = scale * 2.4f;
        Tweens::scale(star, scale, kFlight).setEase(Ease::OutQuad);
    }
    if (SoundSystem::ins) SoundSystem::ins->play_sound_star(k - 1);
}

void StarCelebration::burst() {
    // With no star earned the burst still needs an origin, so it uses Star1.
    GameObject* star = gameObject()->findChild("Star" + std::to_string(std::max<int32_t>(earned_, 1)));
    const Vector2 from = star ? ui::rect(star)->anchoredPosition : Vector2{0, 0};
    for (int i = 0; i < kBurstPieces; ++i) {
        const bool spark = i % 4 == 0;
        GameObject* p = ui::image(gameObject(), "Confetti",
                                  spark ? "spark" : kConfetti[static_cast<size_t>(i) % std::size(kConfetti)]);
        auto* img = p->getComponent<UIImage>();
        img->raycastTarget = false;
        RectTransform* rt = ui::rect(p);
        const float size = spark ? 30.0f : 16.0f + 8.0f * scatter(i, 1);
        rt->setAnchor({0.5f, 0.5f}, from, {size, size});
        // Each piece owns a slot of 1/28 turn and is shifted by at most 0.6 of it, so the ring
        // stays even without looking regular.
        const float angle = 6.2831853f * (static_cast<float>(i) + scatter(i, 2) * 0.6f) / kBurstPieces;
        const float reach = 140.0f + 120.0f * scatter(i, 3);
        const Vector2 to{from.x + std::cos(angle) * reach, from.y + std::sin(angle) * reach - 40.0f};
        // The tween belongs to the piece and ends with it.
        Tweens::value(
            0.0f, 1.0f, kBurstLife,
            [rt, img, from, to](float t) {
                // t * t makes the extra fall and the fading start slowly: at t = 0.5 the piece has
                // dropped 15 units more and its alpha is 191.
                rt->anchoredPosition = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t - 60.0f * t * t};
                img->color.a = static_cast<uint8_t>(255.0f * (1.0f - t * t));
            },
            p)
            .setEase(Ease::OutQuad);
        pieces_.push_back(p);
    }
}

void StarCelebration::apply() {
    // Once the run has ended or been stopped, the stars are left to whatever else sets them.
    if (!playing_) return;
    for (int32_t k = 1; k <= 3; ++k) {
        GameObject* star = gameObject()->findChild("Star" + std::to_string(k));
        if (!star) continue;
        auto* img = star->getComponent<UIImage>();
        if (!img) continue;
        const bool lit = k <= shown_;
        if (SpritePtr s = Resources::sprite(lit ? "star_big_on" : "star_big_off")) img->sprite = s;
        img->color = lit ? Color::white() : Color{255, 255, 255, 150};
    }
}

void StarCelebration::lateUpdate() {
    apply();
}
