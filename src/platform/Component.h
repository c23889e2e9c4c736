#pragma once
#include <memory>
#include <vector>

#include "platform/Routine.h"

namespace platform {

class ComponentHost;
class GameObject;
class Transform;

// Behaviour attached to a GameObject. The engine calls awake() when the component is added,
// start() before its first update, update() once per frame while the object is active and the
// component enabled, lateUpdate() after all updates, onDestroy() when it is destroyed.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Timed sequences owned by this component: resumed between frames while it is active and
    // enabled, destroyed with it (a sequence never outlives its component).
    void startCoroutine(Routine routine);
    void stopAllCoroutines();
    size_t runningCoroutines() const { return routines_.size() + inFlight_; }
    // The suspended sequences (the frame loop reads what they wait for).
    const std::vector<Routine>& pendingRoutines() const { return routines_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class FrameLoop;
    // Resumes the sequences whose wait is over (engine side, once per frame).
    void resumeDueCoroutines(float deltaTime);
    GameObject* owner_ = nullptr;
    ComponentHost* host_ = nullptr;  // the owner, as what a component asks of it
    bool enabled_ = true;
    bool started_ = false;
    bool destroyNotified_ = false;
    std::vector<Routine> routines_;
    size_t inFlight_ = 0;         // sequences taken out of routines_ while they are being resumed
    unsigned stopEpoch_ = 0;      // bumped by stopAllCoroutines
};

}  // namespace platform
