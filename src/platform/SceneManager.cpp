/*
 * Keeps at most one requested load and one running asynchronous job, and carries them out from
 * processPending(). loadScene() and loadSceneAsync() just note a request, so nothing is torn down
 * in the middle of the caller's code; a later request replaces an earlier one, whose operation is
 * marked failed. An immediate load empties the old scene and then builds the new one in its place,
 * while an asynchronous load builds beside the old scene and swaps when its steps are done. Build
 * work runs with Scene::building() set, which sends new objects to the scene under construction.
 */
#include "platform/SceneManager.h"

#include <chrono>
#include <exception>
#include <map>
#include <optional>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {
struct Request {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null: immediate load
};

struct AsyncJob {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    SceneBuilder builder;
    size_t done = 0;
    bool laidOut = false;
};

struct SceneState {
    std::map<std::string, SceneManager::Layout> layouts;
    std::optional<Request> requested;
    std::unique_ptr<AsyncJob> job;
    double budget = 0.004;
    bool switched = false;  // the active scene was replaced in this frame's processPending
};

SceneState& state() {
    static SceneState s;
    return s;
}

// Ends an operation without calling completed. A null op (an immediate load) and one that is
// already done are left as they are.
void fail(const std::shared_ptr<AsyncOperation>& op) {
    if (!op || op->isDone) return;
    op->failed = true;
    op->isDone = true;
}

// Runs a piece of scene-building work with `scene` as the place new objects go. A failing step is
// logged and the build goes on.
void runBuilding(Scene* scene, const std::string& sceneName, const std::function<void()>& fn) {
    // The previous value is put back afterwards, so one building step run inside another does not
    // lose the outer scene.
    Scene* previous = Scene::building();
    Scene::setBuilding(scene);
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error("Scene " + sceneName + ": " + e.what());
    }
    Scene::setBuilding(previous);
}

// Destroys every root of `scene` (onDestroy included), also roots created while doing so.
void emptyScene(Scene& scene) {
    // Pointers are collected first because destroying objects may change the root list being
    // walked. The limit of 8 rounds ends the loop even if each onDestroy creates another object.
    for (int round = 0; round < 8 && !scene.roots().empty(); ++round) {
        std::vector<GameObject*> roots;
        for (auto& r : scene.roots()) roots.push_back(r.get());
        for (GameObject* r : roots) GameObject::destroy(r);
        GameObject::destroyPending();
    }
}

void cancelJob() {
    SceneState& s = state();
    if (!s.job) return;
    // The job leaves the shared state before its objects are destroyed, so an onDestroy that asks
    // isLoading() no longer sees it.
    std::unique_ptr<AsyncJob> job = std::move(s.job);
    fail(job->op);
    if (job->scene) emptyScene(*job->scene);
}

void replaceActive(std::unique_ptr<Scene> next) {
    // The old scene is emptied while it is still the active one, so its onDestroy calls can still
    // reach it through Scene::active().
    if (Scene* old = Scene::active()) emptyScene(*old);
    Scene::setActive(std::move(next));
    state().switched = true;
}

void loadNow(const std::string& name) {
    SceneState& s = state();
    Resources::beginScreen();
    replaceActive(std::make_unique<Scene>(name));
    Scene* scene = Scene::active();
    SceneBuilder builder;
    const SceneManager::Layout layout = s.layouts[name];
    Log::debug("scene: building " + name);
    runBuilding(scene, name, [&] { layout(builder); });
    for (auto& step : builder.steps()) runBuilding(scene, name, step);
    Resources::releaseUnused();  // the pictures of the screen left, but what this one shares
}

