/*
 * Checks how scenes are built from steps and when a newly loaded scene takes over from the running
 * one. Every test starts in the scene "First", asks for another one and then advances the engine
 * by hand, so each change can be tied to a frame. Direct loads are expected to finish within one
 * frame, while async loads run one step per frame and report through an operation object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

using namespace platform;

namespace {
// Global because the engine owns the components and the tests keep no pointer to them; the fixture
// sets it back to zero.
int g_destroyed = 0;
class CountsDestroy : public Component {
  public:
    void onDestroy() override { ++g_destroyed; }
};

class SceneLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        // Reset after the engine restart, so that objects destroyed by the restart cannot be
        // counted.
        g_destroyed = 0;
        SceneManager::registerScene("First", [](SceneBuilder& b) {
            b.step([] { GameObject::create("first-root")->addComponent<CountsDestroy>(); });
        });
        SceneManager::registerScene("Four", [](SceneBuilder& b) {
            // The index is captured by value, because the steps run after this loop has ended.
            for (int i = 0; i < 4; ++i) b.step([i] { GameObject::create("part" + std::to_string(i)); });
        });
        SceneManager::registerScene("Broken", [](SceneBuilder& b) {
            // Throws in the first of two steps, so the object made by the second shows whether
            // building went on after the error.
            b.step([] { throw std::runtime_error("no such picture: Images/x.png"); });
            b.step([] { GameObject::create("after-failure"); });
        });
        SceneManager::loadScene("First");
        // A load takes effect at the end of a frame, so one frame is needed before "First" is
        // active.
        Engine::step(0.02f);
    }
    void TearDown() override { Engine::initForTests(); }
};
}  // namespace

TEST_F(SceneLoading, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    ASSERT_EQ(SceneManager::activeSceneName(), "First");
    GameObject* old = GameObject::find("first-root");
    ASSERT_NE(old, nullptr);
    GameObject* kept = GameObject::create("kept");
    // Marks the object as one that outlives the scene change; first-root has no such mark and must
    // go.
    GameObject::dontDestroyOnLoad(kept);

    SceneManager::loadScene("Four");
    EXPECT_EQ(SceneManager::activeSceneName(), "First");  // not before the frame ends
    Engine::step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Four");
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(GameObject::find("first-root"), nullptr);
    EXPECT_EQ(GameObject::find("kept"), kept);
    // Only the four parts count as roots of the new scene. The kept object can still be found but
    // is not among them.
    EXPECT_EQ(SceneManager::activeScene().roots().size(), 4u);
}

TEST_F(SceneLoading, AsyncLoadReportsTheShareOfStepsDone) {
    GameObject* kept = GameObject::create("kept");
    GameObject::dontDestroyOnLoad(kept);
    auto op = SceneManager::loadSceneAsync("Four");
    std::vector<float> seen;
    int completed = 0;
    op->completed = [&] { ++completed; };
    // The cap of 10 frames ends the loop even if the load never completes.
    while (!op->isDone && seen.size() < 10) {
        Engine::step(0.02f);
        seen.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_EQ(SceneManager::activeSceneName(), "First");
        }
    }
    // One of four steps runs per frame, so the share grows by 0.25. The last step and the switch
    // to the new scene fall in the same frame, which is why 1.0 comes fourth and not fifth.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Four");
    EXPECT_NE(GameObject::find("part3"), nullptr);
    EXPECT_EQ(GameObject::find("kept"), kept);
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(SceneLoading, ActivationCanBeHeldAtNinetyPercent) {
    auto op = SceneManager::loadSceneAsync("Four");
    op->allowSceneActivation = false;
    // Eight frames are twice what the four steps need, so the load is waiting only for permission,
    // and progress stays at 0.9 instead of reaching 1.
    for (int i = 0; i < 8; ++i) Engine::step(0.02f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    // Objects of the scene being built are not part of the running scene yet.
    EXPECT_EQ(GameObject::find("part0"), nullptr);
    EXPECT_NE(GameObject::find("first-root"), nullptr);

    op->allowSceneActivation = true;
    // The steps are already done, so a single frame is enough to activate the scene.
    Engine::step(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Four");
    EXPECT_NE(GameObject::find("part0"), nullptr);
}

TEST_F(SceneLoading, PreloadAddsOneStepPerPicture) {
    SceneBuilder b;
    b.step([] {});
    b.preloadSprites({"a", "b", "c"});
    // One explicit step and three pictures make four, so each picture counts separately towards
    // the progress.
    EXPECT_EQ(b.steps().size(), 4u);
}

TEST_F(SceneLoading, UnknownScenesAndFailingStepsDoNotStopTheGame) {
    auto op = SceneManager::loadSceneAsync("Nowhere");
    // An unknown name gives an operation that is already finished and failed, without a frame in
    // between, so code waiting for isDone does not hang.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    SceneManager::loadScene("Nowhere");
    Engine::step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");

    SceneManager::loadScene("Broken");
    Engine::step(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Broken");
    // The error ends only the step that threw it. The scene still becomes active with what the
    // other steps built, and the message is logged under the scene's name.
    EXPECT_NE(GameObject::find("after-failure"), nullptr);
    EXPECT_TRUE(Log::contains("Scene Broken: no such picture: Images/x.png"));
}

TEST_F(SceneLoading, ALaterRequestReplacesARunningAsyncLoad) {
    auto first = SceneManager::loadSceneAsync("Four");
    // One of the four steps has run when the next request arrives, so a half-built scene has to be
    // dropped.
    Engine::step(0.02f);
    SceneManager::loadScene("First");
    Engine::step(0.02f);
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(first->failed);
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    // The single root is the new first-root; the part already built for "Four" must not show up
    // here.
    EXPECT_EQ(SceneManager::activeScene().roots().size(), 1u);
    EXPECT_FALSE(SceneManager::isLoading());
}
