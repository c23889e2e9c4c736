// What a frame asks of the frames after it, and when a paced loop runs the next one: at the full
// rate while something moves, at the ambient rate for decorative loops, and otherwise at the next
// scheduled change, an event or the wall clock's next second. Time stays exact across a rest.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Decorations.h"
#include "platform/FrameLoop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace platform;
using Rate = FrameDemand::Rate;

namespace {
class Host : public Component {};

class FramePacing : public ::testing::Test {
  protected:
    void SetUp() override { Engine::initForTests(); }
    void TearDown() override { Engine::initForTests(); }
    static Routine waitThenSet(float seconds, bool* done) {
        co_await waitSeconds(seconds);
        *done = true;
    }
    static Routine everyFrame() {
        while (true) co_await nextFrame();
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST_F(FramePacing, NothingLiveRests) {
    GameObject::create("still");
    Engine::step(0.02f);
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Rest);
    EXPECT_TRUE(std::isinf(FrameLoop::demand().wakeAt));
}

TEST_F(FramePacing, WhatMovesSetsTheRate) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Rate rate;
    };
    const Case cases[] = {
        {"a tween", [] { Tweens::move(GameObject::create("o"), {5, 0, 0}, 1.0f); }, Rate::Full},
        {"an ambient tween", [] { Tweens::move(GameObject::create("o"), {5, 0, 0}, 1.0f).setAmbient(); },
         Rate::Ambient},
        {"a held pointer", [] { Input::injectPointerDown({10, 10}); }, Rate::Full},
        {"a sequence waiting for the next frame",
         [] { GameObject::create("h")->addComponent<Host>()->startCoroutine(everyFrame()); }, Rate::Full},
        {"a looping animation",
         [] {
             auto* a = GameObject::create("a")->addComponent<Animator>();
             AnimClip c;
             c.loop = true;
             c.scale = {{0, 1}, {0.5f, 1.1f}};
             a->addState("pulse", c);
             a->setDefaultState("pulse");
         },
         Rate::Full},
        {"an ambient looping animation",
         [] {
             auto* a = GameObject::create("a")->addComponent<Animator>();
             AnimClip c;
             c.loop = true;
             c.scale = {{0, 1}, {0.5f, 1.1f}};
             a->addState("breathe", c);
             a->setDefaultState("breathe");
             a->ambient = true;
         },
         Rate::Ambient},
        {"an animation with nothing to move",
         [] { Animator::buildDefault(*GameObject::create("idle")->addComponent<Animator>()); }, Rate::Rest},
    };
    for (const Case& c : cases) {
        Engine::initForTests();
        c.setUp();
        Engine::step(0.02f);
        Engine::step(0.02f);
        EXPECT_EQ(FrameLoop::demand().rate, c.rate) << c.what;
    }
}

// A panel covering the screen: the decorations beneath it (outside the cover) ask for no frames,
// its own still do, and those beneath ask again once it is gone.
TEST_F(FramePacing, DecorationsBeneathAScreenCoverRest) {
    const auto breathing = [](GameObject* o) {
        auto* a = o->addComponent<Animator>();
        AnimClip c;
        c.loop = true;
        c.scale = {{0, 1}, {0.5f, 1.1f}};
        a->addState("breathe", c);
        a->setDefaultState("breathe");
        a->ambient = true;
    };
    struct Case {
        const char* what;
        std::function<void(GameObject* menu, GameObject* panel)> setUp;
        Rate covered;
    };
    const Case cases[] = {
        {"an ambient animation beneath", [&](GameObject* menu, GameObject*) { breathing(menu); }, Rate::Rest},
        {"an ambient tween beneath",
         [](GameObject* menu, GameObject*) {
             Tweens::move(menu, {5, 0, 0}, 10.0f).setAmbient();
         },
         Rate::Rest},
        {"a delayed ambient tween beneath",
         [](GameObject* menu, GameObject*) {
             Tweens::move(menu, {5, 0, 0}, 10.0f).setDelay(1).setAmbient();
         },
         Rate::Rest},
        {"an ambient animation on the panel",
         [&](GameObject*, GameObject* panel) { breathing(GameObject::create("glow", panel)); },
         Rate::Ambient},
        {"a tween beneath that is not decorative",
         [](GameObject* menu, GameObject*) {
             Tweens::move(menu, {5, 0, 0}, 10.0f);
         },
         Rate::Full},
    };
    for (const Case& c : cases) {
        Engine::initForTests();
        GameObject* menu = GameObject::create("menu");
        GameObject* panel = GameObject::create("panel");
        panel->addComponent<ScreenCover>();
        c.setUp(menu, panel);
        Engine::step(0.02f);
        Engine::step(0.02f);
        EXPECT_EQ(FrameLoop::demand().rate, c.covered) << c.what;
        if (c.covered == Rate::Rest) {
            EXPECT_TRUE(std::isinf(FrameLoop::demand().wakeAt)) << c.what;
            // The panel gone, what was beneath it asks again (the delayed tween for its start).
            panel->setActive(false);
            Engine::step(0.02f);
            EXPECT_TRUE(FrameLoop::demand().rate != Rate::Rest || std::isfinite(FrameLoop::demand().wakeAt))
                << c.what << ", the panel gone";
        }
    }
}

