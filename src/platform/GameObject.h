#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentHost.h"
#include "platform/ObjectList.h"
#include "platform/Transform.h"

namespace platform {

class Scene;

// A named node of the scene tree: transform, active flag, children and components.
// Objects are owned by their parent (root objects by the scene). Destroy is deferred to the end
// of the frame; a destroyed object's pointer must not be used after that frame.
class GameObject final : public ComponentHost {
public:
    // Creates an object under `parent`, or as a root of the active scene when parent is null.
    static GameObject* create(const std::string& name, GameObject* parent = nullptr);
    // Marks the object (and its children) for destruction at the end of the frame; it is
    // deactivated at once. Null is ignored.
    static void destroy(GameObject* obj);
    // First active object with this name in the active scene (or among the kept objects); null if none.
    static GameObject* find(const std::string& name);
    static std::vector<GameObject*> findAllWithTag(const std::string& tag);
    // Keeps a root object alive across scene changes (for a child: its root object).
    static void dontDestroyOnLoad(GameObject* obj);
    // Engine side: destroys the objects marked by destroy() (onDestroy on every component of each
    // subtree, tweens forgotten), including objects marked while doing so.
    static void destroyPending();
    // Objects marked but not yet destroyed.
    static size_t pendingDestroyCount();
    // Runs for each object of a destroyed subtree once all its components were told, before the
    // object goes (what holds objects without owning them forgets them there: the tweens).
    static void setDestroyedListener(std::function<void(GameObject*)> listener);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform{this};

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const override;
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    // Moves the object under another parent (null: scene root). keepWorld keeps its world position.
    void setParent(GameObject* newParent, bool keepWorld = false);
    const ObjectList& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_.at(i).get(); }
    // Direct child by name; "a/b/c" walks down the path. Null if none.
    GameObject* findChild(const std::string& nameOrPath) const;
    // Any descendant (depth first) with this name.
    GameObject* findDescendant(const std::string& name) const;
    // Position among siblings, used for interface drawing order (later siblings draw on top).
    void setSiblingIndex(size_t index);
    void setAsLastSibling();

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = true) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren() const {
        std::vector<T*> out;
        collect<T>(out);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and all descendants, depth first, parents before children.
    void visit(const std::function<void(GameObject&)>& fn);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class FrameLoop;
    explicit GameObject(std::string n) : name(std::move(n)) {}
    Transform& hostTransform() override { return transform; }
    // Sets the parent, and the parent of the transform with it.
    void linkParent(GameObject* newParent);
    void attach(std::unique_ptr<Component> c);
    void notifyActiveChanged(bool wasActive);
    template <class T>
    void collect(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->collect<T>(out);
    }

    bool active_ = true;
    bool destroyed_ = false;
    bool keptAcrossScenes_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // the scene whose roots hold this object (roots only)
    ObjectList children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
