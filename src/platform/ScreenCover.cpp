/*
 * Answers whether an object lies beneath a cover from a shared list of the live ScreenCover
 * components, which the constructor joins and the destructor leaves.
 */
#include "platform/ScreenCover.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"

namespace platform {
namespace {

std::vector<const ScreenCover*>& covers() {
    static std::vector<const ScreenCover*> all;
    return all;
}

bool holds(const GameObject* cover, const GameObject* obj) {
    // The walk starts at the object itself, so a cover holds its own object too.
    for (const GameObject* o = obj; o; o = o->parent())
        if (o == cover) return true;
    return false;
}

}  // namespace

ScreenCover::ScreenCover() {
    covers().push_back(this);
}

ScreenCover::~ScreenCover() {
    auto& all = covers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool ScreenCover::hides(const GameObject* obj) {
    return std::any_of(covers().begin(), covers().end(), [obj](const ScreenCover* c) {
        return c->isActiveAndEnabled() && !holds(c->gameObject(), obj);
    });
}

}  // namespace platform
