#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace platform {

// Progress of an asynchronous scene load; the load really spreads its steps over frames.
struct AsyncOperation {
    float progress = 0;   // 0..1: share of the steps done
    bool isDone = false;
    bool allowSceneActivation = true;  // when false the load stops at 0.9 until set
    bool failed = false;  // the scene is unknown or the load was replaced by another; isDone is set too
    std::function<void()> completed;
};

// Collects the work of building a scene so it can be done at once or over several frames.
class SceneBuilder {
public:
    // Adds a piece of work (load pictures, create a panel...). Steps run in order.
    void step(std::function<void()> fn) { steps_.push_back(std::move(fn)); }
    // Preloads pictures by name as separate steps.
    void preloadSprites(const std::vector<std::string>& names);
    std::vector<std::function<void()>>& steps() { return steps_; }

private:
    std::vector<std::function<void()>> steps_;
};

class SceneManager {
public:
    using Layout = std::function<void(SceneBuilder&)>;
    static void registerScene(const std::string& name, Layout layout);
    static bool hasScene(const std::string& name);
    static std::vector<std::string> sceneNames();

    // Replaces the active scene at the end of this frame: all objects except the kept ones are
    // destroyed and the layout's steps run at once.
    static void loadScene(const std::string& name);
    // Builds the new scene over the following frames (one step per frame, or more within a small
    // time budget) and switches when done (or when allowSceneActivation becomes true).
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static const std::string& activeSceneName();
    // While a build step of a scene runs, the scene being built is the active one (new objects go there).
    static Scene& activeScene();
    // The objects kept across scene changes (dontDestroyOnLoad), as their own scene.
    static Scene& keptObjects();
    // Time an asynchronous load may spend per frame after its first step (default 0.004 s;
    // 0 = exactly one step per frame, which initForTests sets).
    static void setAsyncStepBudget(double seconds);
    static bool isLoading();  // a scene switch is pending or an asynchronous load runs
    // The active scene was replaced at the end of this frame: its objects have not started or
    // updated yet, so this frame is not one to show.
    static bool switchedThisFrame();

    // Engine side.
    static void processPending();  // runs scene switches and async steps; called once per frame
    // Destroys every object (active scene, kept objects, a scene being built) with onDestroy and
    // forgets pending loads; registered layouts stay.
    static void shutdown();
};

}  // namespace platform
