#pragma once
#include <memory>
#include <string>

#include "platform/ObjectList.h"

namespace platform {

// The live object tree of one scene: its root objects, in order.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    const std::string& name() const { return name_; }
    const ObjectList& roots() const { return roots_; }

    // The scene new objects go to: the one being built while a build step runs, else the active
    // one (an unnamed scene until one is loaded).
    static Scene& current();
    // The objects kept across scene changes (dontDestroyOnLoad), as their own scene.
    static Scene& kept();

    // Scene manager side: the active scene (null until one is made or after it was dropped) and
    // the one being built.
    static Scene* active();
    static void setActive(std::unique_ptr<Scene> scene);  // the previous one goes with what it still holds
    static Scene* building();
    static void setBuilding(Scene* scene);

private:
    friend class GameObject;
    std::string name_;
    ObjectList roots_;
};

}  // namespace platform
