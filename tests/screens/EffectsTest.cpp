// Presentation pieces: the camera zoom, the covering background, the flying item, the counting
// label, the decorative spawner and the animation starter.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Storage.h"
#include "platform/UI.h"
#include "screens/AnimationController.h"
#include "screens/BackgroundController.h"
#include "board/CameraController.h"
#include "screens/ItemMoveRandomTo.h"
#include "screens/NumberIncrease.h"
#include "board/SpawnMachine.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Fixture for the presentation tests. Each test gets a fresh test engine and one camera of size
// 160 with a CameraController on it, and moves time forward only through run() or single engine
// steps.
class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setEcho(false);
        platform::Engine::initForTests();
        platform::Storage::useMemoryStore();
        // A fixed seed gives the same platform::Random draws on each run, so range and count
        // checks on random behaviour do not vary from run to run.
        platform::Random::seed(99);
        // 1280 × 720 gives the 16:9 aspect that the background test repeats as its own constant;
        // change both together.
        platform::Input::setScreenSize(1280, 720);
        camObj = GameObject::create("Main Camera");
        cam = camObj->addComponent<platform::Camera>();
        // The expected zoom values are worked out from 160, and resetCamera is expected to come
        // back to it.
        cam->orthographicSize = 160;
        zoom = camObj->addComponent<CameraController>();
    }
    void TearDown() override { platform::Engine::initForTests(); }
    // Rounds to the nearest whole number of frames, so a quotient just under an integer does not
    // lose one: 1.98 s at 0.02 s is 99 frames.
    void run(float seconds, float dt = 0.02f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) platform::Engine::step(dt);
    }
    GameObject* camObj = nullptr;
    platform::Camera* cam = nullptr;
    CameraController* zoom = nullptr;
};

TEST_F(Effects, ImmediateZoomMovesTowardThePointInProportion) {
    // The amount is taken off the size, 160 - 40 = 120, and the camera goes the same fraction, a
    // quarter, of the way to the point. That keeps the point still in the view: 100 / 160 equals
    // (100 - 25) / 120.
    zoom->ZoomOrthoCamera(Vector3(100, -40, 1), 40);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 120);
    EXPECT_FLOAT_EQ(camObj->transform.position().x, 25);  // 100 × 40 / 160
    EXPECT_FLOAT_EQ(camObj->transform.position().y, -10);
    zoom->resetCamera();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 160);
    EXPECT_FLOAT_EQ(camObj->transform.position().x, 0);
}

TEST_F(Effects, AZoomPastTheBoundsStopsAtThem) {
    zoom->ZoomOrthoCamera(Vector3(0, 0, 0), 500);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1);
    // Without this reset the next zoom would start from 1 and end at 101, short of the upper
    // bound. From 160 it asks for 260 and is held at 200.
    zoom->resetCamera();
    zoom->ZoomOrthoCamera(Vector3(0, 0, 0), -100);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 200);
}

TEST_F(Effects, AnAnimatedZoomWithNoTimeEndsOnItsFirstFrameUnchanged) {
    // The third argument is the duration. With 0 the zoom does not jump to its end value of 80; it
    // only clears isZoom on the next frame.
    zoom->ZoomOrthoCamera(Vector3(50, 50, 1), 80, 0);
    run(0.02f);
    EXPECT_FALSE(zoom->isZoom);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 160);
    EXPECT_FLOAT_EQ(camObj->transform.position().x, 0);
}

TEST_F(Effects, AnAnimatedZoomTakesItsTimeAndKeepsThePointInPlace) {
    const Vector3 t(120, 60, 1);
    // Taken before the zoom starts, as the reference for the check at the end.
    const Vector3 before = cam->worldToViewport(t);
    zoom->ZoomOrthoCamera(t, 80, 1.0f);
    run(0.5f);
    EXPECT_TRUE(zoom->isZoom);
    // Halfway through the second, half of the 80 is gone: 160 - 40 = 120. The tolerance leaves
    // room for whole frames.
    EXPECT_NEAR(cam->orthographicSize, 120, 1.0f);
    // 1.1 s in total, a little past the duration, so the last frame of the zoom is surely
    // included.
    run(0.6f);
    EXPECT_FALSE(zoom->isZoom);
    EXPECT_NEAR(cam->orthographicSize, 80, 1.5f);
    const Vector3 after = cam->worldToViewport(t);
    EXPECT_NEAR(after.x, before.x, 0.02f);
    EXPECT_NEAR(after.y, before.y, 0.02f);
}