// Frames drawn while the panel is up (for the panel, or the wall clock) show the decorations
// beneath it unchanged; they go on once it is gone.
TEST_F(FramePacing, DecorationsBeneathAScreenCoverHoldStill) {
    GameObject* title = GameObject::create("title");
    auto* a = title->addComponent<Animator>();
    AnimClip c;
    c.loop = true;
    c.scale = {{0, 1}, {0.5f, 1.1f}, {1, 1}};
    a->addState("breathe", c);
    a->setDefaultState("breathe");
    a->ambient = true;
    GameObject* walker = GameObject::create("walker");
    Tweens::move(walker, {5, 0, 0}, 10.0f).setAmbient();
    GameObject* panel = GameObject::create("panel");
    panel->addComponent<ScreenCover>();
    for (int i = 0; i < 10; ++i) Engine::step(0.02f);
    EXPECT_FLOAT_EQ(title->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(walker->transform.localPosition.x, 0.0f);
    panel->setActive(false);
    for (int i = 0; i < 10; ++i) Engine::step(0.02f);
    EXPECT_GT(title->transform.localScale.x, 1.0f);
    EXPECT_GT(walker->transform.localPosition.x, 0.0f);
}

TEST_F(FramePacing, ScheduledChangesGiveTheWakeTime) {
    // A sequence waiting 2 s of game time and a tween starting after 3 s: the earlier one is the wake.
    bool done = false;
    GameObject::create("h")->addComponent<Host>()->startCoroutine(waitThenSet(2.0f, &done));
    Tweens::move(GameObject::create("o"), {1, 0, 0}, 0.5f).setDelay(3.0f);
    Engine::step(0.02f);
    Engine::step(0.02f);
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Rest);
    // The wait began at 0 s (real time follows the frames in tests): it ends at 2 s.
    EXPECT_NEAR(FrameLoop::demand().wakeAt, 2.0, 1e-3);
    FrameLoop::requestFrameAt(Time::realtimeSinceStartup() + 0.5);  // an explicit request is earlier
    EXPECT_NEAR(FrameLoop::demand().wakeAt, Time::realtimeSinceStartup() + 0.5, 1e-6);
}

