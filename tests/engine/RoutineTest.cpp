/*
 * Drives coroutines by stepping an engine by hand and compares the order in which they write to a
 * shared log. A Runner holds the routines and the log, and the fixture builds one engine and one
 * Runner for each test. StartCoroutine runs a routine up to its first wait, and later engine steps
 * carry it on. The tests cover the kinds of wait, nesting, and the ways a routine ends: by
 * finishing, by a stop, with its owner, or by an exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

// The routines are member coroutines that reach log and flag through this, so they depend on the
// Runner being alive whenever they resume.
struct Runner : Behaviour {
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled() {
        co_await WaitForSeconds(1.0f);
        log.push_back("scaled");
    }
    Routine Real() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine While() {
        // The mirror of Until: it goes on once flag is false.
        co_await WaitWhile([this] { return flag; });
        log.push_back("while");
    }
    Routine Inner() {
        co_await WaitForSeconds(0.5f);
        log.push_back("inner");
    }
    Routine Outer() {
        // Inner is awaited directly and gets no handle of its own, so stopping Outer has to end it
        // too.
        co_await Inner();
        log.push_back("outer");
    }
    // Has no end of its own, so each "tick" stands for one frame in which it was still running.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine Throws() {
        // Waiting first makes the exception arise inside an engine step and not inside
        // StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the engine is up before r's initialiser
    // creates an object.
    Engine engine;
    Runner& r = SceneObject::Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleRealWaitDoesNot) {
    Time::SetTimeScale(0.5f);
    r.StartCoroutine(r.Scaled());
    r.StartCoroutine(r.Real());
    // At half speed 1.05 real seconds are 0.525 scaled ones, so just the real wait is over. After
    // another second the scaled clock stands near 1.025 and the other wait ends too.
    engine.RunFor(1.05, 0.05);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real"}));
    engine.RunFor(1.0, 0.05);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaits) {
    Time::SetTimeScale(0);
    r.StartCoroutine(r.Scaled());
    engine.RunFor(5, 0.1);
    EXPECT_TRUE(r.log.empty());
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOneStepPerFrame) {
    r.StartCoroutine(r.Frames());
    // Checked before any step: "f0" was written inside StartCoroutine.
    EXPECT_EQ(r.log, (std::vector<std::string>{"f0"}));
    engine.Step(0.01);
    EXPECT_EQ(r.log.back(), "f1");
    engine.Step(0.01);
    EXPECT_EQ(r.log.back(), "f2");
}

TEST_F(RoutineTest, WaitUntilAndWaitWhile) {
    r.StartCoroutine(r.Until());
    r.flag = true;
    // flag is already true here, so While has to wait, while Until, started with flag false, is
    // now free to go on.
    r.StartCoroutine(r.While());
    engine.Step(0.01);
    EXPECT_EQ(r.log, (std::vector<std::string>{"until"}));
    r.flag = false;
    engine.Step(0.01);
    EXPECT_EQ(r.log, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, NestedRoutineRunsBeforeItsCallerResumes) {
    auto h = r.StartCoroutine(r.Outer());
    engine.RunFor(0.6, 0.05);
    // One more frame leaves room for Outer to resume after Inner has ended.
    engine.Step(0.05);
    EXPECT_EQ(r.log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheNestedRoutine) {
    auto h = r.StartCoroutine(r.Outer());
    h.Stop();
    engine.RunFor(1, 0.05);
    EXPECT_TRUE(r.log.empty());
    // A nested routine left behind would still be counted here.
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirBehaviourAndObjectActivity) {
    r.StartCoroutine(r.Forever());
    engine.Step(0.01);
    ASSERT_EQ(r.log.size(), 1u);
    r.gameObject().SetActive(false);
    engine.RunFor(0.1, 0.01);
    EXPECT_EQ(r.log.size(), 1u);
    r.gameObject().SetActive(true);
    auto h = r.StartCoroutine(r.Forever());
    EXPECT_TRUE(h.running());
    Destroy(r.gameObject());
    engine.Step(0.01);
    // The handle can still be asked after its owner has been destroyed and a frame has passed.
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStartedAfterTheOwnersStopStillStopWithIt) {
    auto outer = r.StartCoroutine(r.Outer()); // nested: Inner waits under it
    r.StopAllCoroutines();
    EXPECT_FALSE(outer.running());
    auto first = r.StartCoroutine(r.Forever());
    engine.Step(0.01);
    ASSERT_TRUE(first.running());
    auto second = r.StartCoroutine(r.Outer());
    // Both routines must be over as soon as this returns, with no step in between, although they
    // were started after StopAllCoroutines.
    r.gameObject().SetActive(false);
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(second.running());
    EXPECT_EQ(engine.routines().activeCount(), 0u);
    r.gameObject().SetActive(true);
    r.StartCoroutine(r.Frames());
    engine.RunFor(0.05, 0.01);
    // The single "tick" comes from the one frame first was given. Had it come back with the
    // object, more ticks would stand among the later entries.
    EXPECT_EQ(r.log, (std::vector<std::string>{"tick", "f0", "f1", "f2"}));
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    r.gameObject().SetActive(false);
    EXPECT_FALSE(r.StartCoroutine(r.Forever()).running());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto bad = r.StartCoroutine(r.Throws());
    auto good = r.StartCoroutine(r.Forever());
    engine.RunFor(0.05, 0.01);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
}

TEST_F(RoutineTest, WaitForAnotherStartedRoutine) {
    auto inner = r.StartCoroutine(r.Inner());
    // The Runner and the handle are passed as parameters because a coroutine keeps its parameters
    // in its own frame, while a lambda's captures stay in the lambda object.
    auto waiter = [](Runner& self, RoutineHandle other) -> Routine {
        co_await WaitFor(other);
        self.log.push_back("after");
    };
    r.StartCoroutine(waiter(r, inner));
    engine.RunFor(0.7, 0.05);
    EXPECT_EQ(r.log, (std::vector<std::string>{"inner", "after"}));
}

} // namespace
