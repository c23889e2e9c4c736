/*
 * Checks when coroutines started on a component run, pause and die. A coroutine runs inside
 * startCoroutine until its first wait; after that Engine::step resumes it once its wait is met and
 * its component is active and enabled. The tests pass pointers to local variables into the
 * coroutines, step the engine with chosen frame times and read those variables back. Frame and
 * tick counts are compared with exact numbers, so they rely on the engine reset in the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace platform;

namespace {
class Host : public Component {};

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Must outlive the coroutine frame, because the destructor writes through it.
    bool* flag;
    ~FrameGuard() { *flag = true; }
};

class Coroutines : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::initForTests();
        host = GameObject::create("host")->addComponent<Host>();
    }
    void TearDown() override { Engine::initForTests(); }
    Host* host = nullptr;
};

Routine waitThenMark(float seconds, long long* frame) {
    co_await waitSeconds(seconds);
    *frame = Time::frameCount();
}
}  // namespace

TEST_F(Coroutines, RunsAtOnceUpToTheFirstWait) {
    int stage = 0;
    // The lambda captures nothing on purpose: the closure is a temporary that dies with this
    // statement, whereas parameters are copied into the coroutine frame and stay valid after a
    // wait.
    host->startCoroutine([](int* s) -> Routine {
        *s = 1;
        co_await nextFrame();
        *s = 2;
        co_await nextFrame();
        *s = 3;
    }(&stage));
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(host->runningCoroutines(), 1u);
    Engine::step(0.02f);
    EXPECT_EQ(stage, 2);
    Engine::step(0.02f);
    EXPECT_EQ(stage, 3);
    // A finished coroutine is dropped in the same step that ran its last part.
    EXPECT_EQ(host->runningCoroutines(), 0u);
}

TEST_F(Coroutines, WaitSecondsResumesOnTheFrameWhereTheTimeIsReached) {
    // Started between frames: four steps of 0.1 s make 0.4 s (the float sum is not exactly 0.4).
    long long frame = -1;
    host->startCoroutine(waitThenMark(0.4f, &frame));
    for (int i = 0; i < 3; ++i) Engine::step(0.1f);
    EXPECT_EQ(frame, -1);
    Engine::step(0.1f);
    EXPECT_EQ(frame, 4);

    // Started between frames 4 and 5: frames 5 and 6 make 0.2 s, frame 7 reaches 0.25 s.
    frame = -1;
    host->startCoroutine(waitThenMark(0.25f, &frame));
    Engine::step(0.1f);
    Engine::step(0.1f);
    EXPECT_EQ(frame, -1);
    Engine::step(0.1f);
    EXPECT_EQ(frame, 7);
}

TEST_F(Coroutines, ZeroWaitAndNextFrameNeverResumeInTheFrameTheyStarted) {
    class Starter : public Component {
      public:
        long long resumedAt = -1;
        void update() override {
            // Starts just one coroutine, from inside frame 1.
            if (Time::frameCount() != 1) return;
            startCoroutine([](long long* at) -> Routine {
                // Even a wait of 0 suspends; were it ready at once, resumedAt would already be 1
                // after the first step.
                co_await waitSeconds(0);
                *at = Time::frameCount();
            }(&resumedAt));
        }
    };
    auto* s = GameObject::create("starter")->addComponent<Starter>();
    Engine::step(0.02f);
    EXPECT_EQ(s->resumedAt, -1);
    Engine::step(0.02f);
    EXPECT_EQ(s->resumedAt, 2);
}

TEST_F(Coroutines, NextFixedTickWaitsForATick) {
    long long tickSeen = -1;
    host->startCoroutine([](long long* seen) -> Routine {
        co_await nextFixedTick();
        *seen = Time::fixedTickCount();
    }(&tickSeen));
    Engine::step(0.01f);  // half a tick: nothing yet
    EXPECT_EQ(Time::fixedTickCount(), 0);
    EXPECT_EQ(tickSeen, -1);
    // The two half steps add up to one fixed tick.
    Engine::step(0.01f);
    EXPECT_EQ(tickSeen, 1);
}

TEST_F(Coroutines, RealSecondsFollowTheFramesInTests) {
    bool done = false;
    host->startCoroutine([](bool* d) -> Routine {
        // Two steps give 0.04 s and the third 0.06 s, so the result does not depend on the speed
        // of the machine.
        co_await waitRealSeconds(0.05f);
        *d = true;
    }(&done));
    Engine::step(0.02f);
    Engine::step(0.02f);
    EXPECT_FALSE(done);
    Engine::step(0.02f);
    EXPECT_TRUE(done);
}

TEST_F(Coroutines, DestroyedWithTheirComponentAndNeverResumed) {
    bool resumed = false, frameGone = false;
    host->startCoroutine([](bool* r, bool* gone) -> Routine {
        // Lives in the coroutine frame across the wait, so its flag reports the frame's
        // destruction even when the code after the wait is never reached.
        FrameGuard guard{gone};
        co_await waitSeconds(0.05f);
        *r = true;
    }(&resumed, &frameGone));
    Engine::step(0.02f);
    GameObject::destroy(host->gameObject());
    EXPECT_FALSE(frameGone);  // the object lives until the frame ends
    Engine::step(0.1f);       // would be due now, but the object is being destroyed
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(frameGone);
    // Further steps would expose a handle that was still scheduled after its frame was gone.
    for (int i = 0; i < 5; ++i) Engine::step(0.1f);
    EXPECT_FALSE(resumed);
}

TEST_F(Coroutines, PausedWhileInactiveAndStoppable) {
    int ticks = 0;
    auto counter = [](int* t) -> Routine {
        // Never ends by itself, so only stopping it or destroying its owner releases the frame.
        for (;;) {
            co_await nextFrame();
            ++*t;
        }
    };
    host->startCoroutine(counter(&ticks));
    Engine::step(0.02f);
    EXPECT_EQ(ticks, 1);
    host->gameObject()->setActive(false);
    Engine::step(0.02f);
    EXPECT_EQ(ticks, 1);
    // Reactivated before the component is disabled, so each switch is tested alone.
    host->gameObject()->setActive(true);
    host->setEnabled(false);
    Engine::step(0.02f);
    EXPECT_EQ(ticks, 1);
    host->setEnabled(true);
    Engine::step(0.02f);
    // One step adds one tick: frames missed while paused are not made up.
    EXPECT_EQ(ticks, 2);
    host->stopAllCoroutines();
    EXPECT_EQ(host->runningCoroutines(), 0u);
    Engine::step(0.02f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Coroutines, ASequenceMayStopAllSequencesOfItsComponent) {
    bool afterStop = false, otherRan = false, selfGone = false;
    host->startCoroutine([](bool* ran) -> Routine {
        co_await waitSeconds(1.0f);
        *ran = true;
    }(&otherRan));
    host->startCoroutine([](Host* h, bool* after, bool* gone) -> Routine {
        FrameGuard guard{gone};
        co_await nextFrame();
        // Called from inside a running sequence, whose frame cannot be freed while it is
        // executing; the other sequence has no such limit.
        h->stopAllCoroutines();
        co_await nextFrame();  // the sequence is destroyed here, once it has suspended
        *after = true;
    }(host, &afterStop, &selfGone));
    Engine::step(0.02f);
    EXPECT_TRUE(selfGone);
    EXPECT_EQ(host->runningCoroutines(), 0u);
    // 2 s of steps, well past the 1 s wait of the other sequence, so it would have run if it were
    // still alive.
    for (int i = 0; i < 20; ++i) Engine::step(0.1f);
    EXPECT_FALSE(afterStop);
    EXPECT_FALSE(otherRan);
}
