/*
 * Shows messages on pooled toasts. A request picks the toast used last, a free one from the pool
 * or a newly made one, moves it into the current container, and starts it with a callback that
 * returns it to the pool when it hides. The pool and the last entry are shared by the whole
 * program.
 */
#include "session/ToastManager.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "session/ObjectPool.h"
#include "session/ScreenObjects.h"
#include "session/Toast.h"

using namespace platform;

namespace {
std::unique_ptr<ObjectPool> pool;
// The toast used last with its liveness flag: the pointer alone may outlive its object (destroyed
// with its screen) and another toast may later be made at the same address.
ObjectPool::Entry instance;
unsigned shown = 0;
}  // namespace

ObjectPool& ToastManager::getPool() {
    if (!pool) pool = std::make_unique<ObjectPool>();
    return *pool;
}

GameObject* ToastManager::lastToast() {
    // The liveness flag is tested first, so the object is touched only while the entry is live.
    if (instance.live() && !instance.object->isDestroyed() && getPool().contains(instance.object))
        return instance.object;
    instance = {};
    return nullptr;
}

void ToastManager::showToast(const std::string& info, bool useLastToast, float time) {
    ObjectPool& p = getPool();
    GameObject* last = lastToast();
    GameObject* toast = nullptr;
    if (useLastToast) {
        toast = last;
    } else {
        Toast* t = last ? last->getComponent<Toast>() : nullptr;
        // A message that is still on screen restarts on its own toast, so repeated requests don't
        // stack copies.
        if (t && last->activeSelf() && t->infoText == info) toast = last;
        if (!toast) toast = p.getInCache();
    }
    if (!toast) {
        Toast::registerTemplate();
        try {
            toast = Resources::instantiate(Toast::kTemplate, ScreenObjects::toastPool);
        } catch (const ResourceError& e) {
            Log::error(std::string("showToast: ") + e.what());
            return;
        }
        // Only a newly made toast is entered here, and before entryOf asks the pool for its entry.
        p.cacheNew(toast);
    }
    instance = p.entryOf(toast);
    GameObject* container = ScreenObjects::toastPool;
    if (!container)
        if (Canvas* c = Canvas::main()) container = c->gameObject();
    // Must come before showToast, which measures the parent for the plate's width.
    if (container && toast->parent() != container) toast->setParent(container);
    toast->setActive(true);
    toast->transform.localScale = {1, 1, 1};
    if (Toast* t = toast->getComponent<Toast>()) {
        t->onHidden = [toast] { getPool().backToCache(toast); };
        t->showToast(info, time);
    }
    ++shown;
}

unsigned ToastManager::shownCount() {
    return shown;
}

void ToastManager::hideLastToast() {
    GameObject* last = lastToast();
    if (!last) return;
    last->setActive(false);
    // Hiding by hand doesn't go through onHidden, so the toast is returned here.
    getPool().backToCache(last);
}

void ToastManager::logToastLength() {
    ObjectPool& p = getPool();
    Log::debug("list available : " + std::to_string(p.availableCount()));
    Log::debug("list in use : " + std::to_string(p.inUseCount()));
}