TEST_F(Effects, TheBackgroundCoversTheView) {
    // A picture twice as wide as the view's aspect is scaled by the height rule.
    const float aspect = 16.0f / 9.0f;
    // The view is 2 × 160 = 320 units high, so a picture 100 high needs 320 / 100 = 3.2; its width
    // is then more than enough.
    EXPECT_FLOAT_EQ(BackgroundController::coverScale(160, aspect, 2 * aspect * 100, 100), 3.2f);
    // A tall picture by the width rule.
    EXPECT_FLOAT_EQ(BackgroundController::coverScale(160, aspect, 100, 1000), 2 * 160 * aspect / 100);
    // A picture without a size gives scale 1 instead of a division by zero.
    EXPECT_FLOAT_EQ(BackgroundController::coverScale(160, aspect, 0, 0), 1.0f);

    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        GameObject* bg = GameObject::create("Background");
        bg->addComponent<BackgroundController>();
        // One frame lets the controller pick its picture and set the scale.
        run(0.02f);
        auto* sr = bg->getComponent<platform::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        ASSERT_TRUE(sr->sprite) << "a background picture is missing";
        seen.insert(sr->sprite->name);
        // The x scale is used for the height check too, so the test relies on both axes being
        // scaled alike.
        const float s = bg->transform.localScale.x;
        EXPECT_GE(sr->sprite->width() * s, 2 * 160 * aspect - 0.01f);
        EXPECT_GE(sr->sprite->height() * s, 2 * 160 - 0.01f);
        GameObject::destroy(bg);
    }
    for (const std::string& name : seen) {
        // Drops the three characters of "Bg/", so "Bg/14" gives 14.
        const int n = std::stoi(name.substr(3));
        EXPECT_TRUE(name.rfind("Bg/", 0) == 0 && n >= 1 && n <= 14) << name;
    }
    EXPECT_GT(seen.size(), 5u);
}

TEST_F(Effects, AFixedBackgroundKeepsItsOwnPicture) {
    GameObject* bg = GameObject::create("Background");
    auto* sr = bg->addComponent<platform::SpriteRenderer>();
    sr->sprite = platform::Resources::sprite("Bg/3");
    // isGame has to be cleared before the first frame, while the picture set above is still in
    // place.
    bg->addComponent<BackgroundController>()->isGame = false;
    run(0.02f);
    EXPECT_EQ(sr->sprite->name, "Bg/3");
}

