// The arena and tower duel: the win and early-end rules, the gauge, the view's skill rows and speed
// button, and a whole fight in its scene on the manual clock.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/battle/HeroIdentity.h"
#include "game/modes/ArenaGameScene.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/UIViewArena.h"
#include "game/shell/SceneChangeManager.h"
#include "StageWorld.h"

namespace {

using namespace game;

class ArenaBattleTest : public testsupport::StageWorld {
protected:
    // Each call creates another controller object, so the tests that loop over cases destroy their
    // duel and run a frame before they ask for the next one.
    IngameArenaController& Duel() {
        auto& object = engine::SceneObject::Create("Duel");
        return object.AddComponent<IngameArenaController>();
    }
};

TEST_F(ArenaBattleTest, AOneSidedFightEndsEarlyOnlyFromNineSecondsAndOnlyWhenTheStrongerSideJustHit) {
    enum class End { None, Won, Lost };
    struct Case {
        long long hero, enemy;
        float passed;
        bool heroChanged, enemyChanged;
        End expected;
    };
    // The share adds one to each side's damage: 1 against 100 gives 2 / 103, below 0.1, and 9
    // against 89 gives 10 / 100, which is exactly 0.1 and must not end the fight. The last row's
    // share of 1 / 102 would be low enough, yet the fight goes on, because a side that has dealt
    // nothing blocks the early end.
    const Case cases[] = {
        {1, 100, 9, false, true, End::Lost},    // share 2/103
        {1, 100, 9, true, false, End::None},    // the stronger side did not hit
        {100, 1, 9, true, false, End::Won},
        {100, 1, 9, false, true, End::None},
        {9, 89, 20, false, true, End::None},    // share exactly 0.1
        {89, 9, 20, true, false, End::None},    // share exactly 0.9
        {1, 100, 8.9f, false, true, End::None}, // before 9 s
        {0, 100, 20, false, true, End::None},   // a side without damage
    };
    for (const Case& c : cases) {
        IngameArenaController& duel = Duel();
        scene->DidArenaBattle = true;
        scene->DidArenaWin = false;
        duel.isPlaying = true;
        duel.PassedTime = c.passed;
        duel.HeroDamage = BigInteger(c.hero);
        duel.EnemyDamage = BigInteger(c.enemy);
        duel.CheckColdGame(c.heroChanged, c.enemyChanged);
        // isPlaying has to be looked at first: DidArenaWin is false both in a lost fight and in
        // one that was not decided, so on its own it can't tell None from Lost.
        const End got = duel.isPlaying ? End::None : scene->DidArenaWin ? End::Won : End::Lost;
        EXPECT_EQ(got, c.expected) << c.hero << " to " << c.enemy << " at " << c.passed;
        engine::Destroy(duel.gameObject());
        Frame();
    }
}

TEST_F(ArenaBattleTest, AFightIsWonWithSomeDamageAtLeastTheOpponentsAndTheResultGoesToItsMode) {
    struct Case {
        long long hero, enemy;
        bool tower, won;
    };
    // A tie goes to the hero, as 5 to 5 shows, but 0 to 0 is lost because a win also needs some
    // damage. The tower rows go through the same comparison and differ only in which flag receives
    // the result.
    for (const Case& c : {Case{0, 0, false, false}, Case{5, 5, false, true}, Case{4, 5, false, false}, Case{6, 5, true, true},
                          Case{0, 3, true, false}}) {
        IngameArenaController& duel = Duel();
        scene->DidArenaBattle = !c.tower;
        scene->DidTowerBattle = c.tower;
        // Both flags start as the opposite of the expected result. That way one assertion proves
        // that FinishGame wrote the flag of the mode being fought, and the other that it did not
        // touch the second flag; starting from false would let a lost fight pass without any
        // write.
        scene->DidArenaWin = scene->DidTowerWin = !c.won;
        duel.isPlaying = true;
        duel.HeroDamage = BigInteger(c.hero);
        duel.EnemyDamage = BigInteger(c.enemy);
        duel.FinishGame();
        EXPECT_EQ(c.tower ? scene->DidTowerWin : scene->DidArenaWin, c.won) << c.hero << " to " << c.enemy;
        EXPECT_EQ(c.tower ? scene->DidArenaWin : scene->DidTowerWin, !c.won) << "the other mode is left alone";
        engine::Destroy(duel.gameObject());
        Frame();
    }
}

TEST_F(ArenaBattleTest, TheGaugeIsHeldInsideABandForTheFirstFramesOfAFight) {
    struct Case {
        float share;
        int left, count;
        float shown;
    };
    // With left at 21 the band widens as count grows: 0.1 to 0.9 at a count of 4, 0.05 to 0.95
    // from 5, 0.025 to 0.975 from 10, and none at 20. So 0.99 is shown as 0.9, 0.95, 0.975 and at
    // last as itself. With left at 20 the band is off even at a count of 1, and a share above 1 is
    // still cut to 1.
    const Case cases[] = {{0.99f, 21, 4, 0.9f},  {0.01f, 21, 4, 0.1f},   {0.99f, 21, 5, 0.95f},  {0.99f, 21, 9, 0.95f},
                          {0.99f, 21, 10, 0.975f}, {0.01f, 21, 19, 0.025f}, {0.99f, 21, 20, 0.99f}, {0.99f, 20, 1, 0.99f},
                          {1.2f, 10, 1, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UIViewArena::GaugeShare(c.share, c.left, c.count), c.shown) << c.share << " " << c.left << " " << c.count;
}

TEST_F(ArenaBattleTest, TheSkillRowsReadSkillNFromEntryNMinusOneAndTheSpeedButtonWaitsForTheFight) {
    auto& canvas = engine::ui::CreateUiObject(UIViewArena::kCanvas).gameObject();
    UIViewArena& view = BuildUIViewArena(canvas);
    // a player who learnt only the first skill: entry 0 is skill 1, and there is no entry for skill 3
    user().SkillInfo.resize(1);
    user().SkillInfo[0]->Level = 1;
    view.RefreshSkillButtons();
    EXPECT_TRUE(view.skillButton[0]->interactable());
    EXPECT_FALSE(view.skillButton[1]->interactable());
    // Skill 3 would be entry 2, which is past the end of the one-entry list; the view has to show
    // it as locked instead of reading the entry.
    EXPECT_FALSE(view.skillButton[2]->interactable());
    EXPECT_TRUE(view.skillLockImage[2]->activeSelf());

    IngameArenaController& duel = Duel();
    view.OnArenaSpeedRateButtonClicked();
    EXPECT_FALSE(engine::Prefs::HasKey("arenaSpeedRate")) << "not while the fight waits to start";
    duel.isPlaying = true;
    // Puts the rate into a known state first, so that the click after it is the one that switches
    // the speed up and stores 1.
    duel.SetArenaSpeedRate(false);
    view.OnArenaSpeedRateButtonClicked();
    EXPECT_EQ(engine::Prefs::GetInt("arenaSpeedRate"), 1);
    EXPECT_EQ(engine::Time::timeScale(), IngameArenaController::BattleSkipTimeRate);
    duel.FinishGame();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "every fight ends at the normal pace";
    EXPECT_EQ(UIViewArena::SkillPowerText(1.234), "x1.23");
    // Only the prefix is checked for a large power: it has a space after the x, unlike the short
    // form above, and the digits that follow are left open.
    EXPECT_EQ(UIViewArena::SkillPowerText(12345.6).substr(0, 2), "x ");
}

TEST_F(ArenaBattleTest, SpaceAndTheNumberKeysPressTheDuelsAttackAndSkillButtons) {
    Duel();
    engine::SceneObject::Create("Arena View").AddComponent<UIViewArena>();
    Frame();
    struct Case {
        engine::KeyCode key;
        bool attacks;
        int skill;
    };
    // A number key both presses attack and selects its skill, while Space attacks and leaves the
    // selection at 0. The digit row and the keypad both count.
    const Case cases[] = {
        {engine::KeyCode::Space, true, 0},   {engine::KeyCode::Alpha1, true, 1}, {engine::KeyCode::Keypad2, true, 2},
        {engine::KeyCode::Alpha3, true, 3},  {engine::KeyCode::Alpha4, false, 0}, // no mercenary in the duel
        {engine::KeyCode::H, false, 0},      {engine::KeyCode::C, false, 0},
    };
    for (const Case& c : cases) {
        // The ui object outlives the cases, so both values are cleared for each key. Otherwise
        // Alpha4, which must do nothing, would still see the attack and the skill 3 left by
        // Alpha3.
        ui->IsTouchedForAttackRecently = false;
        ui->SelectedSkillIndex = 0;
        engine::Input::InjectKey(c.key, true);
        Frame();
        // The key is released and a frame run before the next case, so no key is still held when
        // another one is pressed.
        engine::Input::InjectKey(c.key, false);
        Frame();
        EXPECT_EQ(ui->IsTouchedForAttackRecently, c.attacks) << static_cast<int>(c.key);
        EXPECT_EQ(ui->SelectedSkillIndex, c.skill) << static_cast<int>(c.key);
    }
}

TEST_F(ArenaBattleTest, AWholeFightInItsSceneReturnsTheResultAndLoadsTheMainScene) {
    auto& keep = engine::SceneObject::Create("Kept");
    keep.AddComponent<SceneChangeManager>();
    // The arena scene is loaded in Single mode, which removes what belongs to the old scene. The
    // scene changer, the manager holding the fight's data and result, and the backend are
    // therefore marked to survive before the load.
    engine::DontDestroyOnLoad(keep);
    // the opponent is a copy of the player
    scene->SetDataForArena("Rival", "", 3, backend->user, backend->inventory, 0);
    engine::SceneObject& managers = scene->gameObject();
    engine::DontDestroyOnLoad(managers);
    engine::DontDestroyOnLoad(backend->gameObject());
    // An empty main scene is enough, as the end of the test only asks for the name of the scene
    // that was loaded.
    engine::SceneManager::Register(SceneChangeManager::MainGame, [](engine::Scene&) {});
    RegisterArenaScenes();
    engine::SceneManager::LoadScene(SceneChangeManager::ArenaGame, engine::LoadSceneMode::Single);
    Frame();
    Frame();
    // The scene builds its own controller, so it can only be fetched after the load and its
    // frames.
    IngameArenaController* duel = IngameArenaController::Instance();
    ASSERT_NE(duel, nullptr);
    Advance(0.9);
    EXPECT_FALSE(duel->IsPlaying()) << "the fight starts after a second";
    Advance(0.2);
    EXPECT_TRUE(duel->IsPlaying());
    std::optional<float> endedAt;
    // The loop is bounded at 1500 frames, so a fight that never finishes fails at the assertion
    // below instead of hanging the run. PassedTime is taken in the first frame that finds the
    // fight over.
    for (int i = 0; i < 60 * 25 && !endedAt; ++i) {
        Frame();
        if (!duel->IsPlaying()) endedAt = duel->PassedTime;
    }
    ASSERT_TRUE(endedAt);
    // a damage over time still running at the finish lands nothing after it
    HeroIdentity* hero = duel->heroIdentity.get();
    HeroIdentity* opponent = duel->opponentIdentity.get();
    ASSERT_TRUE(hero && opponent);
    DamageInfo dot;
    dot.damageToGive_2 = BigInteger(1000);
    // The routine is started after the finish on purpose and handed to the hero's list of running
    // damage routines. One frame later it must be stopped, with no follow-up hits waiting on
    // either side.
    const engine::RoutineHandle ticking =
        hero->StartCoroutine(hero->AttackByDemageDot(dot, engine::Ref<BaseIdentity>(opponent), {}));
    hero->AddCoroutineForDemageDot(ticking);
    Frame();
    EXPECT_FALSE(ticking.running());
    EXPECT_EQ(hero->followUpCount() + opponent->followUpCount(), 0u);
    EXPECT_GT(duel->AttackCount, 1);
    // The two sides are equal copies, so either may win. The expected result is worked out from
    // the final damages by the same rule as above: some damage, and at least as much as the
    // opponent.
    const bool won = duel->HeroDamage != BigInteger(0) && duel->HeroDamage >= duel->EnemyDamage;
    EXPECT_EQ(scene->DidArenaWin, won);
    // A fight that ran past its total time was decided by the clock and may have any share, so the
    // thresholds are checked only for one that stopped sooner.
    if (*endedAt <= IngameArenaController::ArenaBattleTotalTime) {
        // ended early: one side's share fell past its threshold
        const float p = IngameArenaController::DamageShare(duel->HeroDamage, duel->EnemyDamage);
        EXPECT_GE(*endedAt, IngameArenaController::ColdGameStartTime);
        EXPECT_TRUE(p < 0.1f || p > 0.9f) << p;
    }
    EXPECT_TRUE(scene->DidArenaBattle) << "the main scene reports it";
    // The main scene is loaded some time after the finish, not at once; 3.1 s more is enough to
    // cover that wait.
    Advance(3.1);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
}

} // namespace
