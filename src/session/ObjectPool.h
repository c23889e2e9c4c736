#pragma once

#include <memory>
#include <vector>

namespace platform {
class GameObject;
}

// A pool of reusable objects: `listAvai` holds the free (inactive) ones, `listInUse` those handed
// out. The pool notices objects destroyed behind its back (for example with their scene): their
// entries are dropped the next time the pool is used and never touched again. Entries are matched
// by object and liveness together, because a new object may be allocated at the address of a
// destroyed one.
class ObjectPool {
  public:
    // One pooled object and whether it still exists.
    struct Entry {
        platform::GameObject* object = nullptr;
        std::shared_ptr<bool> alive;
        bool live() const { return object && alive && *alive; }
    };

    std::vector<Entry> listAvai;
    std::vector<Entry> listInUse;

    // Adds an object to the in-use list.
    void cacheNew(platform::GameObject* g);
    // The first live free object, activated and moved to the in-use list; null when none is left.
    platform::GameObject* getInCache();
    // Moves an object from the in-use list to the end of the free list (the caller deactivates it).
    void backToCache(platform::GameObject* g);
    // Deactivates every object in use and moves them all, in order, to the free list.
    void deleteAllCurrent();

    // Live objects per list.
    size_t availableCount() const;
    size_t inUseCount() const;
    // Whether `g` is a live pooled object.
    bool contains(const platform::GameObject* g) const;
    // The live entry of `g` (an empty entry when `g` is not a live pooled object).
    Entry entryOf(const platform::GameObject* g) const;

  private:
    static Entry entryFor(platform::GameObject* g);
    // Drops the entries of destroyed objects from both lists.
    void dropDestroyed();
};
