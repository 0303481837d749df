/*
 * Drives an animator through small state machines and checks which state it is in, how far the
 * clip has played and which events it reported. The fixture builds one animator on a scene object,
 * gives it the states of HeroStates and records its event names; tests set triggers or booleans,
 * advance time and read the result. A parameter takes effect in the next advance, not in the call
 * that sets it, so the state is checked after an advance, except where a controller has just been
 * given. Rows of a table share one animator, so each begins in the state the row before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// The expectations below rest on these lengths, in seconds. The states differ in how they end:
// Idle, Run and Stun loop, Attack names Idle as its successor, and Die names none. Each call
// builds a new controller, so passing the result to SetController again is a real change of
// controller.
std::shared_ptr<const AnimatorController> HeroStates() {
    return std::make_shared<AnimatorController>(
        "Idle", std::vector<AnimatorState>{
                    AnimatorState::Clip("Idle", 1).Looping().OnTrigger("Idle"),
                    AnimatorState::Clip("Run", 0.5f).Looping().OnTrigger("Run"),
                    AnimatorState::Clip("Attack", 1).OnTrigger("Attack").Then("Idle").Event(0.25f, "Hit").Event(0.75f, "Hit2"),
                    AnimatorState::Clip("Die", 2).OnTrigger("Die"),
                    AnimatorState::Clip("Stun", 1).Looping().WhileBool("stunned"),
                });
}

class AnimatorTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        animator = &SceneObject::Create("model").AddComponent<Animator>();
        animator->SetController(HeroStates());
        animator->AddEventListener([this](const std::string& e) { events.push_back(e); });
    }
    // Points at the component added to the scene object; the fixture does not own it, and it is
    // null until SetUp has run.
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

// Half a second takes Attack past its event at 0.25 but not the one at 0.75. The next 0.6 brings
// it to 1.1, beyond its length of 1, so a single Advance reports the second event, then the end,
// and moves on to Idle. The order of the names is part of the expectation.
TEST_F(AnimatorTest, TriggerEntersItsStateOnceAndTheClipReturnsToIdle) {
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("Attack");
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack")) << "consumed by the transition";
    EXPECT_EQ(events, (std::vector<std::string>{"Hit"}));
    animator->Advance(0.6f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(events, (std::vector<std::string>{"Hit", "Hit2", "Attack.End"}));
}

TEST_F(AnimatorTest, SpeedScalesTheClipAndResetAllTriggersCancelsPendingOnes) {
    animator->speed = 2;
    animator->SetTrigger("Attack");
    animator->Advance(0.3f);
    EXPECT_NEAR(animator->stateTime(), 0.6f, 1e-5f);
    animator->SetTrigger("Run");
    animator->SetTrigger("Die");
    // Either trigger would take the animator out of Attack at the next Advance. The reset has to
    // withdraw both and leave the running state alone.
    animator->ResetAllTriggers();
    animator->Advance(0.01f);
    EXPECT_EQ(animator->currentState(), "Attack");
}

// Five seconds go well past the two-second clip. Die neither loops nor names a successor, so the
// animator stays in it.
TEST_F(AnimatorTest, NonLoopingClipWithoutNextHoldsItsLastFrame) {
    animator->SetTrigger("Die");
    animator->Advance(5);
    EXPECT_EQ(animator->currentState(), "Die");
    EXPECT_EQ(events, (std::vector<std::string>{"Die.End"}));
    animator->Advance(5);
    EXPECT_EQ(events.size(), 1u) << "the end is reported once";
}

// Stun loops and names no successor, so its clip never leads out of it; the boolean turning false
// sends the animator back to the default state.
TEST_F(AnimatorTest, BooleanStateLastsWhileTheBooleanIsTrue) {
    animator->SetBool("stunned", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Stun");
    animator->SetBool("stunned", false);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// Here the test world's clock moves the animator, not a direct call. Run lasts 0.5 seconds, so one
// second holds two ends: a looping clip reports its end at each wrap.
TEST_F(AnimatorTest, FrameClockDrivesPlayback) {
    animator->SetTrigger("Run");
    Advance(1.0);
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Run.End"), 2);
}

// The animator counts its set triggers and true booleans to skip transitions when none can fire: repeated
// sets, resets of unset names and names no state uses must leave the counts right.
TEST_F(AnimatorTest, RepeatedSetsAndResetsOfParametersStillDriveTransitions) {
    // If the second set counted again, or a reset of something unset counted down, the count would
    // no longer match the triggers really set, and a later transition could be skipped.
    animator->SetTrigger("Die");
    animator->SetTrigger("Die");
    animator->ResetTrigger("Die");
    animator->ResetTrigger("Die");
    animator->ResetTrigger("never set");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle") << "a trigger set twice and reset is not pending";
    animator->ResetAllTriggers();
    // No state consumes this trigger, so it stays pending; it must not keep Run from being
    // entered.
    animator->SetTrigger("unused by any state");
    animator->SetTrigger("Run");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Run");

    animator->SetBool("stunned", true);
    animator->SetBool("stunned", true);
    // This boolean was never true, so setting it to false must not lower the count. Otherwise one
    // true less one would give zero, and the transition to Stun would be skipped.
    animator->SetBool("other", false);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Stun");
    animator->SetBool("stunned", false);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle") << "one false after two trues ends the state";
    animator->SetBool("stunned", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Stun");

    animator->SetController(HeroStates()); // a new controller starts over at its default state
    EXPECT_EQ(animator->currentState(), "Idle");
    // "stunned" was last set to true, and the next test's last row shows that booleans outlive a
    // change of controller. Attack is expected all the same: its trigger wins over the boolean.
    animator->SetTrigger("Attack");
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnAnimatorAtRestForManyFramesStillSeesEachChangeAtTheNextFrame) {
    // Each step: what changes after frames with nothing to enter, and the state the next frame is in.
    struct Step {
        const char* what;
        std::function<void(Animator&)> change;
        const char* state;
    };
    // The order of the rows matters. The trigger that is reset leaves the animator in Die because
    // the row before entered Die, and the last row needs the boolean to survive the controller
    // that is given after it.
    const std::vector<Step> steps{
        {"a trigger", [](Animator& a) { a.SetTrigger("Run"); }, "Run"},
        {"a boolean that holds a state", [](Animator& a) { a.SetBool("stunned", true); }, "Stun"},
        {"that boolean let go", [](Animator& a) { a.SetBool("stunned", false); }, "Idle"},
        {"a jump by name, then the boolean", [](Animator& a) { a.Play("Run"); a.SetBool("stunned", true); }, "Stun"},
        {"the boolean let go, then a trigger", [](Animator& a) { a.SetBool("stunned", false); a.SetTrigger("Die"); }, "Die"},
        {"a trigger reset before its frame", [](Animator& a) { a.SetTrigger("Run"); a.ResetTrigger("Run"); }, "Die"},
        {"all triggers reset, then one set", [](Animator& a) { a.ResetAllTriggers(); a.SetTrigger("Idle"); }, "Idle"},
        {"a new controller with the boolean already true",
         [](Animator& a) { a.SetBool("stunned", true); a.SetController(HeroStates()); }, "Stun"},
    };
    for (const Step& step : steps) {
        // With the frame after the change, a row takes 0.06 seconds and all eight take 0.48, less
        // than the shortest clip. No clip's end can therefore cause a move that the change should
        // have caused.
        for (int frame = 0; frame < 5; ++frame) animator->Advance(0.01f);
        step.change(*animator);
        animator->Advance(0.01f);
        EXPECT_EQ(animator->currentState(), step.state) << step.what;
    }
}

TEST_F(AnimatorTest, AStateNamedByAnotherIsTheFirstOfThatName) {
    // Two states share a name: whatever names it, a clip's end, a jump, or the second one's own trigger,
    // plays the first (half a second long, the second lasts four).
    const auto states = std::make_shared<AnimatorController>(
        "Idle", std::vector<AnimatorState>{
                    AnimatorState::Clip("Idle", 1).Looping(),
                    AnimatorState::Clip("Hit", 0.5f).OnTrigger("Hit").Then("Recover"),
                    AnimatorState::Clip("Recover", 0.5f).Then("Idle"),
                    AnimatorState::Clip("Recover", 4).Looping().OnTrigger("Recover"),
                    AnimatorState::Clip("Spin", 1).OnTrigger("Spin").Then("Nowhere"),
                    AnimatorState::Clip("Guard", 2).Looping().WhileBool("guard"),
                });
    animator->SetController(states);
    // at the end of "Hit", when asked: another controller, whose "Recover" lasts two seconds
    bool swapAtHitEnd = false;
    // The controller is replaced from inside the event, while the Advance that reported it is
    // still running. The successor's name is then looked up in the new controller: 0.1 of the 0.6
    // seconds is left, which is 0.05 of its two-second "Recover", where the old one would give
    // 0.2.
    animator->AddEventListener([&](const std::string& e) {
        if (e == "Hit.End" && swapAtHitEnd)
            animator->SetController(std::make_shared<AnimatorController>(
                "Idle", std::vector<AnimatorState>{AnimatorState::Clip("Idle", 1).Looping(),
                                                   AnimatorState::Clip("Recover", 2)}));
    });
    struct Step {
        const char* what;
        std::function<void(Animator&)> change;
        float seconds;
        const char* state;
        // Time in the state divided by its clip's length. It tells the two "Recover" states apart,
        // which the name cannot.
        float normalized;
    };
    // Time beyond a clip's end carries over into the next state. In the first row 0.6 seconds less
    // 0.5 for "Hit" leave 0.1, which is 0.2 of the first "Recover"; the second would give 0.025.
    // The next row adds 0.5, which ends that clip and leaves 0.1 for "Idle". "Spin" names a state
    // that does not exist, so it stays, and its normalized time runs on past 1.
    const std::vector<Step> steps{
        {"a clip's end moves on to the state it names", [](Animator& a) { a.SetTrigger("Hit"); }, 0.6f, "Recover", 0.2f},
        {"and on from there", [](Animator&) {}, 0.5f, "Idle", 0.1f},
        {"the second state's trigger", [](Animator& a) { a.SetTrigger("Recover"); }, 0.1f, "Recover", 0.2f},
        {"which ends as the first", [](Animator&) {}, 0.5f, "Idle", 0.1f},
        {"a clip naming no state holds its last frame", [](Animator& a) { a.SetTrigger("Spin"); }, 1.5f, "Spin", 1.5f},
        {"a jump by name", [](Animator& a) { a.Play("Recover"); }, 0.25f, "Recover", 0.5f},
        {"a boolean", [](Animator& a) { a.SetBool("guard", true); }, 0.5f, "Guard", 0.25f},
        {"the boolean held: not entered again", [](Animator&) {}, 0.5f, "Guard", 0.5f},
        {"the boolean let go", [](Animator& a) { a.SetBool("guard", false); }, 0.5f, "Idle", 0.5f},
        {"another controller given at a clip's end", [&](Animator& a) { swapAtHitEnd = true; a.SetTrigger("Hit"); },
         0.6f, "Recover", 0.05f},
    };
    for (const Step& step : steps) {
        step.change(*animator);
        animator->Advance(step.seconds);
        EXPECT_EQ(animator->currentState(), step.state) << step.what;
        EXPECT_NEAR(animator->normalizedTime(), step.normalized, 1e-5f) << step.what;
    }
}

} // namespace
