/*
 * Checks how HeroAnimation assembles the hero's look and times its movement and attacks. Most
 * tests go through RefreshVisual, usually by way of Show, and then inspect the model, weapon, wing
 * or orb objects it left in the scene. The attack tests start an animation and advance simulated
 * time to see when effects play, where they stand and when motion ends. Replaced objects are
 * destroyed at the end of a frame, so several tests run a frame before they count what remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/ContentWorld.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/OrbInfoModel.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

// Live children of an object (destroyed ones linger until the frame ends).
std::vector<SceneObject*> LiveChildren(const SceneObject& object) {
    std::vector<SceneObject*> out;
    for (const auto& child : object.children())
        if (!child->IsDestroyed()) out.push_back(child.get());
    return out;
}

class HeroAnimationTest : public testsupport::ContentWorld {
protected:
    // The base setup runs first because the user record and content used below come from it.
    void SetUp() override {
        ContentWorld::SetUp();
        // The id becomes the prefix of the preference key that the wing test reads and writes.
        user().PlayerId = "player_7";
        hero = &SceneObject::Create("Hero");
        animation = &hero->AddComponent<HeroAnimation>();
        SetUpHeroVisuals(*hero, *animation);
        Frame();
    }
    // The class stays class_01. Without force, a repeated call with the same look keeps the
    // existing model.
    void Show(const std::string& weapon, const std::string& costumeWeapon = "", int wing = -1,
              bool force = false) {
        animation->RefreshVisual("class_01", weapon, "", costumeWeapon, "", wing, force);
    }
    // Gives null when no weapon is shown, so callers assert on it before reading the texture.
    WeaponVisual* Mesh() const {
        return animation->weaponVisual ? animation->weaponVisual->GetComponent<WeaponVisual>() : nullptr;
    }
    // The index counts from zero, one less than the weapon number: weapon_03 uses effect 2.
    engine::ParticleSystem* AttackEffect(size_t i) const {
        return animation->defaultAttackEffectList[i].get();
    }

    SceneObject* hero = nullptr;
    HeroAnimation* animation = nullptr;
};

TEST_F(HeroAnimationTest, ClassModelCarriesTheWeaponWithItsTexture) {
    Show("weapon_03");
    ASSERT_TRUE(animation->characterVisual);
    EXPECT_EQ(animation->characterVisual->name(), "Class_01");
    EXPECT_EQ(animation->characterVisual->parent(), hero);
    ASSERT_NE(Mesh(), nullptr);
    EXPECT_TRUE(animation->weaponVisual->activeSelf());
    EXPECT_EQ(Mesh()->_MainTex, "Weapons/Visuals/Weapon_03");
    EXPECT_EQ(animation->weaponVisual->parent()->name(), "weapon_r");
    EXPECT_EQ(animation->currentWeaponId, "weapon_03");
    EXPECT_EQ(animation->selectAttackEffect.get(), AttackEffect(2));
    ASSERT_TRUE(animation->animator);
}

// A costume weapon does not replace the plain one: the plain mesh is hidden and the costume is
// mounted under its own parent. Taking the costume off reverses the two active flags on the same
// model, so the model pointer must stay equal throughout.
TEST_F(HeroAnimationTest, WeaponCostumeSwapKeepsTheModelAndRemovingItShowsThePlainWeaponAgain) {
    Show("weapon_03");
    SceneObject* model = animation->characterVisual.get();

    Show("weapon_03", "costume_weapon_01");
    EXPECT_EQ(animation->characterVisual.get(), model);
    EXPECT_FALSE(animation->weaponVisual->activeSelf());
    ASSERT_TRUE(animation->_equipCostumeWeaponParent);
    EXPECT_TRUE(animation->_equipCostumeWeaponParent->activeSelf());
    ASSERT_TRUE(animation->_equipCostumeWeaponTran);
    EXPECT_EQ(animation->_equipCostumeWeaponTran->name(), "costume_weapon_01");
    EXPECT_EQ(animation->_equipCostumeWeaponTran->transform().localPosition(), (Vector3{0, 0.3f, 0}))
        << "the costume weapon keeps its template's placement";
    EXPECT_EQ(animation->currentWeaponId, "");

    Show("weapon_03", "costume_weapon_02");
    Frame();
    // The parent is kept between costumes, so the old costume has to be removed from it or two
    // weapons would show at once.
    auto mounted = LiveChildren(*animation->_equipCostumeWeaponParent);
    ASSERT_EQ(mounted.size(), 1u);
    EXPECT_EQ(mounted[0]->name(), "costume_weapon_02");

    // Emptied so that the texture check below proves the texture was assigned again and did not
    // merely survive from the first Show.
    Mesh()->_MainTex.clear();
    Show("weapon_03");
    EXPECT_EQ(animation->characterVisual.get(), model);
    EXPECT_TRUE(animation->weaponVisual->activeSelf());
    EXPECT_FALSE(animation->_equipCostumeWeaponParent->activeSelf());
    EXPECT_EQ(Mesh()->_MainTex, "Weapons/Visuals/Weapon_03");
    EXPECT_EQ(animation->currentWeaponId, "weapon_03");
    EXPECT_EQ(animation->_equipCostumeWeapon, "");
}

TEST_F(HeroAnimationTest, CostumeWeaponAttacksWithItsOwnEffectOrThatOfThePlainWeapon) {
    // Gives costume_weapon_02 an effect of its own. costume_weapon_01 gets no such entry and so
    // falls back to the plain weapon's number, 5 - 1 = index 4.
    animation->costumeWeaponAttackEffectInfo.push_back({"costume_weapon_02", AttackEffect(9)});
    Show("weapon_05", "costume_weapon_02");
    EXPECT_EQ(animation->selectAttackEffect.get(), AttackEffect(9));
    Show("weapon_05", "costume_weapon_01");
    EXPECT_EQ(animation->selectAttackEffect.get(), AttackEffect(4)) << "weapon number 5 passed alongside";
}

// The index is the weapon number minus one, held within 0 to 9: weapon_08 gives 7, while weapon_11
// would give 10 and is held at 9. The two extreme numbers guard the arithmetic, since subtracting
// one from the smallest 32-bit integer would overflow.
TEST_F(HeroAnimationTest, WeaponNumberPicksTheEffectAndOneBeyondTheListTakesTheLast) {
    Show("weapon_01");
    const struct {
        const char* weapon;
        int index;
    } cases[] = {{"weapon_01", 0}, {"weapon_08", 7}, {"weapon_10", 9}, {"weapon_11", 9}, {"weapon_99", 9},
                 {"weapon_-2147483648", 0}, {"weapon_2147483647", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        animation->ChangeWeapon(c.weapon, "");
        EXPECT_EQ(animation->defaultAttackEffectIndex, c.index);
        EXPECT_EQ(animation->selectAttackEffect.get(), AttackEffect(static_cast<size_t>(c.index)));
    }
}

TEST_F(HeroAnimationTest, WingShowsOnlyWhenWantedAndItsIndexIsInTheList) {
    const std::string key = "player_7_isWingVisualActive";
    const int count = static_cast<int>(animation->wingList.size());
    ASSERT_GT(count, 0);
    const struct {
        int preference; // -1: absent
        int index;
        bool shown;
    } cases[] = {{-1, 0, true}, {1, 2, true}, {0, 0, false}, {1, -1, false}, {1, count, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "preference " << c.preference << ", wing " << c.index);
        if (c.preference < 0)
            engine::Prefs::DeleteKey(key);
        else
            engine::Prefs::SetInt(key, c.preference);
        // Forced, because class and weapon are the same in each case and the look has to be built
        // afresh.
        animation->RefreshVisual("class_01", "weapon_01", "", "", "", c.index, true);
        // An absent preference is stored as 1, so wings are on by default; an existing value is
        // left as it was.
        EXPECT_EQ(engine::Prefs::GetInt(key, -1), c.preference < 0 ? 1 : c.preference);
        const auto shown = std::count_if(animation->wingList.begin(), animation->wingList.end(),
                                         [](const auto& wing) { return wing && wing->activeSelf(); });
        EXPECT_EQ(shown, c.shown ? 1 : 0);
        if (!c.shown) continue;
        SceneObject& wing = *animation->wingList[static_cast<size_t>(c.index)];
        EXPECT_EQ(wing.parent()->name(), "fx_center");
        EXPECT_NEAR(wing.transform().localPosition().x, -0.4f, 1e-6);
        EXPECT_NEAR(wing.transform().localPosition().y, -0.75f, 1e-6);
    }
    // Finishes the destruction of the replaced models. A wing still attached to one of them would
    // be destroyed along with it, so wings have to be moved off before a rebuild.
    Frame();
    for (const auto& wing : animation->wingList)
        EXPECT_TRUE(wing) << "wings outlive the models they sat on";
}

TEST_F(HeroAnimationTest, RebuildingLeavesOneModelAndKeepsItWhileNothingChanges) {
    Show("weapon_01");
    SceneObject* first = animation->characterVisual.get();
    // Same arguments and no force: the pointer must not change. The body costume that follows does
    // need a new model.
    Show("weapon_01");
    EXPECT_EQ(animation->characterVisual.get(), first);
    animation->RefreshVisual("class_01", "weapon_01", "costume_body_01", "", "", -1, false);
    Frame();
    ASSERT_TRUE(animation->characterVisual);
    EXPECT_EQ(animation->characterVisual->name(), "costume_body_01");
    int models = 0;
    // The hero has children besides the model, so models are told apart by their Animator.
    for (SceneObject* child : LiveChildren(*hero))
        models += child->GetComponent<engine::Animator>() ? 1 : 0;
    EXPECT_EQ(models, 1);
}

TEST_F(HeroAnimationTest, OrbSitsOnItsMountAndASecondOrbReplacesTheFirst) {
    OrbInfoModel orb;
    orb.Id = "orb_n_01";
    // Both orbs get a row in the balance data before they are equipped.
    AddRow(balance->OrbInfo, orb);
    orb.Id = "orb_n_02";
    AddRow(balance->OrbInfo, orb);
    animation->RefreshVisual("class_01", "weapon_01", "", "", "orb_n_01", -1, false);
    ASSERT_TRUE(animation->_equipOrbParent);
    EXPECT_EQ(animation->_equipOrbParent->parent()->name(), "weapon_r");
    animation->ChangeOrb("orb_n_02");
    Frame();
    // The mount is reused, so one live child shows that the first orb was taken off when the
    // second was put on.
    auto orbs = LiveChildren(*animation->_equipOrbParent);
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_EQ(orbs[0]->name(), "orb_n_02");
    EXPECT_EQ(orbs[0]->transform().localScale(), Vector3::one() * 0.45f);
}

TEST_F(HeroAnimationTest, AuraFollowsTheIdAndAMissingTemplateLeavesNone) {
    animation->RefreshVisualAura("aura_01");
    ASSERT_TRUE(animation->auraVisual);
    EXPECT_NE(animation->auraVisual->GetComponent<AuraVisual>(), nullptr);
    hero->transform().SetEulerAngles({0, 90, 0});
    Frame();
    const engine::Quaternion turned = animation->auraVisual->transform().rotation();
    // A rotation with w near 1 or -1 is no rotation at all, as both signs describe the same one.
    // Had the aura followed the hero's 90 degree turn, w would be about 0.707.
    EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-5) << "the aura does not turn with the hero";
    // An id without a template must also clear the aura already shown, not leave aura_01 in place.
    animation->RefreshVisualAura("aura_none");
    EXPECT_FALSE(animation->auraVisual);
}

// The relic gives 10 + 2 * 5 = 20 percent, and the base speed of 8.0 times 1.2 is 9.6.
TEST_F(HeroAnimationTest, MovementRelicOfTwentyPercentWalksAtNinePointSix) {
    RelicInfoModel row;
    row.Id = "legendary_relic_move";
    row.DefaultEffect = "10";
    row.EffectPower = "5";
    AddRow(balance->LegendaryRelicInfoList, row);
    auto relic = Own<LegendaryRelicModel>(inventory().LegendaryRelicList, "legendary_relic_move", 2);
    relic->LegendaryRelicType = LegendaryRelicType::MOVEMENT_SPEED;
    // Buffs of 1 are neutral, so the relic alone accounts for the difference from 8.0.
    user().CostumeBodyBuff.fill(1);
    user().CostumeWeaponBuff.fill(1);
    EXPECT_FLOAT_EQ(HeroAnimation::WalkingSpeed(&user(), &inventory()), 9.6f);
    auto& identity = hero->AddComponent<HeroIdentity>();
    identity.BindRecords(backend->user, backend->inventory);
    // AdjustMoveSpeed gets the user and inventory records through the identity, so it is bound and
    // linked first.
    animation->heroIdentity = &identity;
    animation->AdjustMoveSpeed();
    EXPECT_FLOAT_EQ(animation->MoveSpeed(), 9.6f);
    // A relic of another type must not count. WalkingSpeed works from the records at the time of
    // the call, so the change shows at once.
    relic->LegendaryRelicType = LegendaryRelicType::BOSS_TIME;
    EXPECT_FLOAT_EQ(HeroAnimation::WalkingSpeed(&user(), &inventory()), 8.0f);
}

// Death is a state that later play calls must respect: they set no trigger and schedule no effect.
TEST_F(HeroAnimationTest, AfterDyingIdleAndAttackChangeNothing) {
    Show("weapon_01");
    engine::Animator& animator = *animation->animator;
    animation->PlayDieAnimation();
    Advance(0.1);
    EXPECT_EQ(animator.currentState(), "Die");
    animation->PlayIdleAnimation();
    animation->PlayDefaultAttackAnimation(2);
    animation->PlaySkill2AttackAnimation(false, 1);
    EXPECT_FALSE(animator.IsTriggerSet("Idle"));
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    // Gives an attack effect that was wrongly scheduled time to start before the check.
    Advance(1);
    EXPECT_EQ(animator.currentState(), "Die");
    EXPECT_FALSE(animation->selectAttackEffect->isPlaying());
    EXPECT_TRUE(animation->IsDying());
}

TEST_F(HeroAnimationTest, DefaultAttackPlaysItsEffectAfterItsShareOfTheSwing) {
    Show("weapon_02");
    animation->PlayDefaultAttackAnimation(2); // 0.22 / 2 = 0.11 s
    // At 0.09 s the effect is not yet due; the next step reaches 0.14 s, past the 0.11 s mark. An
    // attack speed of 2 halves the delay and also becomes the animator's speed.
    Advance(0.09);
    EXPECT_FALSE(AttackEffect(1)->isPlaying());
    Advance(0.05);
    EXPECT_TRUE(AttackEffect(1)->isPlaying());
    EXPECT_FLOAT_EQ(animation->animator->speed, 2);
}

TEST_F(HeroAnimationTest, SkillOneLiftsTheHeroAndFeverNodeThenBringsThemDown) {
    Show("weapon_01");
    SceneObject& model = *animation->characterVisual;
    SceneObject& fever = *animation->feverVisual;
    for (bool isEx : {false, true}) {
        SCOPED_TRACE(isEx ? "extra" : "plain");
        // The plain form of skill 1 plays effect 0 and the extra form effect 3.
        const size_t effect = isEx ? 3 : 0;
        // Play counts carry on from one round to the next, so the check compares against the count
        // before the attack.
        const int played = animation->skillAttackEffectList[effect]->playCount();
        animation->PlaySkill1AttackAnimation(isEx, 1);
        float top = 0, feverTop = 0;
        // The height is sampled frame by frame because the lift is over by the end; the highest
        // values seen must be the full 5.5 and 4.5, and both nodes must then be back at exactly
        // zero.
        for (int i = 0; i < 90; ++i) {
            Frame();
            top = std::max(top, model.transform().localPosition().y);
            feverTop = std::max(feverTop, fever.transform().localPosition().y);
        }
        EXPECT_FLOAT_EQ(top, 5.5f);
        EXPECT_FLOAT_EQ(feverTop, 4.5f);
        EXPECT_EQ(model.transform().localPosition(), Vector3::zero());
        EXPECT_EQ(fever.transform().localPosition(), Vector3::zero());
        EXPECT_EQ(animation->skillAttackEffectList[effect]->playCount(), played + 1);
        const auto& shots = animation->audioSourceAttack->oneShots();
        EXPECT_TRUE(std::any_of(shots.begin(), shots.end(),
                                [](const auto& shot) { return shot.clip->name() == "Sound/Hero_Skill_01"; }));
    }
}

// When the skill fires, its effect is detached from the hero, so it stays put while the hero moves
// on. The spot is the hero's position plus the effect's offset: x 10 with an offset of 4 in z
// gives {10, 0, 4}.
TEST_F(HeroAnimationTest, SkillEffectsGoOffWhereTheHeroStoodAndStayThere) {
    Show("weapon_01");
    hero->transform().SetPosition({10, 0, 0});
    animation->PlaySkill3AttackAnimation(true, 1);
    // By 1.05 s the main blast is out and the extra one, effect 5, is not. The later 0.3 s step
    // covers the quarter second between them.
    Advance(1.05);
    engine::ParticleSystem& blast = *animation->skillAttackEffectList[2];
    EXPECT_TRUE(blast.isPlaying());
    EXPECT_FALSE(animation->skillAttackEffectList[5]->isPlaying());
    EXPECT_EQ(blast.gameObject().parent(), nullptr) << "left behind at the hero's parent";
    EXPECT_EQ(blast.transform().position(), (Vector3{10, 0, 4}));
    hero->transform().SetPosition({-10, 0, 0});
    Advance(0.3);
    EXPECT_TRUE(animation->skillAttackEffectList[5]->isPlaying()) << "the extra blast a quarter second later";
    EXPECT_EQ(blast.transform().position(), (Vector3{10, 0, 4}));

    // Playing the effect again first puts it back on the hero with its original offset. Without
    // that it would go off at the old spot; instead it appears at {-10, 0, 4}.
    animation->PlaySkillEffect(2);
    EXPECT_EQ(blast.gameObject().parent(), hero);
    EXPECT_EQ(blast.transform().localPosition(), (Vector3{0, 0, 4}));
    Frame();
    EXPECT_EQ(blast.transform().position(), (Vector3{-10, 0, 4}));
}

// The callback runs once per approach, whether the hero arrives or gives up, so a caller waiting
// on it is not left hanging. The counter runs on through both approaches, from 1 to 2.
TEST_F(HeroAnimationTest, ApproachEndsAtTheDestinationOrAfterOneCheckWhenTheHeroCannotWalk) {
    Show("weapon_01");
    int finished = 0;
    animation->ApproachTarget({10, 0, 0}, [&] { ++finished; });
    EXPECT_TRUE(animation->IsApproaching());
    Advance(2.5);
    EXPECT_FALSE(animation->IsApproaching());
    EXPECT_EQ(finished, 1);
    // Arrival means within 1 unit of the destination, not exactly on it; the squared distance is
    // compared with 1 squared.
    EXPECT_LE((hero->transform().position() - Vector3{10, 0, 0}).sqrMagnitude(), 1.0f);

    // With speed zero the hero can never get there, so the approach has to end by itself within
    // the second that follows.
    animation->navMeshAgent->speed = 0;
    animation->ApproachTarget({-10, 0, 0}, [&] { ++finished; });
    Advance(1);
    EXPECT_FALSE(animation->IsApproaching());
    EXPECT_EQ(finished, 2);
    EXPECT_GT(hero->transform().position().x, 5.0f) << "it never walked";
}

} // namespace
