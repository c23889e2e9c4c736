/*
 * Plays keyframed clips on an object's transform and alpha while moving between named states.
 * Setup code registers states and transitions; setTrigger and setBool only record a request, which
 * update acts on in a later frame, while play switches at once. Each update picks transitions
 * first, then advances t_, and apply writes the pose from a base value and the sampled keys. A
 * channel's base is read when a state takes the channel up and written back when a state drops it,
 * so poses never build on each other.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Decorations.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScreenCover.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace platform {
namespace {
// Linear interpolation between keys; before the first key its value, after the last its value.
float sample(const std::vector<AnimKey>& keys, float t) {
    // Lets a clip move x alone: apply samples both offsets once either has keys, and the empty one
    // adds 0.
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    // Keys must be in rising time order, since the first key at or after t closes the segment.
    // With keys (0, 1) and (0.5, 2), t = 0.25 gives 1 + 1 * 0.25 / 0.5 = 1.5.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const AnimKey& a = keys[i - 1];
            const AnimKey& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

// Null means the component has no colour to fade, and callers skip it.
Color* colorOf(Component* c) {
    if (auto* r = dynamic_cast<SpriteRenderer*>(c)) return &r->color;
    if (auto* i = dynamic_cast<UIImage*>(c)) return &i->color;
    if (auto* t = dynamic_cast<UIText*>(c)) return &t->color;
    return nullptr;
}
}  // namespace

void Animator::addState(const std::string& name, AnimClip clip, const std::string& nextWhenDone) {
    states_[name] = State{std::move(clip), nextWhenDone};
    // The first state added becomes the default until setDefaultState names another.
    if (default_.empty()) default_ = name;
}

void Animator::addTriggerTransition(const std::string& from, const std::string& trigger,
                                    const std::string& to) {
    Transition t;
    t.from = from;
    t.trigger = trigger;
    t.to = to;
    // Transitions are searched in the order they were added, so the earlier of two matching ones
    // wins.
    transitions_.push_back(t);
}

void Animator::addBoolTransition(const std::string& from, const std::string& param, bool value,
                                 const std::string& to) {
    Transition t;
    t.from = from;
    t.param = param;
    t.value = value;
    t.to = to;
    t.isBool = true;
    transitions_.push_back(t);
}

void Animator::setDefaultState(const std::string& name) {
    default_ = name;
}

void Animator::setTrigger(const std::string& name) {
    // A trigger is queued once however often it is set before being taken, so it fires one
    // transition.
    if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end())
        pendingTriggers_.push_back(name);
    FrameLoop::requestFrame();  // the next update takes it
}

void Animator::resetTrigger(const std::string& name) {
    std::erase(pendingTriggers_, name);
}

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
    FrameLoop::requestFrame();
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(const std::string& state) {
    // May run before start, which then finds current_ set and does not enter the default state.
    if (!haveBase_) captureBase();
    enter(state);
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 0;
    const AnimClip& clip = it->second.clip;
    if (clip.duration <= 0) return 1;
    const float n = t_ / clip.duration;
    // A looping clip counts its rounds: 1.25 s into a 0.5 s loop gives 2.5, while a one-shot clip
    // stops at 1.
    return clip.loop ? n : std::min(n, 1.0f);
}

void Animator::start() {
    if (!haveBase_) captureBase();
    if (current_.empty() && !default_.empty()) enter(default_);
}

void Animator::update() {
    if (current_.empty()) return;
    // A decoration beneath a panel holds its pose: frames drawn for the panel show it unchanged.
    if (ambient && ScreenCover::hides(gameObject())) return;
    // Triggers wait until a transition from the current state takes them.
    for (size_t i = 0; i < pendingTriggers_.size(); ++i) {
        const std::string trigger = pendingTriggers_[i];
        auto it = std::find_if(transitions_.begin(), transitions_.end(), [&](const Transition& t) {
            return !t.isBool && t.trigger == trigger && (t.from.empty() || t.from == current_);
        });
        // An unmatched trigger stays queued and the next one is tried.
        if (it == transitions_.end()) continue;
        pendingTriggers_.erase(pendingTriggers_.begin() + static_cast<std::ptrdiff_t>(i));
        enter(it->to);
        break;
    }
    // Runs against the state a trigger may just have entered, so one update can make both kinds of
    // move.
    for (const Transition& t : transitions_) {
        // Without the t.to test, an any-state transition whose bool stays set would restart its
        // own target every frame.
        if (!t.isBool || t.to == current_) continue;
        if (!t.from.empty() && t.from != current_) continue;
        if (getBool(t.param) != t.value) continue;
        enter(t.to);
        break;
    }
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    t_ += ambient ? Decorations::step(Time::deltaTime()) : Time::deltaTime();
    const AnimClip& clip = it->second.clip;
    // A next state that was never added leaves the clip on its last pose instead of logging an
    // error each frame. Time past the end is dropped: at 0.52 s of a 0.5 s clip, the next state
    // still starts at 0.
    if (!clip.loop && t_ >= clip.duration && !it->second.next.empty() && states_.count(it->second.next)) {
        t_ = clip.duration;
        apply();  // the last pose of the finished clip, then the next state
        enter(it->second.next);
        FrameLoop::requestFrame();
        return;
    }
    apply();
    // A clip that still moves something needs the next frame.
    const bool moving = !clip.scale.empty() || !clip.alpha.empty() || !clip.offsetX.empty() ||
                        !clip.offsetY.empty() || !clip.rotation.empty();
    // A finished one-shot clip or one without keys asks for no more frames.
    if (moving && (clip.loop || t_ < clip.duration)) {
        if (ambient)
            FrameLoop::requestAmbientFrame();
        else
            FrameLoop::requestFrame();
    }
}

void Animator::buildDefault(Animator& a) {
    // The idle clip has no keys, so it never touches the object.
    AnimClip idle;
    idle.duration = 1.0f;
    idle.loop = true;
    a.addState("idle", idle);
    a.setDefaultState("idle");
}

void Animator::enter(const std::string& name) {
    // An unknown name leaves the current state and its time as they were.
    if (!states_.count(name)) {
        Log::error("Animator: no state " + name + (gameObject() ? " on " + gameObject()->name : ""));
        return;
    }
    current_ = name;
    t_ = 0;
    // Shows the first pose without waiting for update, and before the callback, so a listener
    // finds the new state in place.
    apply();
    if (onStateEntered) onStateEntered(name);
}

void Animator::captureBase() {
    haveBase_ = true;
    if (!gameObject()) return;
    const Transform& tr = transform();
    baseScale_ = tr.localScale;
    basePos_ = tr.localPosition;
    baseRot_ = tr.localRotation;
    captureAlpha();
}

void Animator::captureAlpha() {
    baseAlpha_.clear();
    if (!gameObject()) return;
    for (auto& c : gameObject()->components())
        if (Color* col = colorOf(c.get())) baseAlpha_.push_back({c.get(), col->a});
}

void Animator::restoreAlpha() {
    for (auto& b : baseAlpha_)
        if (Color* col = colorOf(b.target)) col->a = b.alpha;
}

void Animator::apply() {
    if (!gameObject()) return;
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimClip& clip = it->second.clip;
    float at = std::max(0.0f, t_);
    // At 2.25 s a 1 s loop samples 0.25. A zero duration skips this, as fmod by zero gives
    // not-a-number.
    if (clip.duration > 0) at = clip.loop ? std::fmod(at, clip.duration) : std::min(at, clip.duration);
    Transform& tr = transform();

    const bool scaleNow = !clip.scale.empty();
    // Read only when the channel is taken up. Reading it every frame would compound the scale: a
    // key of 1.1 would give 1.1, then 1.21.
    if (scaleNow && !scaleOn_) baseScale_ = tr.localScale;
    if (scaleNow) {
        const float k = sample(clip.scale, at);
        tr.localScale = {baseScale_.x * k, baseScale_.y * k, baseScale_.z};
    } else if (scaleOn_) {
        // Written once, as scaleOn_ then goes false and other code may set the scale freely.
        tr.localScale = baseScale_;
    }
    scaleOn_ = scaleNow;

    // Both axes form one channel, so a clip with only x keys also holds y at its base.
    const bool offsetNow = !clip.offsetX.empty() || !clip.offsetY.empty();
    if (offsetNow && !offsetOn_) basePos_ = tr.localPosition;
    if (offsetNow) {
        tr.localPosition = {basePos_.x + sample(clip.offsetX, at), basePos_.y + sample(clip.offsetY, at),
                            basePos_.z};
    } else if (offsetOn_) {
        tr.localPosition = basePos_;
    }
    offsetOn_ = offsetNow;

    const bool rotationNow = !clip.rotation.empty();
    if (rotationNow && !rotationOn_) baseRot_ = tr.localRotation;
    if (rotationNow) {
        tr.localRotation = baseRot_ + sample(clip.rotation, at);
    } else if (rotationOn_) {
        tr.localRotation = baseRot_;
    }
    rotationOn_ = rotationNow;

    const bool alphaNow = !clip.alpha.empty();
    if (alphaNow && !alphaOn_) captureAlpha();
    if (alphaNow) {
        // The clamp keeps the product within the base alpha, so it fits the byte: a base of 200 at
        // 0.5 gives 100.
        const float k = std::clamp(sample(clip.alpha, at), 0.0f, 1.0f);
        for (auto& b : baseAlpha_)
            if (Color* col = colorOf(b.target)) col->a = static_cast<uint8_t>(std::lround(b.alpha * k));
    } else if (alphaOn_) {
        restoreAlpha();
    }
    alphaOn_ = alphaNow;
}

}  // namespace platform