TEST_F(FramePacing, AFrameAfterARestAdvancesByTheWholeRest) {
    // The loop slept 1.98 s (nothing was moving): the one frame after it reaches the wait's end,
    // as continuous frames would have, and the smoothed step sees the rest once.
    bool done = false;
    GameObject::create("h")->addComponent<Host>()->startCoroutine(waitThenSet(2.0f, &done));
    Engine::step(0.02f);
    Engine::step(0.02f);
    const float smooth = Time::smoothDeltaTime();
    const double before = Time::time();
    FrameLoop::runFrame(1.98f, true);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Time::time() - before, 1.98, 1e-6);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.98f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 1.98f);
    FrameLoop::runFrame(0.02f);
    EXPECT_NEAR(Time::smoothDeltaTime(), smooth, 1e-6) << "the smoothing goes on from before the rest";
    // Without the rest the step is a stall and clamped.
    FrameLoop::runFrame(1.98f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

// A screen nobody touches rests whole: its decorations go on for a while, then hold still and ask
// for no frames (so no picture changes on the wall clock's wakes either), and the next touch sets
// them off again from where they stood, without jumping over the rest.
TEST_F(FramePacing, DecorationsHoldStillOnceNobodyTouchesAndGoOnWithoutAJump) {
    Decorations::setRestAfter(2.0);
    GameObject* walker = GameObject::create("walker");
    Tweens::move(walker, {100, 0, 0}, 20.0f).setEase(Ease::Linear).setAmbient();  // 5 units a second
    GameObject* late = GameObject::create("late");
    Tweens::move(late, {100, 0, 0}, 20.0f).setDelay(3.0f).setAmbient();  // sets off at 3 s
    auto* title = GameObject::create("title")->addComponent<Animator>();
    AnimClip breathe;
    breathe.loop = true;
    breathe.duration = 3.0f;
    breathe.scale = {{0, 1}, {1.5f, 1.5f}, {3.0f, 1}};
    title->addState("breathe", breathe);
    title->setDefaultState("breathe");
    title->ambient = true;
    for (int i = 0; i < 38; ++i) FrameLoop::runFrame(0.05f);  // 1.9 s
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Ambient);
    EXPECT_FALSE(Decorations::held());
    for (int i = 0; i < 6; ++i) FrameLoop::runFrame(0.05f);  // 2.2 s: nothing touched for 2 s
    EXPECT_TRUE(Decorations::held());
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Rest);
    EXPECT_TRUE(std::isinf(FrameLoop::demand().wakeAt)) << "the delayed decoration asks for no wake either";
    const float x = walker->transform.localPosition.x;
    const float scale = title->gameObject()->transform.localScale.x;
    FrameLoop::runFrame(1.0f, true);  // the wall clock's wakes
    FrameLoop::runFrame(30.0f, true);
    EXPECT_FLOAT_EQ(walker->transform.localPosition.x, x);
    EXPECT_FLOAT_EQ(title->gameObject()->transform.localScale.x, scale);
    EXPECT_FLOAT_EQ(late->transform.localPosition.x, 0.0f) << "its delay does not run out while held";
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Rest);
    // A touch after a 5 s rest: they go on, by one short step rather than the whole rest.
    Input::injectPointerDown({10, 10});
    FrameLoop::runFrame(5.0f, true);
    EXPECT_FALSE(Decorations::held());
    EXPECT_GT(walker->transform.localPosition.x, x);
    EXPECT_LE(walker->transform.localPosition.x, x + 5.0f * Decorations::kMaxStep + 1e-3f);
    Input::injectPointerUp({10, 10});
    FrameLoop::runFrame(0.05f);
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Full) << "the release is input too";
    FrameLoop::runFrame(0.05f);
    EXPECT_EQ(FrameLoop::demand().rate, Rate::Ambient);
}

TEST_F(FramePacing, WhenTheNextFrameIsDue) {
    FrameDemand full, ambient, rest, soon, within, later, due;
    full.full();
    ambient.ambient();
    soon.at(10.3);
    within.at(10.9);
    due.at(9.9);
    later.at(50.0);
    struct Case {
        const char* what;
        const FrameDemand* demand;
        double now, phase, expected;
    };
    // The last frame began at 10.0 s, 0.25 s into a second of the wall clock.
    const Case cases[] = {
        {"full rate", &full, 10.004, 0.25, 1.0 / 60 - 0.004},
        {"full rate, late already", &full, 10.5, 0.25, 0.0},
        {"ambient rate", &ambient, 10.0, 0.25, 1.0 / FrameLoop::kAmbientRate},
        {"rest: the wall clock's next second", &rest, 10.1, 0.25, 0.75 + 0.002 - 0.1},
        {"rest: a change scheduled before it", &soon, 10.1, 0.25, 0.2},
        // The scheduled frame comes within a second of the last one: the wall clock's displays
        // turn over in it, without a frame of their own.
        {"rest: one scheduled after it within the second", &within, 10.1, 0.25, 0.8},
        {"rest: one scheduled more than a second on", &later, 10.1, 0.25, 0.75 + 0.002 - 0.1},
        {"a change already due waits for the full-rate step", &due, 10.0, 0.25, 1.0 / 60},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FrameLoop::secondsUntilDue(*c.demand, 10.0, c.now, c.phase), c.expected, 1e-9) << c.what;
    EXPECT_GT(kInf, FrameLoop::secondsUntilDue(rest, 10.0, 10.0, 0.0)) << "a rest always has an end";
}
