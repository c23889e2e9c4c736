#include "platform/FrameLoop.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace platform {
namespace {
std::function<void()>& afterUpdateHook() {
    static std::function<void()> hook;
    return hook;
}

void collect(const std::vector<std::unique_ptr<GameObject>>& objects, std::vector<Component*>& out) {
    for (auto& o : objects) {
        if (!o->activeSelf()) continue;
        for (auto& c : o->components())
            if (c->enabled()) out.push_back(c.get());
        collect(o->children(), out);
    }
}

// Components of the active scene, then of the kept objects, in tree order.
std::vector<Component*> liveComponents() {
    std::vector<Component*> out;
    collect(SceneManager::activeScene().roots(), out);
    collect(SceneManager::keptObjects().roots(), out);
    return out;
}
}  // namespace

void FrameLoop::runFrame(float dt) {
    Time::beginFrame(dt);
    const float delta = Time::deltaTime();

    // Components are only destroyed at the end of the frame, so these pointers stay valid until then.
    const std::vector<Component*> comps = liveComponents();
    for (Component* c : comps) {
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    for (Component* c : comps)
        if (c->started_ && c->isActiveAndEnabled()) c->update();

    for (Component* c : liveComponents())
        if (c->isActiveAndEnabled()) c->resumeDueCoroutines(delta);

    for (Component* c : comps)
        if (c->started_ && c->isActiveAndEnabled()) c->lateUpdate();

    Tweens::update(delta, Time::realDeltaTime());
    SceneManager::processPending();
    GameObject::destroyPending();
    Input::beginFrame();
    if (auto& hook = afterUpdateHook()) hook();
}

void FrameLoop::setAfterUpdate(std::function<void()> hook) {
    afterUpdateHook() = std::move(hook);
}

void FrameLoop::resetWorld() {
    SceneManager::shutdown();
    Tweens::killAll();
    Input::resetForTests();
    Time::setRealTimeFollowsFrames(true);
    Time::resetForTests();
}

}  // namespace platform
