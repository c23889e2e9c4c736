/*
 * Finds the handler that should get the back key and runs its action. Candidates are gathered from
 * the active scene and the kept objects, ordered by canvas, and asked from the top down until one
 * accepts.
 */
#include "platform/BackKeyHandler.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

namespace platform {
namespace {

struct Candidate {
    BackKeyHandler* handler;
    int canvasOrder;
};

int canvasOrderOf(const GameObject* obj) {
    // The search starts at the object itself and the nearest canvas wins, so a nested canvas
    // decides over the one around it.
    for (const GameObject* o = obj; o; o = o->parent())
        if (const auto* c = o->getComponent<Canvas>()) return c->sortingOrder;
    return std::numeric_limits<int>::min();  // world objects sit under every canvas
}

// Active objects only, parents before children: later entries are drawn on top.
void collect(const ObjectList& objects, std::vector<Candidate>& out) {
    for (const auto& o : objects) {
        // Skipping the object skips its whole subtree.
        if (!o->activeSelf() || o->isDestroyed()) continue;
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<BackKeyHandler*>(c.get()); h && h->enabled())
                out.push_back({h, canvasOrderOf(o.get())});
        collect(o->children(), out);
    }
}

}  // namespace

bool BackKeyHandler::takesBackKey() const {
    if (!isActiveAndEnabled() || !onBack) return false;
    return !isOpen || isOpen();
}

BackKeyHandler* BackKeyHandler::topmost() {
    std::vector<Candidate> all;
    collect(SceneManager::activeScene().roots(), all);
    // Gathered second, so a kept object beats a scene object of equal canvas order.
    collect(SceneManager::keptObjects().roots(), all);
    // Must be stable to keep tree order within a canvas: orders 5, 0, 5 become 0, 5, 5, and the 5
    // gathered last is asked first.
    std::stable_sort(all.begin(), all.end(),
                     [](const Candidate& a, const Candidate& b) { return a.canvasOrder < b.canvasOrder; });
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->handler->takesBackKey()) return it->handler;
    return nullptr;
}

bool BackKeyHandler::dispatch() {
    BackKeyHandler* h = topmost();
    if (!h) return false;
    // The action may destroy the handler's object; call a copy.
    auto action = h->onBack;
    action();
    return true;
}

}  // namespace platform
