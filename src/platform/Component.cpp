#include "platform/Component.h"

#include "platform/ComponentHost.h"
#include "platform/Time.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return host_->hostTransform();
}

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!host_ || !host_->activeInHierarchy()) return;
    if (e)
        onEnable();
    else
        onDisable();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && host_ && host_->activeInHierarchy();
}

void Component::startCoroutine(Routine routine) {
    if (routine.done()) return;
    const unsigned epoch = stopEpoch_;
    ++inFlight_;
    routine.handle().resume();
    --inFlight_;
    // A sequence that stopped all sequences of its component while starting stops itself too.
    if (routine.done() || epoch != stopEpoch_) return;
    routines_.push_back(std::move(routine));
}

void Component::stopAllCoroutines() {
    ++stopEpoch_;
    // The sequences held here are all suspended; one that is running right now (it called this) is
    // held by resumeDueCoroutines or startCoroutine and is destroyed there once it suspends.
    std::vector<Routine> doomed;
    doomed.swap(routines_);
}

void Component::resumeDueCoroutines(float deltaTime) {
    if (routines_.empty()) return;
    const unsigned epoch = stopEpoch_;
    std::vector<Routine> current;
    current.swap(routines_);
    inFlight_ += current.size();
    std::vector<Routine> kept;
    for (auto& r : current) {
        if (epoch != stopEpoch_ || !isActiveAndEnabled()) {
            if (epoch == stopEpoch_) kept.push_back(std::move(r));
            continue;
        }
        if (r.done()) continue;
        if (routineWaitDue(r.handle().promise(), deltaTime)) r.handle().resume();
        if (!r.done() && epoch == stopEpoch_) kept.push_back(std::move(r));
    }
    inFlight_ -= current.size();
    if (epoch != stopEpoch_) return;  // everything taken out here is dropped with `current`
    // Sequences started while resuming were appended to routines_; keep the older ones first.
    for (auto& r : routines_) kept.push_back(std::move(r));
    routines_ = std::move(kept);
}

}  // namespace platform
