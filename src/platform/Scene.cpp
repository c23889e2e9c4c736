/*
 * Holds the active scene, the kept scene and a non-owning pointer to the one under construction in
 * one function-local static. current() prefers the scene being built, then the active one, and
 * makes an unnamed scene when there is neither, so its callers get a scene to work with.
 */
#include "platform/Scene.h"

namespace platform {
namespace {
struct Scenes {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    Scene* building = nullptr;  // set while a build step runs
};

Scenes& scenes() {
    static Scenes s;
    return s;
}
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    roots_.clear();
}

Scene& Scene::current() {
    Scenes& s = scenes();
    if (s.building) return *s.building;
    if (!s.active) s.active = std::make_unique<Scene>("");
    return *s.active;
}

Scene& Scene::kept() {
    Scenes& s = scenes();
    if (!s.kept) s.kept = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.kept;
}

Scene* Scene::active() {
    return scenes().active.get();
}

void Scene::setActive(std::unique_ptr<Scene> scene) {
    scenes().active = std::move(scene);
}

Scene* Scene::building() {
    return scenes().building;
}

void Scene::setBuilding(Scene* scene) {
    scenes().building = scene;
}

}  // namespace platform
