/*
 * Checks the frame clock against hand-fed step lengths, and the random generator for its range
 * ends and for equal draws from equal seeds.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Random.h"

using namespace engine;

TEST(TimeTest, FrameClockCapsScaledDeltaButNotUnscaled) {
    Engine engine;
    engine.Step(1.0); // a long hitch
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    Time::SetTimeScale(2);
    engine.Step(0.1);
    // A step of 0.1 at scale 2 gives 0.2, while the real-time clocks add the raw steps, 1.0 + 0.1
    // = 1.1, untouched by cap or scale.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.1);
    EXPECT_NEAR(Time::unscaledTime(), 1.1, 1e-9);
}

TEST(RandomTest, IntegerRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        sawMin |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range, (5, 5) or (5, 2), returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, SeededDrawsRepeat) {
    Random::InitState(42);
    std::vector<int> a, b;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}
