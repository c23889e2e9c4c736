/*
 * Animates objects and plain values over time. Each builder packs a start reader and a setter into
 * closures and hands them to add, which queues a Tween; update then takes it through its delay,
 * the capture of its start, the eased steps and finish. Ending a tween only sets killed_, and
 * sweep frees it once no loop over the list is running, so callbacks may start and kill tweens
 * freely. addDemand reads the same list to say which frames the live tweens need.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/Decorations.h"
#include "platform/FrameDemand.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"

namespace platform {
namespace {
struct TweenState {
    // Held by pointer, so a Tween& handed out by add stays valid when the vector grows.
    std::vector<std::unique_ptr<Tween>> tweens;
    int nextId = 1;
    // Depth of the update and kill loops now running. It is a count because a completion action
    // may call kill inside update, and the inner loop's end must not let sweep erase under the
    // outer one.
    int updating = 0;
};

TweenState& state() {
    static TweenState s;
    return s;
}

// Interpolation that lands exactly on the end value when the progress is complete.
float lerpExact(float a, float b, float t) {
    return t >= 1.0f ? b : a + (b - a) * t;
}
Vector3 lerpExact(Vector3 a, Vector3 b, float t) {
    return t >= 1.0f ? b : Vector3::lerp(a, b, t);
}
}  // namespace

void Tweens::sweep() {
    auto& s = state();
    if (s.updating > 0) return;
    std::erase_if(s.tweens, [](const std::unique_ptr<Tween>& t) { return t->killed_; });
}

// Both ends return exact values, whatever the curve would round to. At t = 0.5 Linear and
// InOutSine give 0.5, OutQuad gives 0.75 and OutQuart 0.9375.
float applyEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

Tween& Tweens::add(GameObject* target, float duration, std::function<void()> capture,
                   std::function<void(float)> apply) {
    // From the first tween on, a destroyed object's tweens go with it.
    static const bool forgetting = (GameObject::setDestroyedListener(&Tweens::forgetObject), true);
    (void)forgetting;
    auto& s = state();
    auto t = std::make_unique<Tween>();
    t->id_ = s.nextId++;
    t->target_ = target;
    // A negative duration becomes 0, which update completes on the tween's first step.
    t->duration_ = std::max(0.0f, duration);
    t->capture_ = std::move(capture);
    t->apply_ = std::move(apply);
    Tween& ref = *t;
    // value passes no capture, so it may go without an owner; the object builders pass one and do
    // need their object.
    if (!target && t->capture_) {
        // An object tween without an object: configurable like any other, but it never runs.
        Log::error("Tweens: tween started on no object");
        // It is still queued, so the caller's chained setters have a live tween to write to until
        // a sweep frees it.
        t->killed_ = true;
    }
    s.tweens.push_back(std::move(t));
    return ref;
}

Tween& Tweens::move(GameObject* obj, Vector3 target, float duration) {
    // Shared by both closures: capture fills it when the tween begins, after any delay, and apply
    // reads it on each step.
    auto start = std::make_shared<Vector3>();
    return add(
        obj, duration, [obj, start] { *start = obj->transform.localPosition; },
        [obj, start, target](float e) { obj->transform.localPosition = lerpExact(*start, target, e); });
}

Tween& Tweens::moveWorld(GameObject* obj, Vector3 target, float duration) {
    auto start = std::make_shared<Vector3>();
    // The world position is set again on each step, so the object keeps to its line in the world
    // even if its parent moves meanwhile.
    return add(
        obj, duration, [obj, start] { *start = obj->transform.position(); },
        [obj, start, target](float e) { obj->transform.setPosition(lerpExact(*start, target, e)); });
}

Tween& Tweens::scale(GameObject* obj, Vector3 target, float duration) {
    auto start = std::make_shared<Vector3>();
    return add(
        obj, duration, [obj, start] { *start = obj->transform.localScale; },
        [obj, start, target](float e) { obj->transform.localScale = lerpExact(*start, target, e); });
}

Tween& Tweens::rotate(GameObject* obj, float targetDegrees, float duration) {
    auto start = std::make_shared<float>();
    return add(
        obj, duration, [obj, start] { *start = obj->transform.localRotation; },
        [obj, start, targetDegrees](float e) {
            obj->transform.localRotation = lerpExact(*start, targetDegrees, e);
        });
}

Tween& Tweens::value(float from, float to, float duration, std::function<void(float)> setter,
                     GameObject* owner) {
    return add(owner, duration, nullptr, [from, to, setter = std::move(setter)](float e) {
        if (setter) setter(lerpExact(from, to, e));
    });
}

Tween& Tweens::path(GameObject* obj, std::vector<Vector3> points, float duration) {
    // Cumulative lengths, so the object moves at one speed over the whole path.
    std::vector<float> cumulative(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 d = points[i] - points[i - 1];
        cumulative[i] = cumulative[i - 1] + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    auto start = std::make_shared<Vector3>();
    return add(
        obj, duration, [obj, start] { *start = obj->transform.localPosition; },
        [obj, start, points = std::move(points), cumulative = std::move(cumulative)](float e) {
            Vector3& pos = obj->transform.localPosition;
            if (points.empty()) return;
            // Only a single point is approached from the captured start. With two or more, the
            // object is placed on points[0] and follows the path from there.
            if (points.size() == 1) {
                pos = lerpExact(*start, points[0], e);
                return;
            }
            const float total = cumulative.back();
            if (e >= 1.0f || total <= 0.0f) {
                pos = e >= 1.0f ? points.back() : points.front();
                return;
            }
            // Turns progress into a distance and finds its segment. For points at x = 0, 3 and 4
            // the cumulative lengths are 0, 3, 4; progress 0.875 gives 3.5, which lies in the
            // second segment at local 0.5, so x = 3.5.
            const float at = std::max(0.0f, e) * total;
            size_t i = 1;
            while (i + 1 < points.size() && cumulative[i] < at) ++i;
            const float seg = cumulative[i] - cumulative[i - 1];
            // A repeated point makes a segment of no length, which counts as already passed
            // instead of dividing by zero.
            const float local = seg > 0.0f ? (at - cumulative[i - 1]) / seg : 1.0f;
            pos = Vector3::lerp(points[i - 1], points[i], std::clamp(local, 0.0f, 1.0f));
        });
}

void Tweens::finish(Tween& t) {
    // kill with complete can reach a tween still waiting out its delay, so the capture comes
    // before apply here as it does in update.
    if (!t.begun_) {
        t.begun_ = true;
        if (t.capture_) t.capture_();
    }
    if (t.apply_) t.apply_(1.0f);
    // Set before the action runs: a kill called from inside it then skips this tween and cannot
    // finish it twice.
    t.killed_ = true;
    if (t.onComplete_) {
        auto done = std::move(t.onComplete_);
        t.onComplete_ = nullptr;
        done();
    }
}

void Tweens::kill(GameObject* obj, bool complete) {
    if (!obj) return;
    auto& s = state();
    ++s.updating;
    // Tweens created by completion actions (chained tweens) are not part of this kill.
    const size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // Refers to the tween itself and not to its slot, so it holds when a completion action
        // appends to the vector.
        Tween& t = *s.tweens[i];
        if (t.killed_ || t.target_ != obj) continue;
        if (complete)
            finish(t);
        else
            t.killed_ = true;
    }
    --s.updating;
    sweep();
}

// Runs no completion actions. Called during an update it only marks the tweens; the running loop
// skips them and sweeps at its end.
void Tweens::killAll() {
    auto& s = state();
    for (auto& t : s.tweens) t->killed_ = true;
    sweep();
}

size_t Tweens::activeCount() {
    auto& s = state();
    return static_cast<size_t>(std::count_if(s.tweens.begin(), s.tweens.end(),
                                             [](const std::unique_ptr<Tween>& t) { return !t->killed_; }));
}

bool Tweens::isTweening(GameObject* obj) {
    if (!obj) return false;
    auto& s = state();
    return std::any_of(s.tweens.begin(), s.tweens.end(),
                       [obj](const std::unique_ptr<Tween>& t) { return !t->killed_ && t->target_ == obj; });
}

void Tweens::update(float dt, float realDt) {
    auto& s = state();
    ++s.updating;
    // Tweens started by completion actions begin with the next update.
    const size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *s.tweens[i];
        if (t.killed_) continue;
        if (t.target_ && t.target_->isDestroyed()) {
            t.killed_ = true;  // the object is going away: stop without the completion action
            continue;
        }
        if (t.ambient_ && ScreenCover::hides(t.target_)) continue;  // a decoration beneath a panel waits
        // Only the choice of clock differs for real-time tweens; the delay and the movement both
        // use the chosen step.
        float step = t.realTime_ ? realDt : dt;
        if (t.ambient_) step = Decorations::step(step);
        if (t.delay_ > 0.0f) {
            t.delay_ -= step;
            if (t.delay_ > 0.0f) continue;
            // The time beyond the delay goes to the movement: 0.05 s of delay less a step of 0.08
            // leaves -0.03, so the tween starts 0.03 s in.
            step = -t.delay_;
            t.delay_ = 0.0f;
        }
        // The start is read only now, so whatever moved the object during the delay is taken into
        // account.
        if (!t.begun_) {
            t.begun_ = true;
            if (t.capture_) t.capture_();
        }
        t.elapsed_ += step;
        if (t.duration_ <= 0.0f || t.elapsed_ >= t.duration_) {
            finish(t);
            continue;
        }
        if (t.apply_) t.apply_(applyEase(t.ease_, t.elapsed_ / t.duration_));
    }
    --s.updating;
    sweep();
}

void Tweens::forgetObject(GameObject* obj) {
    if (!obj) return;
    // May run in the middle of an update, when a callback destroys an object. The loops test
    // killed_ before they follow target_, so the mark is enough until the tween is freed.
    for (auto& t : state().tweens)
        if (t->target_ == obj) t->killed_ = true;
    sweep();
}

}  // namespace platform

namespace platform {

void Tweens::addDemand(FrameDemand& demand) {
    const double now = Time::realtimeSinceStartup();
    for (const auto& t : state().tweens) {
        if (t->killed_) continue;
        if (t->ambient_ && ScreenCover::hides(t->target_)) continue;  // a decoration under a panel
        if (t->ambient_ && Decorations::held()) continue;     // held still: no frames
        // Tested before ambient_, so a waiting ambient tween also asks for a moment and not for a
        // run of frames: at real time 12.0 with 0.5 s left, that is 12.5.
        if (t->delay_ > 0.0f)
            demand.at(now + t->delay_);
        else if (t->ambient_)
            demand.ambient();
        else
            demand.full();
    }
}

}  // namespace platform
