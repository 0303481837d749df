/*
 * Drives a monster's visual side in a content world and checks its chase state, attack sound, boss
 * glow, facing and model swaps. SetUp puts identity and animation on one object and links them by
 * hand, then adds the visual parts and a hero to chase. Tests of behaviour go through Spawn, then
 * move time on and read state or position. Tests of the model call RefreshVisual and RemoveVisual
 * directly.
 */
#include <gtest/gtest.h>

#include "battle/ContentWorld.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"

namespace {

using namespace game;
using engine::SceneObject;

class MobAnimationTest : public testsupport::ContentWorld {
protected:
    void SetUp() override {
        ContentWorld::SetUp();
        mob = &SceneObject::Create("Mob");
        identity = &mob->AddComponent<MobIdentity>();
        animation = &mob->AddComponent<MobAnimation>();
        identity->mobAnimation = animation;
        SetUpMobVisuals(*mob, *animation);
        identity->HP = identity->MaxHP = SoftNumber(100);
        hero = &SceneObject::Create("Hero");
    }
    // A living monster put at a point, its model loaded, running at the hero.
    void Spawn(engine::Vector3 at, bool isBoss = false) {
        animation->RefreshVisual("Mobs/Visuals/monster_01");
        animation->Reset(hero, at, isBoss);
        Frame();
    }
    const std::string& State() const { return animation->animator->currentState(); }
    // Skips children that are destroyed but still listed under the parent, so a model on its way
    // out does not count as a second one.
    size_t LiveChildren() const {
        size_t n = 0;
        for (const auto& child : mob->children())
            n += child->IsDestroyed() ? 0 : 1;
        return n;
    }
    SceneObject* mob = nullptr;
    SceneObject* hero = nullptr;
    MobAnimation* animation = nullptr;
    MobIdentity* identity = nullptr;
};

TEST_F(MobAnimationTest, AttackReachAndDetectionDistanceBoundTheChase) {
    setting().MonsterDetectionDistance = 37.5f;
    const struct {
        float distance;
        const char* state;
        bool moves;
    } cases[] = {{5, "Attack", false}, {5.01f, "Run", true}, {30, "Run", true}, {37.5f, "Idle", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Spawn({c.distance, 0, 0});
        EXPECT_EQ(State(), c.state);
        EXPECT_FLOAT_EQ(animation->tagetDis[1], 1406.25f);
        Advance(0.4);
        EXPECT_EQ(mob->transform().position().x < c.distance, c.moves);
    }
}

TEST_F(MobAnimationTest, AttackShowsItsSoundOnlyWhileTheMonsterLives) {
    Spawn({3, 0, 0});
    Advance(0.35);
    EXPECT_EQ(animation->audioSource->oneShots().size(), 1u);
    Advance(3);
    identity->HP = SoftNumber(0); // killed during the swing
    Advance(0.35);
    EXPECT_TRUE(animation->audioSource->oneShots().empty());
    Advance(5);
    EXPECT_TRUE(animation->audioSource->oneShots().empty()) << "the loop ends with the monster";
}

TEST_F(MobAnimationTest, ABossRoarsAndGlowsAndANormalResetPutsTheGlowOut) {
    Spawn({20, 0, 0}, true);
    EXPECT_TRUE(animation->bossParticle->isPlaying());
    ASSERT_FALSE(animation->audioSource->oneShots().empty());
    EXPECT_EQ(animation->audioSource->oneShots()[0].clip, animation->bossSoundList[0]);
    Spawn({20, 0, 0}, false);
    EXPECT_FALSE(animation->bossParticle->isEmitting());
}

TEST_F(MobAnimationTest, AStandingMonsterTurnsToFaceTheHero) {
    // Distance 4 is inside the attack reach of 5, so the monster stands and turns; from x = 4 the
    // way to the hero is (-1, 0, 0).
    Spawn({4, 0, 0});
    Advance(4);
    const engine::Vector3 facing = mob->transform().forward();
    EXPECT_NEAR(facing.x, -1, 0.05);
    EXPECT_NEAR(facing.z, 0, 0.1);
}

TEST_F(MobAnimationTest, RefreshVisualReplacesTheModelWithoutLeavingTheOldOne) {
    const size_t before = LiveChildren();
    // The parent's scale differs from one, so a model that copied it or made up for it would fail
    // the local scale check.
    mob->transform().SetLocalScale({1.75f, 1.75f, 1.75f});
    for (const char* path :
         {"Mobs/Visuals/monster_01", "Mobs/Visuals/monster_02", "Mobs/Visuals/RuneMob_01"}) {
        SCOPED_TRACE(path);
        animation->RefreshVisual(path);
        Frame();
        ASSERT_TRUE(animation->visual);
        EXPECT_EQ(animation->visual->parent(), mob);
        EXPECT_EQ(animation->visual->transform().localPosition(), engine::Vector3::zero());
        EXPECT_EQ(animation->visual->transform().localScale(), engine::Vector3::one())
            << "the template's own scale";
        EXPECT_EQ(animation->animator.get(), animation->visual->GetComponent<engine::Animator>());
        EXPECT_EQ(LiveChildren(), before + 1);
    }
    // No model comes from this path: the old one still goes, visual ends up empty and the child
    // count is back at its starting value.
    animation->RefreshVisual("Mobs/Visuals/monster_99");
    Frame();
    EXPECT_FALSE(animation->visual);
    EXPECT_EQ(LiveChildren(), before);
}

TEST_F(MobAnimationTest, RemoveVisualWaitsItsDelay) {
    animation->RefreshVisual("Mobs/Visuals/monster_01");
    animation->RemoveVisual(1);
    Advance(0.5);
    EXPECT_TRUE(animation->visual);
    Advance(0.6);
    EXPECT_FALSE(animation->visual);
    animation->RefreshVisual("Mobs/Visuals/monster_01");
    // A delay of zero removes the model within the call, as the next check runs without a frame in
    // between.
    animation->RemoveVisual(0);
    EXPECT_FALSE(animation->visual);
}

} // namespace
