#include "screens/DontDestroy.h"

#include "platform/GameObject.h"
#include "screens/CustomDebug.h"

void DontDestroy::awake() {
    platform::GameObject* self = gameObject();
    if (collection.count(self->name)) {
        platform::GameObject::destroy(self);
        CustomDebug::Log("Destroy awake because repeat object " + self->name);
        return;
    }
    collection[self->name] = 1;
    kept_ = true;
    platform::GameObject::dontDestroyOnLoad(self);
    CustomDebug::Log("Dont destroy awake");
}

void DontDestroy::onDestroy() {
    // The kept copy gives its name back when it goes (only at shutdown in a normal run), so a
    // later copy is not refused forever.
    if (kept_) collection.erase(gameObject()->name);
}

bool DontDestroy::keep(platform::GameObject* obj) {
    if (!obj) return false;
    obj->addComponent<DontDestroy>();
    return !obj->isDestroyed();
}
