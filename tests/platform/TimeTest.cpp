/*
 * Feeds chosen frame lengths to the engine clock and checks the figures derived from them: clamped
 * and smoothed delta, elapsed times, frame count and fixed ticks. Two tests go through
 * Engine::step, while the last calls Time::beginFrame directly.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Time.h"

using namespace platform;

class TimeSteps : public ::testing::Test {
  protected:
    void SetUp() override { Engine::initForTests(); }
};

TEST_F(TimeSteps, DeltaIsClampedAndCounted) {
    Engine::step(0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    Engine::step(-1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    Engine::step(0.05f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_NEAR(Time::time(), 0.15, 1e-6);
    EXPECT_EQ(Time::frameCount(), 3);
    // Real time follows the unclamped steps in tests.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.55, 1e-6);
}

TEST_F(TimeSteps, SmoothDeltaMovesTowardTheFrameTime) {
    Engine::step(0.02f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
    Engine::step(0.1f);
    const float first = Time::smoothDeltaTime();
    EXPECT_GT(first, 0.02f);
    EXPECT_LT(first, 0.1f);
    for (int i = 0; i < 60; ++i) Engine::step(0.1f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.1f, 1e-4);
}

TEST_F(TimeSteps, FixedTicksAccumulate) {
    struct Case {
        float dt;
        int frames;
        long long ticks;
    };
    // A tick is 0.02 s and the unused part carries over. Two frames of 0.05 give 2 and then 3
    // ticks; seven of 0.01 give 3 with 0.01 left; six of 1/60 add up to 0.1 s, so 5.
    for (Case c : {Case{0.02f, 10, 10}, Case{0.05f, 2, 5}, Case{0.01f, 7, 3}, Case{1.0f / 60, 6, 5}}) {
        Time::resetForTests();
        int sum = 0;
        for (int i = 0; i < c.frames; ++i) sum += Time::beginFrame(c.dt);
        EXPECT_EQ(Time::fixedTickCount(), c.ticks) << "dt " << c.dt;
        EXPECT_EQ(sum, c.ticks) << "dt " << c.dt;
    }
}
