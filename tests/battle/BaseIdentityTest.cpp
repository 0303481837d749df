/*
 * Checks the follow-up damage that an attack can start after its direct hit. The actor under test
 * books every hit with the engine time, so a test attacks, advances the clock and then reads
 * amounts and times from the bookings. It serves as attacker and target at once, which works
 * because its damage method only books. Later tests cover attacks without a follow-up, the limited
 * slots, and stopping one actor or the whole scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneObject.h"
#include "game/battle/BaseIdentity.h"
#include "game/shell/InGameUtil.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// Books what it is given, with the time it arrived.
struct Booking : BaseIdentity {
    struct Hit {
        std::string damage;
        double at;
        bool critical;
    };
    std::vector<Hit> hits;
    // Booking the direct hit before the follow-ups start puts it at index 0, where the tests
    // expect it.
    void AttackByDemage(DamageInfo info, BaseIdentity* target, KillCallback kill) override {
        PrcDemage(info, target, kill);
        StartFollowUps(info, target, kill);
    }
    void PrcDemage(DamageInfo info, BaseIdentity*, KillCallback) override {
        hits.push_back({info.damageToGive.ToString(), engine::Time::time(), info.isCritical});
    }
};

class BaseIdentityTest : public testsupport::TestWorld {
protected:
    void SetUp() override { actor = &engine::SceneObject::Create("monster").AddComponent<Booking>(); }
    // The index counts from zero: 1 is the second skill, 2 the third and -1 a basic attack. The
    // critical flag is set so that a tick can be seen to drop it.
    DamageInfo Hit(int skillIdx, long long extra) {
        DamageInfo info;
        info.damageToGive = BigInteger(1000);
        info.damageToGive_2 = BigInteger(extra);
        info.iSkillIdx = skillIdx;
        info.isExSkillUse = true;
        info.isCritical = true;
        return info;
    }
    Booking* actor = nullptr;
};

TEST_F(BaseIdentityTest, SkillTwoExtraDealsTenTicksHalfASecondApart) {
    // Ten ticks share the extra of 95, and 95 / 10 drops its fraction, so each deals 9.
    actor->AttackByDemage(Hit(1, 95), actor, {});
    Advance(6);
    ASSERT_EQ(actor->hits.size(), 11u);
    EXPECT_EQ(actor->hits[0].damage, "1000");
    for (size_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(actor->hits[i].damage, "9");
        EXPECT_FALSE(actor->hits[i].critical) << "ticks show no tier";
        // A tick can only land on a frame, hence one frame of slack.
        EXPECT_NEAR(actor->hits[i].at, 0.5 * static_cast<double>(i), 1.0 / 60 + 1e-9);
    }
}

TEST_F(BaseIdentityTest, SkillThreeExtraBooksItsDamageOnceAfterAThirdOfASecond) {
    actor->AttackByDemage(Hit(2, 777), actor, {});
    Advance(0.25);
    EXPECT_EQ(actor->hits.size(), 1u);
    Advance(1);
    ASSERT_EQ(actor->hits.size(), 2u);
    EXPECT_EQ(actor->hits[1].damage, "777");
    EXPECT_NEAR(actor->hits[1].at, 0.3, 1.0 / 60 + 1e-9);
}

TEST_F(BaseIdentityTest, BasicAttacksAndPlainSkillsHaveNoFollowUp) {
    DamageInfo basic = Hit(-1, 500);
    DamageInfo plain = Hit(1, 500);
    plain.isExSkillUse = false;
    actor->AttackByDemage(basic, actor, {});
    actor->AttackByDemage(plain, actor, {});
    EXPECT_EQ(actor->followUpCount(), 0u);
    Advance(6);
    EXPECT_EQ(actor->hits.size(), 2u);
}

TEST_F(BaseIdentityTest, SevenFollowUpsKeepFiveSlotsAndAStopEndsAllSeven) {
    for (int i = 0; i < 7; ++i) actor->AttackByDemage(Hit(1, 100), actor, {});
    EXPECT_EQ(actor->followUpCount(), 5u);
    Advance(1.2); // two ticks each
    const size_t before = actor->hits.size();
    // Seven direct hits plus two ticks, at 0.5 s and 1.0 s, from each of seven routines make 21,
    // although only five slots are counted.
    EXPECT_EQ(before, 7u + 7u * 2u);
    actor->StopAttackByDemageDotCoroutine();
    EXPECT_EQ(actor->followUpCount(), 0u);
    Advance(6);
    EXPECT_EQ(actor->hits.size(), before) << "the two routines whose slots were reused stop too";
}

TEST_F(BaseIdentityTest, EndOfABattleStopsTheFollowUpsOfEveryActorInTheScene) {
    auto& other = engine::SceneObject::Create("hero").AddComponent<Booking>();
    // One actor gets the ticking follow-up and the other the delayed hit, so the stop is tried on
    // both kinds.
    actor->AttackByDemage(Hit(1, 100), actor, {});
    other.AttackByDemage(Hit(2, 100), &other, {});
    InGameUtil::CharactersStopAttackByDemageDotCoroutine();
    EXPECT_EQ(actor->followUpCount(), 0u);
    EXPECT_EQ(other.followUpCount(), 0u);
    Advance(6);
    EXPECT_EQ(actor->hits.size(), 1u) << "no tick after the stop";
    EXPECT_EQ(other.hits.size(), 1u) << "no delayed extra hit after the stop";
}

} // namespace