TEST_F(Effects, TheCountingLabelStepsTwentyTimesAndCallsItsActionOnce) {
    GameObject* label = GameObject::create("Label");
    auto* text = label->addComponent<platform::UIText>();
    text->text = "0";
    auto* n = label->addComponent<NumberIncrease>();
    int done = 0;
    // Going from 0 to 100 in twenty steps makes each step 5.
    n->changeTo(100, [&done] { ++done; });
    std::vector<std::string> shown;
    // The limit of 25 is above the expected 20, so surplus steps would show up in the comparison,
    // and the frame limit ends the loop if the label stops changing.
    for (int i = 0; i < 100 && shown.size() < 25; ++i) {
        const std::string before = text->text;
        platform::Engine::step(0.05f);
        // Only changes are recorded, so the check does not depend on how many frames lie between
        // two steps.
        if (text->text != before) shown.push_back(text->text);
    }
    std::vector<std::string> expected;
    for (int v = 5; v <= 100; v += 5) expected.push_back(std::to_string(v));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(n->getValue(), 100);
    run(1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(Effects, TheFlyingItemWaitsThenFliesToItsTargetAndGoes) {
    GameObject* target = GameObject::create("Target");
    target->transform.setPosition({200, 100, 0});
    GameObject* item = GameObject::create("Flyer");
    item->transform.setPosition({-100, -50, 0});
    auto* fly = item->addComponent<ItemMoveRandomTo>();
    fly->targetObj = target;
    // 99 frames, just short of the two-second wait; the three frames that follow carry it past.
    run(1.98f);
    EXPECT_FALSE(fly->isFlying());
    EXPECT_FLOAT_EQ(item->transform.position().x, -100);
    run(0.06f);
    ASSERT_TRUE(fly->isFlying());
    EXPECT_GE(fly->speed(), 0.4f);
    EXPECT_LE(fly->speed(), 0.6f);
    // The path is 0.5 long on its own time scale and speed divides it: 0.4 gives 1.25 s of flight,
    // 0.6 about 0.83 s.
    const float flight = 0.5f / fly->speed();
    // Past the x key the item is over the target's column; at the end it reaches the target.
    EXPECT_FLOAT_EQ(fly->positionAt(0.45f).x, 200);
    EXPECT_FLOAT_EQ(fly->positionAt(0.5f).y, 100);
    run(flight * 0.5f);
    EXPECT_NE(item->transform.localRotation, 0.0f);
    // The extra 0.1 s covers frame rounding, after which the item must have destroyed itself.
    run(flight * 0.5f + 0.1f);
    EXPECT_EQ(GameObject::find("Flyer"), nullptr);
}

TEST_F(Effects, TheSpawnerShootsCopiesUpwardAtRandomIntervals) {
    platform::Resources::registerTemplate("Test/Spark", [](GameObject* parent) {
        GameObject* g = GameObject::create("Spark", parent);
        // The template makes inactive objects, so the activeSelf check below proves that the
        // spawner switches its copies on.
        g->setActive(false);
        return g;
    });
    GameObject* holder = GameObject::create("Holder");
    GameObject* machineObj = GameObject::create("Machine", holder);
    machineObj->transform.localPosition = {10, 20, 0};
    auto* machine = machineObj->addComponent<SpawnMachine>();
    machine->element = "Test/Spark";
    platform::Engine::step(0.02f);
    EXPECT_GE(machine->last_time, 0.2f);
    EXPECT_LE(machine->last_time, 1.0f);
    run(5.0f);
    int copies = 0;
    for (const auto& ch : holder->children()) {
        // Skips the machine itself, which shares the holder, and copies already destroyed but
        // still listed.
        if (ch->name != "Spark" || ch->isDestroyed()) continue;
        ++copies;
        EXPECT_TRUE(ch->activeSelf());
        auto* body = ch->getComponent<SpawnMachine::Body>();
        ASSERT_NE(body, nullptr);
    }
    EXPECT_GE(copies, 4);  // about one every 0.6 s, each living 3 s
    // The push: y in [force_min, force_max], x in [-force_min, force_min], over one fixed tick.
    GameObject* one = machine->spawn();
    ASSERT_NE(one, nullptr);
    auto* body = one->getComponent<SpawnMachine::Body>();
    // Velocity is force times one fixed tick: 10000 × 0.02 = 200 up to 15000 × 0.02 = 300, with x
    // between -200 and 200.
    EXPECT_GE(body->velocity.y, 10000 * 0.02f - 0.01f);
    EXPECT_LE(body->velocity.y, 15000 * 0.02f + 0.01f);
    EXPECT_LE(std::fabs(body->velocity.x), 10000 * 0.02f + 0.01f);
    // A copy becomes a sibling of the machine and starts at the machine's local position.
    EXPECT_FLOAT_EQ(one->transform.localPosition.x, 10);
    EXPECT_EQ(one->parent(), holder);
    machine->element = "No/Such/Template";
    EXPECT_EQ(machine->spawn(), nullptr);
}

TEST_F(Effects, TheAnimationStarterPlaysOnEveryActivation) {
    GameObject* obj = GameObject::create("Anim");
    auto* anim = obj->addComponent<platform::Animator>();
    platform::AnimClip clip;
    clip.duration = 0.2f;
    anim->addState("Idle", clip);
    // The third argument names the state that follows, so Pop falls back to Idle after its 0.2 s.
    anim->addState("Pop", clip, "Idle");
    anim->setDefaultState("Idle");
    auto* starter = obj->addComponent<AnimationController>();
    starter->state = "Pop";
    run(0.5f);
    EXPECT_EQ(anim->currentState(), "Idle");
    obj->setActive(false);
    // No frame is stepped before the check: activation itself starts the state.
    obj->setActive(true);
    EXPECT_EQ(anim->currentState(), "Pop");
    starter->playOnActivate = false;
    // Lets the Pop started above run out first; otherwise it would still be the current state
    // after the next activation.
    run(0.5f);
    obj->setActive(false);
    obj->setActive(true);
    EXPECT_EQ(anim->currentState(), "Idle");
}

}  // namespace
