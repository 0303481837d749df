/*
 * Steps particle effects through frames of a quarter second and checks when they emit, when they
 * are merely alive and when they have stopped. An effect emits for its duration and then stays
 * alive until its lifetime has run out. Effect builds one on a new object and Frames moves the
 * clock, so each expectation can be counted in frames. The last test wakes a resting effect in
 * several ways and expects the same timing from each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::TestWorld {
protected:
    ParticleSystem& Effect(float duration, float lifetime, bool loop = false, SceneObject* parent = nullptr) {
        auto& p = SceneObject::Create("Effect", parent).AddComponent<ParticleSystem>();
        p.duration = duration;
        p.startLifetime = lifetime;
        p.loop = loop;
        return p;
    }
    void Frames(int count) {
        // A quarter second is exact in binary, so sums of frames meet durations such as 0.5
        // without rounding.
        for (int i = 0; i < count; ++i)
            Frame(0.25);
    }
};

TEST_F(ParticleSystemTest, EmitsForItsDurationThenLivesOnForTheLifetime) {
    // Four frames of emission, then two more in which the last particles live on.
    ParticleSystem& p = Effect(1.0f, 0.5f);
    EXPECT_TRUE(p.isStopped());
    p.Play();
    EXPECT_TRUE(p.isEmitting());
    Frames(3);
    EXPECT_TRUE(p.isEmitting());
    Frames(1);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.IsAlive());
    Frames(2);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleSystemTest, LoopKeepsPlayingUntilStopped) {
    ParticleSystem& p = Effect(0.5f, 0.25f, true);
    p.Play();
    Frames(5);
    EXPECT_TRUE(p.isEmitting());
    // Five frames make 1.25 seconds, which is two full loops of 0.5 and 0.25 into the third.
    EXPECT_FLOAT_EQ(p.time(), 0.25f);
    // A plain Stop ends the emission only. What is already out lives one more frame, the lifetime
    // of 0.25.
    p.Stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.IsAlive());
    Frames(1);
    EXPECT_FALSE(p.IsAlive());

    p.Play();
    p.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleSystemTest, ClearEndsWhatNoLongerEmits) {
    ParticleSystem& p = Effect(0.25f, 5.0f);
    p.Play();
    p.Clear();
    EXPECT_TRUE(p.isPlaying()); // still emitting
    Frames(1);
    EXPECT_TRUE(p.IsAlive());
    // The lifetime of 5 seconds has hardly begun, but with emission over and the particles cleared
    // nothing keeps the effect alive.
    p.Clear();
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenFollowTheirParentAndGameTimeScales) {
    ParticleSystem& parent = Effect(0.5f, 0);
    ParticleSystem& child = Effect(0.5f, 0, false, &parent.gameObject());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    // At scale 0 the four frames add no game time, so an effect of half a second is still alive
    // after them.
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_TRUE(parent.IsAlive());
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_FALSE(parent.IsAlive());

    // With false, Play leaves the children at rest, and IsAlive(false) asks about the parent
    // alone.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    EXPECT_TRUE(parent.IsAlive(false));
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(parent.IsAlive());
}

// Plays an effect from its Update when asked: a behaviour of the frame loop waking another.
class Starter : public Behaviour {
public:
    ParticleSystem* effect = nullptr;

protected:
    void Update() override {
        // The pointer is emptied before Play is called, so one request plays the effect once and
        // not in every later frame.
        if (effect) std::exchange(effect, nullptr)->Play();
    }
};

TEST_F(ParticleSystemTest, AnEffectAtRestRunsAgainWhenPlayed) {
    // The three objects are created in this order so that one starter updates before the effect
    // and the other after it.
    Starter& before = SceneObject::Create("Before").AddComponent<Starter>();
    ParticleSystem& p = Effect(0.5f, 0);
    Starter& after = SceneObject::Create("After").AddComponent<Starter>();
    struct Wake {
        const char* how;
        std::function<void()> play; // plays it, by the end of a frame at the latest
    };
    const std::vector<Wake> wakes = {
        {"played", [&] { p.Play(); }},
        {"shown again, playing when shown",
         [&] {
             p.playOnAwake = true;
             p.gameObject().SetActive(false);
             p.gameObject().SetActive(true);
             p.playOnAwake = false;
         }},
        {"played by a behaviour updated before it", [&] {
             before.effect = &p;
             Frames(1);
         }},
        {"played by a behaviour updated after it", [&] {
             after.effect = &p;
             Frames(1);
         }},
    };
    for (const Wake& w : wakes) {
        // The previous way of waking has run out by now, so each one starts from an effect at
        // rest.
        Frames(3); // at rest for some frames
        ASSERT_TRUE(p.isStopped()) << w.how;
        w.play();
        EXPECT_TRUE(p.isEmitting()) << w.how;
        Frames(1);
        // The frame in which a starter calls Play adds no time, whichever side of the effect it
        // updates on. Each way therefore reads 0.25 after this one frame.
        EXPECT_FLOAT_EQ(p.time(), 0.25f) << w.how;
        Frames(1);
        EXPECT_TRUE(p.isStopped()) << w.how << ": its emission ended";
    }
}

} // namespace
