/*
 * Starts tweens on objects or plain values, steps the engine by fixed frame lengths and compares
 * the result with hand-computed positions. The fixture gives the tests a fresh engine and one
 * object, and run() moves time forward, 0.1 s a frame by default. Completion counters captured by
 * reference show whether an action ran, and how often, after a normal end, a kill or the
 * destruction of the target.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

using namespace platform;

class Tweening : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        obj = GameObject::create("obj");
    }
    void TearDown() override { Engine::initForTests(); }
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) Engine::step(dt);
    }
    GameObject* obj = nullptr;
};

TEST(Easing, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        float mid;
    };
    // The midpoints follow from the curves: OutQuad gives 1 - 0.5^2 = 0.75 and OutQuart gives 1 -
    // 0.5^4 = 0.9375, while the linear and symmetric curves pass through 0.5.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::InOutSine, 0.5f}, Case{Ease::OutQuad, 0.75f},
                   Case{Ease::OutQuart, 0.9375f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(applyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(applyEase(c.ease, 1.0f), 1.0f);
        // Progress outside 0..1 is clamped, so an overlong last frame cannot overshoot the end
        // value.
        EXPECT_EQ(applyEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(applyEase(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.mid, 1e-6);
        float last = 0;
        for (int i = 1; i <= 20; ++i) {
            const float v = applyEase(c.ease, i / 20.0f);
            EXPECT_GE(v, last);
            last = v;
        }
    }
}

TEST_F(Tweening, EndValuesAreExactAndTheActionRunsOnce) {
    obj->transform.localPosition = {0.1f, 0.3f};
    int done = 0;
    Tweens::move(obj, {0.7f, 0.9f, 0}, 0.3f).setEase(Ease::InOutSine).onComplete([&] { ++done; });
    Tweens::scale(obj, {1.3f, 0.7f, 1}, 0.3f);
    Tweens::rotate(obj, 33.3f, 0.3f);
    float v = 0;
    Tweens::value(0.2f, 0.9f, 0.3f, [&](float x) { v = x; });
    EXPECT_EQ(Tweens::activeCount(), 4u);
    run(1);
    EXPECT_GT(obj->transform.localPosition.x, 0.1f);
    EXPECT_LT(obj->transform.localPosition.x, 0.7f);
    EXPECT_EQ(done, 0);
    // Six frames make 0.6 s, twice the duration. The exact comparisons below hold only if the last
    // update writes the end value itself rather than an interpolated one, and the extra frames
    // would expose a second completion.
    run(5);
    EXPECT_EQ(obj->transform.localPosition, Vector3(0.7f, 0.9f, 0));
    EXPECT_EQ(obj->transform.localScale, Vector3(1.3f, 0.7f, 1));
    EXPECT_EQ(obj->transform.localRotation, 33.3f);
    EXPECT_EQ(v, 0.9f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::activeCount(), 0u);
    EXPECT_FALSE(Tweens::isTweening(obj));
}

TEST_F(Tweening, DefaultEaseIsOutQuadAndTheStartIsReadAfterTheDelay) {
    Tweens::move(obj, {100, 0}, 1.0f).setDelay(0.2f);
    run(1);  // still waiting
    EXPECT_EQ(obj->transform.localPosition.x, 0.0f);
    obj->transform.localPosition = {50, 0};
    // Seven frames in total are 0.7 s; less the 0.2 s delay, 0.5 s of the tween has run. OutQuad
    // at one half is 0.75, so x is 50 + 50 * 0.75 = 87.5. A start read before the delay would have
    // given 75.
    run(6);  // the delay ends in the first of these frames, then half the duration runs
    EXPECT_NEAR(obj->transform.localPosition.x, 50 + 50 * 0.75f, 1e-3);
}

TEST_F(Tweening, KillWithAndWithoutCompletion) {
    GameObject* other = GameObject::create("other");
    int doneA = 0, doneB = 0;
    Tweens::move(obj, {10, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++doneA; });
    Tweens::move(other, {20, 0}, 1.0f).onComplete([&] { ++doneB; });
    // Linear, 0.3 of the way to 10, hence 3.
    run(3);
    const float stopped = obj->transform.localPosition.x;
    EXPECT_NEAR(stopped, 3.0f, 1e-4);
    Tweens::kill(obj);
    // Brings the total to 1.3 s, enough for the tween on the other object to finish. This shows
    // that kill() stops the tweens of its own target and leaves the rest running.
    run(10);
    EXPECT_EQ(obj->transform.localPosition.x, stopped);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);

    // With completion: jumps to the end and runs the action once; a tween chained from the action
    // is not killed.
    Tweens::move(obj, {-5, 0}, 1.0f).onComplete([&] {
        ++doneA;
        Tweens::scale(obj, {2, 2, 1}, 0.2f);
    });
    run(1);
    Tweens::kill(obj, true);
    EXPECT_EQ(obj->transform.localPosition.x, -5.0f);
    EXPECT_EQ(doneA, 1);
    EXPECT_TRUE(Tweens::isTweening(obj));
    // 0.3 s outlasts the chained 0.2 s scale tween. The move's action must not run again in these
    // frames, so doneA stays at 1.
    run(3);
    EXPECT_EQ(obj->transform.localScale, Vector3(2, 2, 1));
    EXPECT_EQ(doneA, 1);
}

TEST_F(Tweening, DestroyedTargetStopsSilently) {
    int done = 0;
    // The setter overwrites this on each call, so a call made after the owner's destruction would
    // leave it true. Passing owner as the last argument ties the value tween to that object's
    // life.
    bool setterAfterDestroy = false;
    GameObject* owner = GameObject::create("owner");
    Tweens::move(obj, {10, 0}, 0.5f).onComplete([&] { ++done; });
    Tweens::value(
        0, 1, 0.5f, [&](float) { setterAfterDestroy = owner->isDestroyed(); }, owner)
        .onComplete([&] { ++done; });
    run(1);
    GameObject::destroy(obj);
    GameObject::destroy(owner);
    run(10);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(setterAfterDestroy);
    EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(Tweening, TweenOnNoObjectNeverRuns) {
    int done = 0;
    Tweens::move(nullptr, {1, 1}, 0.1f).setEase(Ease::Linear).onComplete([&] { ++done; });
    EXPECT_EQ(Tweens::activeCount(), 0u);
    run(3);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweening, PathMovesAtOneSpeed) {
    // 10 units along x, then 30 up: 40 units over 4 seconds.
    Tweens::path(obj, {{0, 0}, {10, 0}, {10, 30}}, 4.0f).setEase(Ease::Linear);
    // The speed is 40 units / 4 s = 10 units a second, so after 1 s the object is exactly at the
    // corner. Equal time for both legs would have put it halfway along the first.
    run(10, 0.1f);  // 1 s
    EXPECT_NEAR(obj->transform.localPosition.x, 10, 1e-3);
    EXPECT_NEAR(obj->transform.localPosition.y, 0, 1e-3);
    // 20 units travelled: 10 on the first leg and 10 up the second.
    run(10, 0.1f);  // 2 s
    EXPECT_NEAR(obj->transform.localPosition.x, 10, 1e-3);
    EXPECT_NEAR(obj->transform.localPosition.y, 10, 1e-3);
    // 4.5 s in total, past the end, so the last point is expected exactly.
    run(25, 0.1f);
    EXPECT_EQ(obj->transform.localPosition, Vector3(10, 30));
}

TEST_F(Tweening, MoveWorldReachesTheWorldTarget) {
    GameObject* parent = GameObject::create("parent");
    parent->transform.localPosition = {100, 100};
    parent->transform.localScale = {2, 2, 1};
    obj->setParent(parent);
    Tweens::moveWorld(obj, {120, 80}, 0.2f);
    // The parent sits at 100, 100 with scale 2, so the local target is (120 - 100) / 2 = 10 and
    // (80 - 100) / 2 = -10.
    run(3);
    EXPECT_NEAR(obj->transform.position().x, 120, 1e-4);
    EXPECT_NEAR(obj->transform.position().y, 80, 1e-4);
    EXPECT_NEAR(obj->transform.localPosition.x, 10, 1e-4);
    EXPECT_NEAR(obj->transform.localPosition.y, -10, 1e-4);
}