// Runs the job's layout on the first call, then as many steps as the time budget allows, and swaps
// the scenes once all steps are done and activation is allowed.
void advanceJob() {
    SceneState& s = state();
    AsyncJob& job = *s.job;
    const auto start = std::chrono::steady_clock::now();
    if (!job.laidOut) {
        job.laidOut = true;
        Resources::beginScreen();
        const SceneManager::Layout layout = s.layouts[job.name];
        Log::debug("scene: building " + job.name);
        runBuilding(job.scene.get(), job.name, [&] { layout(job.builder); });
    }
    auto& steps = job.builder.steps();
    bool first = true;
    while (job.done < steps.size()) {
        // The first step of a call runs whatever the time, so a load moves on even when the layout
        // used up the budget. With a budget of 0 the second pass stops here, which gives one step
        // per call.
        if (!first) {
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (spent >= s.budget) break;
        }
        first = false;
        // Copy: a step may register more steps.
        const std::function<void()> step = steps[job.done];
        runBuilding(job.scene.get(), job.name, step);
        ++job.done;
        if (!s.job) return;  // a step replaced the load (shutdown)
    }
    // A layout without steps counts as complete, which also avoids dividing by zero. With 4 steps
    // and 1 done the progress is 0.25; with all 4 done but activation held back it is 0.9.
    const float fraction =
        steps.empty() ? 1.0f : static_cast<float>(job.done) / static_cast<float>(steps.size());
    job.op->progress = job.op->allowSceneActivation ? fraction : std::min(fraction, 0.9f);
    if (job.done < steps.size() || !job.op->allowSceneActivation) return;

    // Taken out of the state first, so during the old scene's onDestroy calls and in completed
    // this load no longer counts as running. completed comes last, when the new scene is active
    // and isDone is set.
    std::unique_ptr<AsyncJob> finished = std::move(s.job);
    replaceActive(std::move(finished->scene));
    Resources::releaseUnused();
    finished->op->progress = 1.0f;
    finished->op->isDone = true;
    if (finished->op->completed) finished->op->completed();
}
}  // namespace

void SceneBuilder::preloadSprites(const std::vector<std::string>& names) {
    // The name is captured by value because the step runs later, when the caller's list may be
    // gone.
    for (const auto& name : names) step([name] { Resources::sprite(name); });
}

void SceneManager::registerScene(const std::string& name, Layout layout) {
    state().layouts[name] = std::move(layout);
}

bool SceneManager::hasScene(const std::string& name) {
    return state().layouts.count(name) > 0;
}

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> out;
    for (auto& [name, layout] : state().layouts) out.push_back(name);
    return out;
}

void SceneManager::loadScene(const std::string& name) {
    SceneState& s = state();
    if (!hasScene(name)) {
        Log::error("Scene not found: " + name);
        return;
    }
    if (s.requested) fail(s.requested->op);
    s.requested = Request{name, nullptr};
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    SceneState& s = state();
    auto op = std::make_shared<AsyncOperation>();
    if (!hasScene(name)) {
        Log::error("Scene not found: " + name);
        fail(op);
        return op;
    }
    if (s.requested) fail(s.requested->op);
    s.requested = Request{name, op};
    return op;
}

const std::string& SceneManager::activeSceneName() {
    return activeScene().name();
}

Scene& SceneManager::activeScene() {
    // During a build step this is the scene being built, so activeSceneName() gives the new name
    // before the switch has happened.
    return Scene::current();
}

Scene& SceneManager::keptObjects() {
    return Scene::kept();
}

void SceneManager::setAsyncStepBudget(double seconds) {
    state().budget = seconds;
}

bool SceneManager::isLoading() {
    return state().requested.has_value() || state().job != nullptr;
}

bool SceneManager::switchedThisFrame() {
    return state().switched;
}

void SceneManager::processPending() {
    SceneState& s = state();
    s.switched = false;
    if (s.requested) {
        // The request is cleared before any work, so a load asked for by a layout, a step or an
        // onDestroy is stored as a new request and waits for the next call.
        Request req = std::move(*s.requested);
        s.requested.reset();
        cancelJob();
        if (!req.op) {
            loadNow(req.name);
        } else {
            auto job = std::make_unique<AsyncJob>();
            job->name = req.name;
            job->op = req.op;
            job->scene = std::make_unique<Scene>(req.name);
            s.job = std::move(job);
        }
    }
    // A job created just above gets its layout and first step in this same call.
    if (s.job) advanceJob();
}

void SceneManager::shutdown() {
    SceneState& s = state();
    if (s.requested) fail(s.requested->op);
    s.requested.reset();
    cancelJob();
    if (Scene* active = Scene::active()) emptyScene(*active);
    emptyScene(Scene::kept());
    GameObject::destroyPending();
    Scene::setActive(nullptr);
    s.switched = false;
}

}  // namespace platform
