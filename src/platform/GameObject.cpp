/*
 * Keeps a tree of objects in which each object is owned by one list: its parent's children, or a
 * scene's roots when it has no parent. Creating, reparenting, reordering and keeping across scenes
 * all move that owning pointer between lists, so an object's address stays the same for its whole
 * life. Destruction has two steps: destroy() marks a subtree and queues it, and destroyPending(),
 * which FrameLoop::runFrame calls after the updates and scene switches, tells the components and
 * frees the memory. Operations that can change whether an object is active read the old state
 * first and then let notifyActiveChanged() call the components.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace platform {
namespace {

// Plain pointers only: a queued object is still owned by its parent or scene until
// destroyPending() frees it.
std::vector<GameObject*>& pendingList() {
    static std::vector<GameObject*> list;
    return list;
}

void deleteObject(GameObject* obj) {
    delete obj;
}

std::function<void(GameObject*)>& destroyedListener() {
    static std::function<void(GameObject*)> listener;
    return listener;
}

// Depth-first, parent before children. An inactive object hides its whole subtree, so a match here
// is active all the way up to the root.
GameObject* firstActiveNamed(const ObjectList& objects, const std::string& name) {
    for (auto& o : objects) {
        if (!o->activeSelf()) continue;
        if (o->name == name) return o.get();
        if (GameObject* found = firstActiveNamed(o->children(), name)) return found;
    }
    return nullptr;
}

void collectActiveTagged(const ObjectList& objects, const std::string& tag, std::vector<GameObject*>& out) {
    for (auto& o : objects) {
        if (!o->activeSelf()) continue;
        if (o->tag == tag) out.push_back(o.get());
        collectActiveTagged(o->children(), tag, out);
    }
}
}  // namespace

// Children go first, so a child's components are destroyed while those of its parent still exist.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject* GameObject::create(const std::string& name, GameObject* parent) {
    ObjectPtr obj(new GameObject(name), &deleteObject);
    GameObject* raw = obj.get();
    if (parent) {
        raw->linkParent(parent);
        // A child made under an object awaiting destruction takes over the mark: setActive(true)
        // and destroy() then ignore it, and it is freed with its parent.
        raw->destroyed_ = parent->destroyed_;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene& scene = Scene::current();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(obj));
    }
    return raw;
}

// The old state is read before the flag is cleared, since notifyActiveChanged() compares the two.
// The subtree is marked before onDisable runs, so a handler that destroys or reactivates part of
// it has no effect.
void GameObject::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    const bool wasActive = obj->activeInHierarchy();
    obj->active_ = false;
    obj->visit([](GameObject& o) { o.destroyed_ = true; });
    obj->notifyActiveChanged(wasActive);
    pendingList().push_back(obj);
}

void GameObject::setDestroyedListener(std::function<void(GameObject*)> listener) {
    destroyedListener() = std::move(listener);
}

size_t GameObject::pendingDestroyCount() {
    return pendingList().size();
}

void GameObject::destroyPending() {
    auto& pending = pendingList();
    while (!pending.empty()) {
        std::vector<GameObject*> batch;
        // The swap leaves the queue empty, so objects that an onDestroy destroys form the next
        // batch and are freed in the same call.
        batch.swap(pending);
        // Every object of the batch is still alive here; keep only the top-most ones, the others
        // go with their ancestors.
        std::unordered_set<GameObject*> marked(batch.begin(), batch.end());
        std::vector<GameObject*> tops;
        for (GameObject* o : batch) {
            bool covered = false;
            // Destroying child B and then its parent A queues both. The climb from B meets A, so
            // only A is kept and B is freed once, with it.
            for (GameObject* p = o->parent_; p && !covered; p = p->parent_) covered = marked.count(p) > 0;
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        for (GameObject* top : tops) {
            // onDestroy may create or move objects under the subtree; repeat until every component has
            // been told.
            bool notified = true;
            while (notified) {
                notified = false;
                // Components are gathered before any is called, because onDestroy may change the
                // lists being walked. The loop ends with a pass that finds no component left to
                // tell.
                std::vector<Component*> comps;
                top->visit([&comps](GameObject& o) {
                    o.destroyed_ = true;
                    for (auto& c : o.components_)
                        if (!c->destroyNotified_) comps.push_back(c.get());
                });
                for (Component* c : comps) {
                    c->destroyNotified_ = true;
                    c->onDestroy();
                    notified = true;
                }
            }
            // The listener hears of each object after its onDestroy calls and before the memory
            // goes, so the pointer it gets is still valid.
            if (const auto& forget = destroyedListener())
                top->visit([&forget](GameObject& o) { forget(&o); });
            ObjectList* container = nullptr;
            if (top->parent_) {
                container = &top->parent_->children_;
            } else if (top->scene_) {
                container = &top->scene_->roots_;
            }
            if (!container) {
                Log::error("GameObject: destroyed object without an owner: " + top->name);
                continue;
            }
            auto it = std::find_if(container->begin(), container->end(),
                                   [top](const ObjectPtr& p) { return p.get() == top; });
            if (it == container->end()) {
                Log::error("GameObject: destroyed object not found under its owner: " + top->name);
                continue;
            }
            // The entry leaves the list before the object is deleted, so destructors never run
            // with a half-destroyed object among the siblings.
            ObjectPtr doomed = std::move(*it);
            container->erase(it);
            doomed.reset();
        }
    }
}

// The current scene is searched first, so its object wins over a kept one of the same name.
GameObject* GameObject::find(const std::string& name) {
    if (GameObject* o = firstActiveNamed(Scene::current().roots_, name)) return o;
    return firstActiveNamed(Scene::kept().roots_, name);
}

std::vector<GameObject*> GameObject::findAllWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    collectActiveTagged(Scene::current().roots_, tag, out);
    collectActiveTagged(Scene::kept().roots_, tag, out);
    return out;
}

void GameObject::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, not just the given object, because only a root belongs to a scene's
    // list.
    GameObject* root = obj;
    while (root->parent_) root = root->parent_;
    Scene& kept = Scene::kept();
    if (root->scene_ == &kept || !root->scene_) return;
    ObjectList& from = root->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(),
                           [root](const ObjectPtr& p) { return p.get() == root; });
    if (it == from.end()) return;
    kept.roots_.push_back(std::move(*it));
    from.erase(it);
    root->scene_ = &kept;
    root->keptAcrossScenes_ = true;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    if (active && destroyed_) return;
    // Under an inactive parent the flag changes but the effective state is false before and after,
    // so no component is called. The flag takes effect once the ancestors are active.
    const bool was = activeInHierarchy();
    active_ = active;
    notifyActiveChanged(was);
}

void GameObject::notifyActiveChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Objects below an inactive child keep their state; the rest of the subtree changes with us.
    std::vector<Component*> comps;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // The starting object is exempt because its own flag may just have been cleared, and its
        // components still need onDisable.
        if (&o != this && !o.active_) return;
        for (auto& c : o.components_)
            if (c->enabled_) comps.push_back(c.get());
        for (auto& ch : o.children_) walk(*ch);
    };
    walk(*this);
    for (Component* c : comps) {
        if (now)
            c->onEnable();
        else
            c->onDisable();
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    // With no parent on either side there is nothing to do only if the object is already a root of
    // some scene.
    if (newParent == parent_ && (newParent || scene_)) return;
    if (destroyed_) return;
    // A cycle would cut the subtree off from its scene and make every climb along the parents
    // endless.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::error("GameObject: cannot move " + name + " under its own descendant");
            return;
        }
    }
    const Vector3 worldPos = transform.position();
    const float worldRot = transform.rotation();
    const Vector3 worldScale = transform.lossyScale();
    const bool wasActive = activeInHierarchy();

    // The scene the object belongs to, for when it becomes a root.
    GameObject* oldRoot = this;
    while (oldRoot->parent_) oldRoot = oldRoot->parent_;
    // Found before unlinking, since a child has no scene of its own. A detached child becomes a
    // root in the scene its tree was in.
    Scene* homeScene = oldRoot->scene_ ? oldRoot->scene_ : &Scene::current();

    ObjectList* from = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!from) return;
    auto it = std::find_if(from->begin(), from->end(),
                           [this](const ObjectPtr& p) { return p.get() == this; });
    if (it == from->end()) return;
    ObjectPtr self = std::move(*it);
    from->erase(it);

    linkParent(newParent);
    if (newParent) {
        scene_ = nullptr;
        keptAcrossScenes_ = false;
        newParent->children_.push_back(std::move(self));
        if (newParent->destroyed_) visit([](GameObject& o) { o.destroyed_ = true; });
    } else {
        scene_ = homeScene;
        keptAcrossScenes_ = homeScene == &Scene::kept();
        homeScene->roots_.push_back(std::move(self));
    }

    // Without keepWorld the local values stay, so the object shifts with its new parent. With it
    // they are recomputed: world rotation 90 under a parent at 30 becomes local 60, and world
    // scale 2 under scale 4 becomes 0.5. A parent scale of zero gives 0 instead of a division by
    // zero.
    if (keepWorld) {
        if (newParent) {
            const Transform& pt = newParent->transform;
            transform.localPosition = pt.worldToLocal(worldPos);
            transform.localRotation = worldRot - pt.rotation();
            const Vector3 ps = pt.lossyScale();
            auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
            transform.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                                    div(worldScale.z, ps.z)};
        } else {
            transform.localPosition = worldPos;
            transform.localRotation = worldRot;
            transform.localScale = worldScale;
        }
    }
    // Moving an active object under an inactive parent disables its components, and the reverse
    // enables them, though its own flag is unchanged.
    notifyActiveChanged(wasActive);
}

// Takes one name per level: "a/b" looks for "a" among the children, then for "b" among the
// children of that object. The first match at a level is final, with no return to a later sibling
// of the same name. Inactive objects are found too.
GameObject* GameObject::findChild(const std::string& nameOrPath) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at) {
        const size_t slash = nameOrPath.find('/', start);
        const std::string part =
            nameOrPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : at->children_) {
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<GameObject*>(next);
        at = next;
        start = slash + 1;
    }
    return nullptr;
}

// A match deep inside an earlier child wins over a direct child that comes later. Inactive objects
// count.
GameObject* GameObject::findDescendant(const std::string& childName) const {
    for (auto& ch : children_) {
        if (ch->name == childName) return ch.get();
        if (GameObject* found = ch->findDescendant(childName)) return found;
    }
    return nullptr;
}

void GameObject::setSiblingIndex(size_t index) {
    ObjectList* siblings = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!siblings || siblings->empty()) return;
    auto it = std::find_if(siblings->begin(), siblings->end(),
                           [this](const ObjectPtr& p) { return p.get() == this; });
    if (it == siblings->end()) return;
    ObjectPtr self = std::move(*it);
    siblings->erase(it);
    // The index applies to the list without this object: moving A to 1 in A, B, C leaves B, C and
    // gives B, A, C. Larger values mean the end.
    index = std::min(index, siblings->size());
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::setAsLastSibling() {
    // The largest size_t, which setSiblingIndex() clamps to the end of the list.
    setSiblingIndex(static_cast<size_t>(-1));
}

// Keeps the object link and the transform link in step. The owning lists and scene_ are left to
// the caller.
void GameObject::linkParent(GameObject* newParent) {
    parent_ = newParent;
    transform.parent_ = newParent ? &newParent->transform : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->host_ = this;
    components_.push_back(std::move(c));
    // awake() runs even on an inactive object, with the owner already set and the component in the
    // list. onEnable() follows only if it is active and enabled, and start() waits for the frame
    // loop.
    raw->awake();
    if (raw->isActiveAndEnabled()) raw->onEnable();
}

// Parent before children, and children that fn appends to a list still being walked are visited
// too.
void GameObject::visit(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Index-based: fn may add children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(fn);
}

}  // namespace platform
