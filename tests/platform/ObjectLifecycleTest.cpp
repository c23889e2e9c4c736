/*
 * Checks when component callbacks run, how destruction is put off, and how objects are found,
 * reparented and ordered among siblings. Recorder components append "id:event" strings to one
 * shared log, and the callback tests compare the whole log, so an unexpected extra call fails as
 * well as a missing one. They clear the log between actions and advance frames by hand with
 * Engine::step. The fixture resets the engine before and after each test, because the scene and
 * the tweens are global state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"

using namespace platform;

namespace {
// Shared by all recorders, so the entries show the order across objects and not just within one.
std::vector<std::string> g_events;

// Logs every callback it receives and does nothing else. The id tells apart recorders on different
// objects.
class Recorder : public Component {
  public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void awake() override { g_events.push_back(id_ + ":awake"); }
    void onEnable() override { g_events.push_back(id_ + ":enable"); }
    void start() override { g_events.push_back(id_ + ":start"); }
    void update() override { g_events.push_back(id_ + ":update"); }
    void lateUpdate() override { g_events.push_back(id_ + ":late"); }
    void onDisable() override { g_events.push_back(id_ + ":disable"); }
    void onDestroy() override { g_events.push_back(id_ + ":destroy"); }

  private:
    std::string id_;
};

// Creates a child object with a recorder during its first update.
class Spawner : public Component {
  public:
    void update() override {
        // Spawns once only; a second object in the next frame would add its own entries to the
        // log.
        if (spawned) return;
        spawned = GameObject::create("spawned", gameObject());
        spawned->addComponent<Recorder>("s");
    }
    GameObject* spawned = nullptr;
};

class ObjectLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        // Cleared after the engine reset, so nothing logged during the reset can reach the test.
        g_events.clear();
    }
    void TearDown() override { Engine::initForTests(); }
};
}  // namespace

TEST_F(ObjectLifecycle, CallbacksRunInOrder) {
    GameObject* a = GameObject::create("a");
    a->addComponent<Recorder>("a");
    GameObject* b = GameObject::create("b", a);
    b->addComponent<Recorder>("b");
    // awake and enable have already run inside addComponent, before any frame, so the log follows
    // the order in which the components were added.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
    g_events.clear();

    Engine::step(0.02f);
    // Every start of the frame comes before the first update; parents before children.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
    g_events.clear();
    // A second frame shows that start is not repeated.
    Engine::step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late"}));
    g_events.clear();

    // Switching off the parent disables the whole subtree at once, parent first. The child keeps
    // its own flag and is inactive only through its parent.
    a->setActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable", "b:disable"}));
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    g_events.clear();
    Engine::step(0.02f);
    EXPECT_TRUE(g_events.empty());

    // b is already inactive through its parent, so this logs nothing; it only changes what happens
    // when a returns.
    b->setActive(false);  // stays off when the parent comes back
    a->setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:enable"}));
    g_events.clear();

    // Disables one component while its object stays active. With b switched off as well, the next
    // frame has nothing to log.
    a->getComponent<Recorder>()->setEnabled(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:disable"}));
    g_events.clear();
    Engine::step(0.02f);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ObjectLifecycle, ObjectsCreatedDuringAFrameStartOnTheNext) {
    GameObject* root = GameObject::create("root");
    auto* spawner = root->addComponent<Spawner>();
    Engine::step(0.02f);
    ASSERT_NE(spawner->spawned, nullptr);
    // The new component is woken and enabled at once, but start, update and lateUpdate all wait,
    // although the frame was still running when it was created.
    EXPECT_EQ(g_events, (std::vector<std::string>{"s:awake", "s:enable"}));
    g_events.clear();
    Engine::step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s:start", "s:update", "s:late"}));
}

TEST_F(ObjectLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = GameObject::create("parent");
    parent->addComponent<Recorder>("p");
    GameObject* child = GameObject::create("child", parent);
    child->addComponent<Recorder>("c");
    GameObject* other = GameObject::create("other");
    // The tween lasts 1 s and only two frames of 0.02 s follow, so a count of zero at the end
    // means it was dropped with its object, not that it finished.
    Tweens::move(child, {10, 0}, 1.0f);
    Engine::step(0.02f);
    g_events.clear();

    GameObject::destroy(parent);
    // Still there (deactivated) until the frame ends.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:disable", "c:disable"}));
    EXPECT_TRUE(parent->isDestroyed());
    EXPECT_TRUE(child->isDestroyed());
    EXPECT_EQ(child->name, "child");
    EXPECT_EQ(GameObject::find("parent"), nullptr);
    // find no longer returns the parent, yet it still stands among the roots beside other, which
    // makes two.
    EXPECT_EQ(SceneManager::activeScene().roots().size(), 2u);
    GameObject::destroy(parent);  // twice is harmless
    GameObject::destroy(child);   // and so is a child of a destroyed object
    GameObject::destroy(nullptr);
    g_events.clear();

    Engine::step(0.02f);
    // One destroy entry per object, although destroy was called twice for the parent and also for
    // the child. The test does not use either pointer after this frame, which removes the objects.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:destroy", "c:destroy"}));
    ASSERT_EQ(SceneManager::activeScene().roots().size(), 1u);
    EXPECT_EQ(SceneManager::activeScene().roots()[0].get(), other);
    EXPECT_EQ(Tweens::activeCount(), 0u);
    EXPECT_EQ(GameObject::pendingDestroyCount(), 0u);
}

TEST_F(ObjectLifecycle, FindSeesActiveObjectsOfTheSceneAndKeptObjects) {
    GameObject* ui = GameObject::create("UI");
    GameObject* panel = GameObject::create("Panel", ui);
    GameObject* button = GameObject::create("Button", panel);
    button->tag = "btn";
    GameObject* kept = GameObject::create("Sound");
    GameObject::dontDestroyOnLoad(kept);

    EXPECT_EQ(GameObject::find("Button"), button);
    EXPECT_EQ(GameObject::find("Sound"), kept);
    // findChild follows a path from the direct children, so "Button" alone is not found;
    // findDescendant searches the deeper levels.
    EXPECT_EQ(ui->findChild("Panel/Button"), button);
    EXPECT_EQ(ui->findChild("Button"), nullptr);
    EXPECT_EQ(ui->findChild("Panel/Nope"), nullptr);
    EXPECT_EQ(ui->findDescendant("Button"), button);
    EXPECT_EQ(GameObject::findAllWithTag("btn"), std::vector<GameObject*>{button});

    panel->setActive(false);
    EXPECT_EQ(GameObject::find("Button"), nullptr);
    EXPECT_TRUE(GameObject::findAllWithTag("btn").empty());
    EXPECT_EQ(ui->findChild("Panel/Button"), button);  // children are found even when inactive
}

TEST_F(ObjectLifecycle, SetParentKeepsWorldPlacementWhenAsked) {
    GameObject* a = GameObject::create("a");
    a->transform.localPosition = {100, 50};
    a->transform.localRotation = 90;
    a->transform.localScale = {2, 2, 1};
    GameObject* b = GameObject::create("b");
    b->transform.localPosition = {10, 0};

    // Keeping the world placement means new local values: the offset (-90, -50) turned back by 90
    // degrees and halved is (-25, 45), with rotation -90 and scale 0.5.
    b->setParent(a, true);
    EXPECT_EQ(b->parent(), a);
    const Vector3 w = b->transform.position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    EXPECT_NEAR(b->transform.rotation(), 0, 1e-4);
    EXPECT_NEAR(b->transform.lossyScale().x, 1, 1e-5);
    // Child local (1, 0) of a rotated, doubled parent lands 2 units up from it.
    const Vector3 p = a->transform.localToWorld({1, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 52, 1e-4);
    const Vector3 back = a->transform.worldToLocal(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    // Without a parent the object becomes a root again and goes to the end of the scene's list.
    b->setParent(nullptr, false);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(SceneManager::activeScene().roots().back().get(), b);
    a->setParent(a);  // refused: an object cannot be its own parent
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(ObjectLifecycle, SiblingOrder) {
    GameObject* p = GameObject::create("p");
    GameObject* x = GameObject::create("x", p);
    GameObject* y = GameObject::create("y", p);
    GameObject* z = GameObject::create("z", p);
    // x, y, z becomes y, z, x. Moving z to index 0 then gives z, y, x.
    x->setAsLastSibling();
    EXPECT_EQ(p->child(0), y);
    EXPECT_EQ(p->child(2), x);
    z->setSiblingIndex(0);
    EXPECT_EQ(p->child(0), z);
    EXPECT_EQ(p->child(1), y);
}
