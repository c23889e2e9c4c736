/*
 * Hands out objects for reuse, oldest free one first, and takes them back at the end of the free
 * list. Each object carries a component that clears a shared flag on destruction, and the entries
 * hold that flag, so a dead object is recognised without touching its memory. The calls that
 * change the lists drop dead entries first.
 */
#include "session/ObjectPool.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace {

// Marks the pooled object as gone when it is destroyed.
class PoolMember : public platform::Component {
  public:
    // Shared with the entries so that the flag outlives this component and its object.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    void onDestroy() override { *alive = false; }
};

}  // namespace

ObjectPool::Entry ObjectPool::entryFor(platform::GameObject* g) {
    Entry e;
    e.object = g;
    if (!g) return e;
    PoolMember* member = g->getComponent<PoolMember>();
    // One member per object: a second would give later entries a different flag.
    if (!member) member = g->addComponent<PoolMember>();
    e.alive = member->alive;
    return e;
}

void ObjectPool::dropDestroyed() {
    // The flag is tested first, because the pointer may dangle once it is false. isDestroyed()
    // also catches an object marked as destroyed whose flag is still set.
    auto dead = [](const Entry& e) { return !e.live() || e.object->isDestroyed(); };
    std::erase_if(listAvai, dead);
    std::erase_if(listInUse, dead);
}

void ObjectPool::cacheNew(platform::GameObject* g) {
    dropDestroyed();
    // An object in either list is not added again, or it could be handed out twice.
    if (!g || g->isDestroyed() || contains(g)) return;
    listInUse.push_back(entryFor(g));
}

platform::GameObject* ObjectPool::getInCache() {
    dropDestroyed();
    while (!listAvai.empty()) {
        // Copied, because the erase below would invalidate a reference.
        Entry e = listAvai.front();
        listAvai.erase(listAvai.begin());
        if (!e.live() || e.object->isDestroyed()) continue;
        listInUse.push_back(e);
        e.object->setActive(true);
        return e.object;
    }
    return nullptr;
}

void ObjectPool::backToCache(platform::GameObject* g) {
    dropDestroyed();
    if (!g) return;
    // The address alone is enough here, as dead entries were just dropped.
    auto it = std::find_if(listInUse.begin(), listInUse.end(), [&](const Entry& e) { return e.object == g; });
    Entry e;
    if (it != listInUse.end()) {
        e = *it;
        listInUse.erase(it);
    } else {
        // Not handed out by this pool (or already given back): keep one free entry per object.
        const bool known =
            std::any_of(listAvai.begin(), listAvai.end(), [&](const Entry& a) { return a.object == g; });
        if (known || g->isDestroyed()) return;
        e = entryFor(g);
    }
    if (e.live()) listAvai.push_back(e);
}

void ObjectPool::deleteAllCurrent() {
    dropDestroyed();
    for (Entry& e : listInUse) {
        if (!e.live()) continue;
        e.object->setActive(false);
        listAvai.push_back(e);
    }
    listInUse.clear();
}

size_t ObjectPool::availableCount() const {
    // A const method cannot drop dead entries, so it skips them while counting.
    return static_cast<size_t>(
        std::count_if(listAvai.begin(), listAvai.end(), [](const Entry& e) { return e.live(); }));
}

size_t ObjectPool::inUseCount() const {
    return static_cast<size_t>(
        std::count_if(listInUse.begin(), listInUse.end(), [](const Entry& e) { return e.live(); }));
}

bool ObjectPool::contains(const platform::GameObject* g) const {
    return entryOf(g).live();
}

ObjectPool::Entry ObjectPool::entryOf(const platform::GameObject* g) const {
    auto match = [&](const Entry& e) { return g && e.object == g && e.live(); };
    for (const auto* list : {&listAvai, &listInUse}) {
        auto it = std::find_if(list->begin(), list->end(), match);
        if (it != list->end()) return *it;
    }
    return {};
}
