#include "platform/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Decorations.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace platform {
namespace {
std::function<void()>& afterUpdateHook() {
    static std::function<void()> hook;
    return hook;
}

void collect(const ObjectList& objects, std::vector<Component*>& out) {
    for (auto& o : objects) {
        if (!o->activeSelf()) continue;
        for (auto& c : o->components())
            if (c->enabled()) out.push_back(c.get());
        collect(o->children(), out);
    }
}

FrameDemand& currentDemand() {
    static FrameDemand d;
    return d;
}

// Decorations hold once nothing has happened for their time; any input or a scene switch wakes them.
void updateDecorations() {
    Decorations::update(Input::active() || SceneManager::isLoading() || Time::frameCount() <= 1);
}

// A wake for the wall clock's next second comes this much after it, so the second has turned.
constexpr double kWallMargin = 0.002;

// The waits of the suspended timed sequences: a frame wait or a tick wait needs frames at the full
// rate; a wait in seconds falls due at a known time (game time runs with real time while the loop
// rests, see Time::beginFrame).
void addRoutineDemand(const std::vector<Component*>& comps, FrameDemand& d) {
    const double now = Time::realtimeSinceStartup();
    for (Component* c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        for (const Routine& r : c->pendingRoutines()) {
            if (r.done()) continue;
            const auto& p = r.handle().promise();
            switch (p.wait.kind) {
                case WaitRequest::Kind::NextFrame:
                case WaitRequest::Kind::FixedTick:
                    d.full();
                    break;
                case WaitRequest::Kind::Seconds:
                    d.at(now + std::max(0.0, static_cast<double>(p.wait.seconds - p.waited)));
                    break;
                case WaitRequest::Kind::RealSeconds:
                    d.at(p.realStart + p.wait.seconds);
                    break;
            }
        }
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

void FrameLoop::runFrame(float dt, bool afterRest) {
    currentDemand() = FrameDemand{};
    Time::beginFrame(dt, afterRest);
    const float delta = Time::deltaTime();
    updateDecorations();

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
    Resources::endFrame();

    FrameDemand& d = currentDemand();
    if (Input::active() || SceneManager::isLoading()) d.full();
    Tweens::addDemand(d);
    addRoutineDemand(liveComponents(), d);
    Input::beginFrame();
    if (auto& hook = afterUpdateHook()) hook();
}

void FrameLoop::requestFrame() {
    currentDemand().full();
}
void FrameLoop::requestAmbientFrame() {
    if (!Decorations::held()) currentDemand().ambient();
}
void FrameLoop::requestFrameAt(double realTime) {
    currentDemand().at(realTime);
}
void FrameLoop::pictureDrawn(bool changed, bool scheduled) {
    if (changed && !scheduled && currentDemand().rate == FrameDemand::Rate::Rest) requestFrame();
}
bool FrameLoop::wokeAsScheduled(const FrameDemand& asked, double now) {
    return asked.rate == FrameDemand::Rate::Rest && asked.wakeAt <= now;
}
const FrameDemand& FrameLoop::demand() {
    return currentDemand();
}

double FrameLoop::secondsUntilDue(const FrameDemand& d, double lastFrameStart, double now, double wallPhase) {
    double due;
    switch (d.rate) {
        case FrameDemand::Rate::Full:
            due = lastFrameStart + 1.0 / kFullRate;
            break;
        case FrameDemand::Rate::Ambient:
            due = std::min(lastFrameStart + 1.0 / kAmbientRate, d.wakeAt);
            break;
        default: {
            // A change scheduled within the second is the wake: the wall clock's displays turn
            // over in that frame too (as late as they would by the wall clock's wake), so a
            // screen with a running countdown draws once a second rather than twice.
            const double wallSecond = lastFrameStart + (1.0 - std::clamp(wallPhase, 0.0, 1.0)) + kWallMargin;
            due = d.wakeAt <= lastFrameStart + 1.0 + kWallMargin ? d.wakeAt : std::min(d.wakeAt, wallSecond);
            break;
        }
    }
    // A change scheduled within the full-rate step waits for that step (never faster than the full rate).
    due = std::max(due, lastFrameStart + 1.0 / kFullRate);
    return std::max(0.0, due - now);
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
    currentDemand() = FrameDemand{};
    Decorations::reset();
}

}  // namespace platform
