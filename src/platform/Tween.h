#pragma once
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace platform {

class GameObject;
struct FrameDemand;

enum class Ease { Linear, InOutSine, OutQuart, OutQuad };
float applyEase(Ease ease, float t);

// A running tween. The reference stays valid until the tween completes or is killed; use it at
// once to configure (setEase, onComplete, setDelay), then drop it.
class Tween {
public:
    Tween& setEase(Ease e) { ease_ = e; return *this; }
    Tween& setDelay(float seconds) { delay_ = seconds; return *this; }
    Tween& onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    Tween& setIgnoreTimeScale(bool realTime) { realTime_ = realTime; return *this; }
    // A slow decorative movement: a windowed game steps it at the ambient frame rate.
    Tween& setAmbient(bool ambient = true) { ambient_ = ambient; return *this; }
    int id() const { return id_; }

private:
    friend class Tweens;
    int id_ = 0;
    GameObject* target_ = nullptr;
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool realTime_ = false;
    bool ambient_ = false;
    bool killed_ = false;
    std::function<void(float)> apply_;  // eased progress 0..1
    std::function<void()> capture_;     // reads the start value when the tween begins
    std::function<void()> onComplete_;
    bool begun_ = false;
};

// The tween facility. Default easing is out-quad. Moves act on local position.
class Tweens {
public:
    static Tween& move(GameObject* obj, Vector3 target, float duration);
    static Tween& moveWorld(GameObject* obj, Vector3 target, float duration);
    static Tween& scale(GameObject* obj, Vector3 target, float duration);
    static Tween& rotate(GameObject* obj, float targetDegrees, float duration);
    // Runs a value from `from` to `to`, calling setter each frame. With an owner, killing or
    // destroying the owner stops it.
    static Tween& value(float from, float to, float duration, std::function<void(float)> setter,
                        GameObject* owner = nullptr);
    // Moves along the points in order (local position), at constant speed over the whole path.
    static Tween& path(GameObject* obj, std::vector<Vector3> points, float duration);
    // Stops every tween of the object; with complete, jumps them to their end and runs their actions.
    static void kill(GameObject* obj, bool complete = false);
    static void killAll();
    static size_t activeCount();
    static bool isTweening(GameObject* obj);

    // Engine side.
    static void update(float dt, float realDt);
    static void forgetObject(GameObject* obj);  // called when an object is destroyed
    // What the live tweens need of the next frames: a running tween needs frames (at the ambient
    // rate when it is ambient), a delayed one falls due when its delay is over.
    static void addDemand(FrameDemand& demand);

private:
    static Tween& add(GameObject* target, float duration, std::function<void()> capture,
                      std::function<void(float)> apply);
    static void finish(Tween& t);  // jumps to the end and runs the completion action once
    static void sweep();           // drops finished tweens unless an update is running
};

}  // namespace platform
