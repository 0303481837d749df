/*
 * Checks the echo, a companion that follows the hero, chases the hero's target and strikes it with
 * attacks and skills. The first fixture builds hero, monsters and echo by hand with round damage
 * numbers, so single steps, cooldowns and effects can be timed to a few frames. Most of its tests
 * call InitEcho first, and Reset where the state machine should run; others start an attack step
 * directly as a coroutine. The second fixture loads the main scene and watches the same echo in a
 * running stage battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EchoAnimation.h"
#include "game/battle/EchoIdentity.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "services/MainThread.h"
#include "support/InlineServerBackend.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

constexpr const char* kEchoId = "Echo_01";

// The controller is static, so it is built on the first call and shared by every model made here.
// Idle and Run loop until another trigger comes, while the attack and skill clips run once and
// return to Idle by themselves.
SceneObject& BuildTestModel(const std::string& name) {
    static const auto controller = std::make_shared<engine::AnimatorController>(
        "Idle", std::vector<engine::AnimatorState>{
                    engine::AnimatorState::Clip("Idle", 1).Looping().OnTrigger("Idle"),
                    engine::AnimatorState::Clip("Run", 1).Looping().OnTrigger("Run"),
                    engine::AnimatorState::Clip("Attack", 0.5f).OnTrigger("Attack").Then("Idle"),
                    engine::AnimatorState::Clip("Skill 1", 1).OnTrigger("Skill 1").Then("Idle"),
                    engine::AnimatorState::Clip("Skill 2", 1).OnTrigger("Skill 2").Then("Idle"),
                    engine::AnimatorState::Clip("Skill 3", 1).OnTrigger("Skill 3").Then("Idle"),
                });
    auto& model = SceneObject::Create(name);
    model.AddComponent<engine::Animator>().SetController(controller);
    return model;
}

/// A step that only notes the kind it was given.
engine::Routine NoteKind(EchoSkillKind kind, std::vector<EchoSkillKind>* noted) {
    noted->push_back(kind);
    co_return;
}

/// Runs the echo's attack step a number of times in a row.
engine::Routine Repeat(EchoIdentity* echo, EchoSkillKind kind, int times) {
    // Waiting for each step to end before starting the next keeps the steps from overlapping.
    for (int i = 0; i < times; ++i)
        co_await echo->ProcessAttack(kind);
}

// The hero at the origin facing +z, monsters placed by hand, and the echo object as the stage builds it.
class EchoTest : public testsupport::ActorWorld {
protected:
    void SetUp() override {
        // A multiplier of 100 is a percentage, so a basic hit deals the base damage of 100, the
        // unit in which the tally tests count.
        numbers->FinalBaseAttackDamage = 100;
        numbers->BaseAttackMultiplierByBasicAttack = 100;
        ResetHero();
        // The template has to be registered before InitEcho asks for the model; an id without one
        // gives an echo without a model.
        engine::Resources::RegisterTemplate(EchoModelPath(kEchoId),
                                            []() -> SceneObject& { return BuildTestModel(kEchoId); });
        engine::Resources::RegisterTemplate("Auras/Model/aura_01",
                                            []() -> SceneObject& { return SceneObject::Create("aura_01"); });
        SceneObject& object = SceneObject::Create("Echo", actors);
        agent = &object.AddComponent<engine::NavAgent>();
        agent->speed = 8;
        agent->stoppingDistance = 2;
        echo = &object.AddComponent<EchoIdentity>();
        animation = &object.AddComponent<EchoAnimation>();
        visual = &object.AddComponent<EchoVisual>();
        // Echo and animation share the one agent of their object, so both work with the same
        // movement.
        echo->_navMeshAgent = agent;
        animation->_navMeshAgent = agent;
        // Comes after the components are added, since it fills in the animation's attack records
        // that the effect tests read.
        SetUpEchoVisuals(object, *animation);
        LearnSkills({1, 1, 1});
    }

    /// Skill records of those levels with rows of power 1, so skill hits deal the base damage.
    void LearnSkills(std::array<int, 3> levels) {
        // Clearing first lets a test call this again with other levels and not end up with doubled
        // records.
        user().SkillInfo.clear();
        user().EnchantSkillInfo.clear();
        for (int i = 1; i <= 3; ++i) {
            const std::string n = "0" + std::to_string(i);
            // The table rows outlive the call, unlike the user's records, so a row is added only
            // if its id is not there yet.
            if (!balance->SkillInfoList.FindById("skill_" + n)) {
                SkillInfoModel row;
                row.Id = "skill_" + n;
                row.EffectPower = "1";
                AddRow(balance->SkillInfoList, row);
                EnchantSkillInfoModel enchantRow;
                enchantRow.Id = "enchant_skill_" + n;
                enchantRow.EffectPowerValue = 1;
                AddRow(balance->EnchantSkillInfoList, enchantRow);
            }
            auto skill = std::make_shared<SkillModel>();
            skill->Id = "skill_" + n;
            // The loop counts from 1 to match the ids, the array from 0. A level of 0 stands for a
            // skill that is not learned.
            skill->Level = levels[static_cast<size_t>(i - 1)];
            user().SkillInfo.push_back(skill);
            auto enchant = std::make_shared<EnchantSkillModel>();
            enchant->Id = "enchant_skill_" + n;
            enchant->Level = 1;
            user().EnchantSkillInfo.push_back(enchant);
        }
    }

    // The default id has a template. Passing nullopt or an unknown id sets the echo up without a
    // model.
    void InitEcho(std::optional<std::string> id = std::string(kEchoId)) { echo->Init(hero, id, ""); }

    /// The states the echo passes through in that many seconds, each noted once when entered.
    std::vector<EchoState> StatesFor(double seconds, std::vector<EchoState> states = {}) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            // The state is read before the frame runs, so one entered in the very last frame is
            // not noted. A list handed in is continued, and its last state is not repeated.
            if (states.empty() || states.back() != echo->CurrentState())
                states.push_back(echo->CurrentState());
            Frame();
        }
        return states;
    }

    OptionManager& Options() {
        // Created on first use, so tests that do not ask for the options run without this object.
        if (!options) options = &SceneObject::Create("Options").AddComponent<OptionManager>();
        return *options;
    }

    engine::NavAgent* agent = nullptr;
    EchoIdentity* echo = nullptr;
    EchoAnimation* animation = nullptr;
    EchoVisual* visual = nullptr;
    OptionManager* options = nullptr;
};

// --- the state machine

TEST_F(EchoTest, AFarEchoFollowsTheHeroFirstThenChasesTheTargetWhereverItLeads) {
    // The huge health keeps the monster alive for the whole run, so the chase cannot end with its
    // death.
    MobIdentity& mob = Mob({0, 0, 12}, 1000000000);
    hero->FindTarget();
    ASSERT_EQ(hero->TargetIdentity(), &mob);
    echo->transform().SetPosition({-12, 0, 0});
    InitEcho();
    // Read between InitEcho and Reset, so that the Idle before the first move is part of the
    // sequence.
    const std::vector<EchoState> first{echo->CurrentState()};
    // With false the echo stays where it was put, 12 units from the hero, and has to walk; true
    // would place it beside the hero.
    echo->Reset(false);
    const std::vector<EchoState> states = StatesFor(8, first);
    const std::vector<EchoState> expected{EchoState::Idle, EchoState::FollowingHero, EchoState::Idle,
                                          EchoState::Chasing, EchoState::Attacking};
    EXPECT_EQ(states, expected) << "attacking never looks back at the hero, who stays far behind";
    EXPECT_GE(CommonUtil::DistanceMultiply(echo->transform().position(), hero->transform().position()),
              EchoIdentity::DistanceToHero);
    EXPECT_LT(mob.HP, mob.MaxHP);
}

TEST_F(EchoTest, WithoutATargetTheEchoWaitsBesideTheHero) {
    echo->transform().SetPosition({7, 0, 7});
    InitEcho();
    echo->Reset(true);
    // Reset(true) drops the earlier position and puts the echo one unit to the side of the hero,
    // who stands at the origin.
    EXPECT_EQ(echo->transform().position(), Vector3(-1, 0, 0));
    EXPECT_EQ(StatesFor(2), std::vector<EchoState>{EchoState::Idle});
}

TEST_F(EchoTest, AnEchoWithoutAModelChasesButNeverStrikes) {
    MobIdentity& mob = Mob({0, 0, 3});
    hero->FindTarget();
    // Two ways to have no model: no id at all, and an id for which no template is registered.
    for (const std::optional<std::string>& id :
         {std::optional<std::string>(), std::optional<std::string>("echo_99")}) {
        InitEcho(id);
        EXPECT_FALSE(echo->HasModel());
        echo->Reset(true);
        const std::vector<EchoState> states = StatesFor(3);
        // The Attacking state is still entered once the target is close. What is missing without a
        // model is the hit, as the untouched health shows.
        EXPECT_NE(std::find(states.begin(), states.end(), EchoState::Attacking), states.end());
        EXPECT_EQ(states.back() == EchoState::Chasing || states.back() == EchoState::Attacking, true);
        EXPECT_EQ(mob.HP, mob.MaxHP);
    }
}

TEST_F(EchoTest, LosingTheModelCancelsTheAttackUnderWay) {
    MobIdentity& mob = Mob({0, 0, 2});
    hero->FindTarget();
    InitEcho();
    echo->Reset(true);
    // Waits at most one second for a step to begin. The limit turns an echo that does not attack
    // into a failed assertion and not an endless loop.
    for (int i = 0; i < 60 && !echo->IsAttacking(); ++i)
        Frame();
    ASSERT_TRUE(echo->IsAttacking());
    // Health is taken while the step is under way and before its hit is due, so any later loss
    // would come from a step that was not cancelled.
    const SoftNumber before = mob.HP;
    echo->UpdateVisual("", "");
    echo->Reset(false);
    EXPECT_FALSE(echo->IsAttacking());
    Advance(1);
    EXPECT_EQ(mob.HP, before) << "the cancelled step did not land, and no other began";
    // The target is still there, so the echo goes on through its states and does not fall back to
    // Idle.
    EXPECT_NE(echo->CurrentState(), EchoState::Idle);
}

// --- cooldowns and skills

TEST_F(EchoTest, CooldownsAreSevenTwelveAndTwentySecondsLessTheAccessoryBonus) {
    struct Case {
        float bonus;
        std::array<float, 3> seconds;
    };
    // The bonus is a fraction taken off the full time: with 0.25, 7 s becomes 7 * 0.75 = 5.25 s,
    // 12 s becomes 9 s and 20 s becomes 15 s.
    for (const Case& c : {Case{0, {7, 12, 20}}, Case{0.25f, {5.25f, 9, 15}}}) {
        user().AccessoryCoolTimeDownBonus = c.bonus;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(echo->FinalSkillCooldown(i), c.seconds[static_cast<size_t>(i)]) << c.bonus;
    }
}

TEST_F(EchoTest, ASkillIsReadyOnceItsCooldownHasRunAndRestartsWhenUsed) {
    InitEcho();
    Advance(6.9);
    // A normal attack has no cooldown, so it is accepted at once, while skill 1 still lacks 0.1 s.
    EXPECT_TRUE(echo->ResetSkillCoolTimeWhenSkillUse(EchoSkillKind::NONE));
    EXPECT_FALSE(echo->ResetSkillCoolTimeWhenSkillUse(EchoSkillKind::Skill_01));
    // Brings the elapsed time to 7.1 s, just past the first cooldown. A successful call also sets
    // that skill's elapsed time back to 0.
    Advance(0.2);
    EXPECT_TRUE(echo->ResetSkillCoolTimeWhenSkillUse(EchoSkillKind::Skill_01));
    EXPECT_FLOAT_EQ(echo->_elapsedSkillCooldowns[0], 0);
    EXPECT_FALSE(echo->ResetSkillCoolTimeWhenSkillUse(EchoSkillKind::Skill_02)) << "12 s not yet run";
    // Longer than the longest cooldown, so each of the three counters would run past its limit if
    // it were not held there.
    Advance(30);
    EXPECT_EQ(echo->_elapsedSkillCooldowns, (std::array<float, 3>{7, 12, 20})) << "held at the full cooldown";
    InitEcho();
    EXPECT_EQ(echo->_elapsedSkillCooldowns, (std::array<float, 3>{0, 0, 0}))
        << "a new battle starts them afresh";
}

TEST_F(EchoTest, TheHighestReadyLearnedSkillIsChosen) {
    struct Case {
        std::array<int, 3> levels;
        double seconds;
        EchoSkillKind chosen;
    };
    // The times fall between the cooldowns of 7, 12 and 20 s: at 13 s skills 1 and 2 are ready and
    // the higher one wins, and at 6 s none is. With skill 3 at level 0 the choice drops to skill 2
    // even after 21 s.
    const Case cases[]{
        {{1, 1, 1}, 21, EchoSkillKind::Skill_03},
        {{1, 1, 0}, 21, EchoSkillKind::Skill_02}, // skill 3 not learned
        {{1, 1, 1}, 13, EchoSkillKind::Skill_02},
        {{1, 1, 1}, 8, EchoSkillKind::Skill_01},
        {{1, 1, 1}, 6, EchoSkillKind::NONE},
        {{0, 0, 0}, 21, EchoSkillKind::NONE},
    };
    for (const Case& c : cases) {
        LearnSkills(c.levels);
        InitEcho();
        Advance(c.seconds);
        std::vector<EchoSkillKind> noted;
        // StartCoroutine runs the routine up to its first wait, and the step given here has none,
        // so the chosen kind can be read without running a frame.
        echo->StartCoroutine(
            echo->TryUseSkill([&noted](EchoSkillKind kind) { return NoteKind(kind, &noted); }));
        EXPECT_EQ(noted, std::vector<EchoSkillKind>{c.chosen}) << c.seconds;
        EXPECT_EQ(echo->CurrentSkillKind(), c.chosen);
    }
}

TEST_F(EchoTest, OnlyTheAutoSkillOptionLetsTheEchoUseSkills) {
    Mob({0, 0, 2}, 1000000000);
    hero->FindTarget();
    for (const bool autoSkill : {false, true}) {
        Options().SetIsAutoSkillOn(autoSkill);
        InitEcho();
        echo->Reset(true);
        bool usedSkill = false;
        // The run of 25 s outlasts the longest cooldown of 20 s, so with the option off it is not
        // a lack of time that keeps skills away.
        for (int frame = 0; frame < 25 * 60; ++frame) {
            usedSkill = usedSkill || echo->IsUsingSkill();
            Frame();
        }
        EXPECT_EQ(usedSkill, autoSkill);
        EXPECT_EQ(echo->CurrentSkillKind() != EchoSkillKind::NONE, autoSkill);
    }
}

// --- the attack step

TEST_F(EchoTest, SkillTwoStrikesTheConeFarAndEveryDirectionNear) {
    // Zero degrees points along +z and the angle grows towards +x, so 90 degrees at distance 5
    // gives about (5, 0, 0).
    auto at = [](float degrees, float distance) {
        const float r = degrees * 3.14159265f / 180;
        return Vector3{std::sin(r) * distance, 0, std::cos(r) * distance};
    };
    struct Case {
        float degrees, distance;
        bool struck;
    };
    // The pairs enclose each limit. At 15 units 50 degrees is struck and 70 is not; straight
    // behind, 9 units is struck and 11 is not; straight ahead, 15 is struck and 21 is not.
    const Case cases[]{
        {0, 15, true},    {50, 15, true}, {70, 15, false}, {180, 9, true},
        {180, 11, false}, {0, 21, false}, {120, 4, true},
    };
    std::vector<MobIdentity*> mobs;
    for (const Case& c : cases)
        mobs.push_back(&Mob(at(c.degrees, c.distance)));
    // Stands where a living monster would be struck, so only its zero health can keep it out.
    MobIdentity& dead = Mob(at(0, 5));
    dead.HP = SoftNumber(0);
    InitEcho();
    // The step is started directly, without Reset, so the test does not depend on cooldowns or on
    // the state machine choosing this skill.
    echo->StartCoroutine(echo->ProcessAttack(EchoSkillKind::Skill_02));
    EXPECT_TRUE(echo->IsUsingSkill());
    Advance(1.1); // 0.6 + 1.4 at speed 2
    EXPECT_FALSE(echo->IsAttacking());
    for (size_t i = 0; i < mobs.size(); ++i)
        EXPECT_EQ(mobs[i]->HP < mobs[i]->MaxHP, cases[i].struck)
            << cases[i].degrees << " " << cases[i].distance;
    EXPECT_EQ(dead.HP, SoftNumber(0)) << "the dead are skipped";
}

TEST_F(EchoTest, AttackSpeedAndTheSpeedBuffSetTheStepsTiming) {
    struct Case {
        int speedBuffTier;
        float attackSpeed;
        double hitAfter, endAfter; // seconds
    };
    // The base step hits after 0.15 s and ends after 0.6 s. The first buff tier or an attack speed
    // of 2 each halves both times.
    for (const Case& c : {Case{0, 1, 0.15, 0.6}, Case{1, 1, 0.075, 0.3}, Case{0, 2, 0.075, 0.3}}) {
        user().SpeedBuffTier = c.speedBuffTier;
        numbers->FinalAttackSpeed = c.attackSpeed;
        MobIdentity& mob = Mob({0, 0, 2}, 1000000000);
        InitEcho();
        echo->StartCoroutine(echo->ProcessAttack(EchoSkillKind::NONE));
        // A margin of a little over two frames on either side of each moment. In the first case
        // health is read at 0.11 s and 0.19 s, and the step is checked at 0.56 s and 0.64 s.
        const double m = 0.04;
        Advance(c.hitAfter - m);
        EXPECT_EQ(mob.HP, mob.MaxHP);
        Advance(2 * m);
        EXPECT_LT(mob.HP, mob.MaxHP);
        Advance(c.endAfter - c.hitAfter - 2 * m);
        EXPECT_TRUE(echo->IsAttacking());
        Advance(2 * m);
        EXPECT_FALSE(echo->IsAttacking()) << c.speedBuffTier << " " << c.attackSpeed;
        // The next case places its monster on the same spot, so this one is killed to leave a
        // single living target.
        mob.HP = SoftNumber(0);
    }
}

TEST_F(EchoTest, TheEchosHitsAreBookedAndAKillIsReportedOnce) {
    MobIdentity& mob = Mob({0, 0, 2}, 250);
    InitEcho();
    // Health goes from 250 to 150, 50 and -50, so the third hit kills. Steps four and five find no
    // living target and book nothing. The last hit counts with its full 100, not the 50 that were
    // left.
    echo->StartCoroutine(Repeat(echo, EchoSkillKind::NONE, 5));
    Advance(3.5);
    EXPECT_LE(mob.HP, SoftNumber(0));
    EXPECT_EQ(stage->tally.damage, BigInteger(300)) << "three hits of 100; the dead are not struck again";
    EXPECT_EQ(stage->tally.kills, 1);
}

TEST_F(EchoTest, WithoutABonusNoNormalAttackDoubles) {
    user().AccessoryDoubleAttackBonus = 0;
    Mob({0, 0, 2}, 1000000000);
    InitEcho();
    echo->StartCoroutine(Repeat(echo, EchoSkillKind::NONE, 150));
    // Each step takes 0.6 s, so 150 of them need 90 s. Allowing 0.62 s per step gives 93 s and
    // leaves room for rounding to whole frames.
    Advance(150 * 0.62);
    EXPECT_EQ(stage->tally.damage, BigInteger(150 * 100));
    user().AccessoryDoubleAttackBonus = 1;
    // One step with a bonus of 1 adds two hits of 100 to the tally, which is not cleared in
    // between.
    echo->StartCoroutine(Repeat(echo, EchoSkillKind::NONE, 1));
    Advance(0.7);
    EXPECT_EQ(stage->tally.damage, BigInteger(150 * 100 + 200)) << "a full bonus always doubles";
}

TEST_F(EchoTest, TheExRollTurnsANormalAttackIntoExSkillOne) {
    setting().IsSkillEx = true;
    SkillExInfoModel row;
    row.Id = "skillex_01";
    row.EffectPowerValue = 9000; // at level 2 an effect power of 100: a million of a million
    AddRow(balance->SkillExInfoList, row);
    auto extra = std::make_shared<SkillExModel>();
    extra->Id = "skillex_01";
    extra->Level = 2;
    user().SkillExInfo = {extra};
    EchoSkillKind played = EchoSkillKind::NONE;
    // The roll is certain with this row, so one call is enough. The kind to play comes back
    // through the second argument, the return value only says whether the roll succeeded.
    EXPECT_TRUE(echo->CheckSkillExUse(EchoSkillKind::NONE, played));
    EXPECT_EQ(played, EchoSkillKind::Skill_01);
    EXPECT_FALSE(echo->CheckSkillExUse(EchoSkillKind::Skill_01, played));
    EXPECT_FALSE(echo->CheckSkillExUse(EchoSkillKind::Skill_02, played)) << "skill 2 has no Ex record";
    // A record at level 0 counts as not owned: the roll that was certain before now fails, and the
    // kind stays a normal attack.
    extra->Level = 0;
    EXPECT_FALSE(echo->CheckSkillExUse(EchoSkillKind::NONE, played));
    EXPECT_EQ(played, EchoSkillKind::NONE);
}

// --- visuals

TEST_F(EchoTest, TheModelChangesOnlyWhenTheIdsSaySo) {
    // An aura alone brings no model; the empty echo id decides.
    EXPECT_EQ(visual->Init("", "aura_01"), nullptr);
    // Held as a Ref because the object is destroyed further down: the Ref then tests false, where
    // a plain pointer would dangle.
    const engine::Ref<SceneObject> first = visual->UpdateModel(kEchoId, "");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), &echo->gameObject());
    EXPECT_EQ(visual->UpdateModel(kEchoId, kEchoId), first.get()) << "nothing changed";
    EXPECT_EQ(visual->UpdateModel(kEchoId, "Echo_02"), nullptr) << "the same id after another one clears";
    EXPECT_FALSE(first) << "the old model is gone";
    EXPECT_TRUE(visual->_curEchoId.empty());
    // The call before this one emptied _curEchoId, so the very same arguments now find nothing on
    // show and build a fresh model.
    SceneObject* again = visual->UpdateModel(kEchoId, "Echo_02");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(visual->Model(), again);
    EXPECT_EQ(visual->UpdateModel("", ""), nullptr);
}

TEST_F(EchoTest, TheAuraNeedsAModelAndATemplate) {
    visual->UpdateAura("aura_01");
    EXPECT_EQ(visual->Aura(), nullptr) << "no model, no aura";
    InitEcho();
    ASSERT_TRUE(echo->HasModel());
    // Goes through the echo this time, which hands the id on to its visual.
    echo->UpdateAura("aura_01");
    ASSERT_NE(visual->Aura(), nullptr);
    EXPECT_EQ(visual->Aura()->transform().localScale(), Vector3::one() * 0.8f);
    EXPECT_NE(visual->Aura()->GetComponent<AuraVisual>(), nullptr);
    echo->UpdateAura("aura_99");
    EXPECT_EQ(visual->Aura(), nullptr) << "a missing aura template leaves the echo without aura";
    // The id is remembered even though no aura could be built for it.
    EXPECT_EQ(visual->_curAuraId, "aura_99");
}

TEST_F(EchoTest, SkillEffectsPlayOnTheirTimingAndStayWhereTheyWereCast) {
    struct Case {
        int skill;
        bool isEx;
        float speed;
        double normalAt, exAt; // seconds after the call; -1 never
    };
    const double frame = 1.0 / 60;
    // Skill 1 plays either the normal or the Ex effect, while skills 2 and 3 play both when Ex.
    // Speed 2 halves the times of skill 2. For skill 3 it halves only the normal effect's time,
    // from 1 s to 0.5 s, and the Ex effect follows 0.25 s later at either speed.
    const Case cases[]{
        {1, false, 1, 0.5, -1},    {1, true, 1, -1, 0.5}, {2, false, 1, 0.18, -1}, {2, true, 1, 0.18, 0.09},
        {2, true, 2, 0.09, 0.045}, {3, true, 1, 1, 1.25}, {3, true, 2, 0.5, 0.75},
    };
    InitEcho();
    for (const Case& c : cases) {
        AttackResources& record = c.skill == 1   ? animation->_skill1Attack
                                  : c.skill == 2 ? animation->_skill2Attack
                                                 : animation->_skill3Attack;
        // The same effects serve several cases and their counts keep growing, so a play is
        // recognised by a count above the one taken here.
        const int normalPlays = record.attackEffect->playCount(),
                  exPlays = record.exAttackEffect->playCount();
        if (c.skill == 1) animation->PlaySkill1AttackAnimation(nullptr, c.isEx, c.speed);
        if (c.skill == 2) animation->PlaySkill2AttackAnimation(nullptr, c.isEx, c.speed);
        if (c.skill == 3) animation->PlaySkill3AttackAnimation(nullptr, c.isEx, c.speed);
        double normalAt = -1, exAt = -1;
        // 120 frames are 2 s, well past the latest expected effect at 1.25 s. Only the first rise
        // of each count is recorded.
        for (int i = 1; i <= 120; ++i) {
            Frame();
            if (normalAt < 0 && record.attackEffect->playCount() > normalPlays) normalAt = i * frame;
            if (exAt < 0 && record.exAttackEffect->playCount() > exPlays) exAt = i * frame;
        }
        const std::string what = std::to_string(c.skill) + (c.isEx ? " ex " : " ") + std::to_string(c.speed);
        // the effect plays on the frame after it is placed
        for (const auto& [seen, expected] : {std::pair{normalAt, c.normalAt}, std::pair{exAt, c.exAt}}) {
            // An effect that should stay silent must still have its start value of -1 after the
            // full 2 s.
            if (expected < 0) {
                EXPECT_LT(seen, 0) << what;
            } else {
                EXPECT_NEAR(seen, expected, 3 * frame) << what;
            }
        }
        if (normalAt >= 0) {
            // A cast effect hangs under the actors' root and not under the echo, so it does not
            // move along when the echo walks on.
            EXPECT_EQ(record.attackEffect->gameObject().parent(), actors) << what;
        }
    }
}

TEST_F(EchoTest, ASecondSetUpKeepsTheEffectsPlacementsThoughACastEffectStandsInTheWorld) {
    echo->transform().SetPosition({5, 0, 0});
    InitEcho();
    // The same effect object is used for both casts; setting the echo up again does not replace
    // it.
    engine::ParticleSystem* effect = animation->_skill2Attack.attackEffect.get();
    for (int cast = 0; cast < 2; ++cast) {
        animation->PlaySkill2AttackAnimation(nullptr, false, 1);
        Advance(0.5);
        EXPECT_EQ(effect->gameObject().parent(), actors);
        // The echo stands at x = 5, so the effect's own offset is (0, 0.5, 3). A set-up that took
        // the placement of an effect standing in the world for its offset would shift the second
        // cast.
        EXPECT_EQ(effect->transform().position(), Vector3(5, 0.5f, 3)) << "cast " << cast;
        InitEcho(); // a new stage sets the echo up again
    }
}

TEST_F(EchoTest, SkillOneLiftsTheModelAndSetsItDownAgain) {
    InitEcho();
    SceneObject* model = visual->Model();
    ASSERT_NE(model, nullptr);
    animation->PlaySkill1AttackAnimation(nullptr, false, 1);
    // Half a second in, the model is near the top of its lift, and 0.3 s later it must be back at
    // exactly zero, with no height left over for the next cast.
    Advance(0.5);
    EXPECT_NEAR(model->transform().localPosition().y, EchoAnimation::kSkill1LiftHeight, 0.1f);
    Advance(0.3);
    EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
    // The clip lasts 1 s and only 0.8 s have passed, so the model lands before the animation
    // returns to Idle.
    EXPECT_EQ(model->GetComponent<engine::Animator>()->currentState(), "Skill 1");
}

// --- in the stage battle of the main scene

// The main scene as the game builds it, the local player signed in with a main echo, hunting on auto.
class EchoStageTest : public testsupport::TestWorld {
protected:
    // The order matters: shared state is reset and the server, the scenes and the auto hunt are
    // prepared before the main scene loads. The echo is fetched only after the sign-in has had
    // time to finish.
    void SetUp() override {
        MercenaryIdentity::ResetShared();
        testsupport::UseTestServer();
        RegisterScenes();
        HuntOnAuto();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2); // the sign-in chain
        stage = IngameMainController::Instance();
        ASSERT_NE(stage, nullptr);
        echo = stage->_echoIdentity.get();
        ASSERT_NE(echo, nullptr);
    }
    IngameMainController* stage = nullptr;
    EchoIdentity* echo = nullptr;
};

TEST_F(EchoStageTest, TheMainEchoShowsItsModelBesideTheHero) {
    const EchoVisual* visual = echo->GetComponent<EchoVisual>();
    ASSERT_NE(visual, nullptr);
    ASSERT_NE(visual->Model(), nullptr);
    EXPECT_EQ(visual->Model()->name(), kEchoId);
    EXPECT_TRUE(echo->HasModel());
    EXPECT_EQ(echo->gameObject().parent(), stage->actors.get());
    Advance(5);
    // The limit is wide because the echo leaves the hero's side to chase targets while the battle
    // runs.
    EXPECT_LT(
        Vector3::Distance(echo->transform().position(), stage->GetHeroIdentity()->transform().position()),
        15);
}

TEST_F(EchoStageTest, TheEquippedAuraReachesTheEchoWithTheHerosGear) {
    const EchoVisual* visual = echo->GetComponent<EchoVisual>();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->Aura(), nullptr);
    // The inventory is changed directly, so nothing shows until RefreshHeroVisual carries the id
    // to the echo. The aura is there when that call returns, without a frame in between.
    ServerNetworkManager::LiveInventory()->AuraId = "aura_01";
    stage->RefreshHeroVisual(false);
    ASSERT_NE(visual->Aura(), nullptr);
    EXPECT_EQ(visual->Aura()->name(), "aura_01");
    ServerNetworkManager::LiveInventory()->AuraId.clear();
    stage->RefreshHeroVisual(false);
    EXPECT_EQ(visual->Aura(), nullptr);
}

TEST_F(EchoStageTest, AStageChangeSetsTheEchoUpAgainWithItsModel) {
    // Longer than the full 20 s cooldown, so the counters have had time to fill before the stage
    // changes.
    Advance(25);
    stage->InitBattle(false);
    Advance(1);
    EXPECT_TRUE(echo->HasModel());
    ASSERT_NE(echo->GetComponent<EchoVisual>()->Model(), nullptr);
    // Only about 1 s has run since InitBattle, so a counter that was reset is still below 2.
    EXPECT_LT(echo->_elapsedSkillCooldowns[2], 2) << "the cooldowns start afresh";
    bool attacked = false;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frame();
        attacked = attacked || echo->IsAttacking();
    }
    EXPECT_TRUE(attacked) << "the echo goes on fighting";
}

TEST_F(EchoStageTest, WhileTheHeroHoldsBackTheEchosHitsKillAndAreBooked) {
    // Without auto the hero does not attack, so hits booked from here on cannot come from the
    // hero's own steps.
    UIManager::Instance()->IsAutoOn = false;
    HeroIdentity* hero = stage->heroIdentity.get();
    Advance(6); // the hero's step and the mercenary's placed skill under way end
    // A copy, so the values stay as they are while the stage's own tally goes on growing.
    const StageTally before = stage->tally;
    bool heroAttacked = false, echoAttacked = false;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        // the hero only points at a monster; the echo strikes it
        if (const BaseIdentity* target = hero->TargetIdentity(); !target || target->HP <= SoftNumber(0))
            hero->FindTarget();
        Frame();
        heroAttacked = heroAttacked || hero->IsAttacking();
        echoAttacked = echoAttacked || echo->IsAttacking();
    }
    EXPECT_FALSE(heroAttacked);
    EXPECT_TRUE(echoAttacked);
    EXPECT_GT(stage->tally.damage, before.damage);
    EXPECT_GE(stage->tally.kills, before.kills + 3);
}

TEST_F(EchoStageTest, WithoutAMainEchoTheEchoGoesWithoutAModel) {
    ServerNetworkManager::LiveInventory()->MainEcho(nullptr);
    // The id passed here does not bring the model back: without a main echo in the inventory the
    // echo ends up with none.
    stage->ResetEcho(false, kEchoId);
    EXPECT_FALSE(echo->HasModel());
    EXPECT_EQ(echo->GetComponent<EchoVisual>()->Model(), nullptr);
    Advance(2); // a step under way ends
    bool attacked = false;
    // Looks at the attack step, not at the state. For 10 s no step may begin, as the echo has no
    // model to strike with.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frame();
        attacked = attacked || echo->IsAttacking();
    }
    EXPECT_FALSE(attacked);
}

} // namespace
