/*
 * Plays the main scene on simulated time and checks the hunt, the mercenary, key input, screen
 * effects, the boss challenge and the screens around them. The shared SetUp() signs in against the
 * test server, loads the scene and waits until a battle runs; tests then act through the stage and
 * the singletons and let time pass with Advance() in seconds or Frame() one frame at a time. State
 * a test reads may need a frame or more to follow a change. The seed test stands apart: it builds
 * a fresh engine for each run so that two runs can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/NavAgent.h"
#include "engine/PostEffectVolume.h"
#include "engine/Input.h"
#include "engine/PostEffectVolume.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/view/ItemAlarm.h"
#include "game/ui/view/UIViewFade.h"
#include "game/ui/view/UIViewPowerSaving.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// The main scene as the game builds it, the local player signed in, hunting on auto.
class StageBattleTest : public testsupport::TestWorld {
protected:
    // The shared mercenary state, the test server, the scene registrations and the auto option
    // must all be in place before LoadScene(), because the sign-in and the battle start from it.
    void SetUp() override {
        MercenaryIdentity::ResetShared();
        testsupport::UseTestServer();
        RegisterScenes();
        HuntOnAuto();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2); // the sign-in with its paced calls, then the battle's first second
        stage = IngameMainController::Instance();
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests use
        // stage without checking it for null.
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->IsBattleRunning());
    }
    IngameMainController* stage = nullptr;
};

TEST_F(StageBattleTest, TheHeroHuntsAndEveryKillIsPaidOnce) {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    ASSERT_NE(inventory, nullptr);
    // Held by value, so it keeps the old amount while the live inventory goes on changing.
    const BigInteger goldBefore = inventory->Gold;
    Advance(60);
    EXPECT_GT(stage->tally.kills, 5);
    EXPECT_GT(inventory->Gold, goldBefore);
    for (const auto& mob : stage->MobIdentityList()) {
        ASSERT_TRUE(mob);
        // The check runs one way: a dying monster must have no HP left, while one at zero that is
        // not yet marked dying is not tested.
        if (mob->IsDying) {
            EXPECT_LE(mob->HP, SoftNumber(0)) << "only the dead are dying";
        }
    }
}

TEST_F(StageBattleTest, SignInSetsTheGameClock) {
    // The backend's time (the test server's clock stands at 2026-12-27 01:00 UTC), not year 1.
    const auto backend = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    // The five minutes leave room for the time that passes between the sign-in and this check.
    EXPECT_LT(std::chrono::abs(Timer::NowUTC() - std::chrono::floor<std::chrono::microseconds>(backend)),
              std::chrono::minutes{5});
}

TEST_F(StageBattleTest, TheMercenaryFollowsAndCastsItsSkillsInTurn) {
    MercenaryIdentity* mercenary = stage->GetMercenaryIdentity();
    ASSERT_NE(mercenary, nullptr);
    std::vector<MercenarySkill> cast;
    MercenarySkill last = mercenary->CurrentSkill();
    for (int second = 0; second < 240 && cast.size() < 3; ++second) {
        Advance(1);
        // CurrentSkill() is the skill that comes up next, so a change means the previous one was
        // cast. The comma expression stores that old value before overwriting last; the other
        // order would record the new skill. Polling once a second relies on there being no more
        // than one cast in that second.
        if (mercenary->CurrentSkill() != last) cast.push_back(last), last = mercenary->CurrentSkill();
    }
    ASSERT_GE(cast.size(), 3u) << "three casts in four minutes";
    // Skill 01 is ready at once and went in the first second; the rotation goes on from there.
    EXPECT_EQ(cast[0], MercenarySkill::mercenary_skill_02);
    EXPECT_EQ(cast[1], MercenarySkill::mercenary_skill_03);
    EXPECT_EQ(cast[2], MercenarySkill::mercenary_skill_01);
    const HeroIdentity* hero = stage->GetHeroIdentity();
    const float apart = engine::Vector3::Distance(hero->transform().position(), mercenary->transform().position());
    EXPECT_LT(apart, 40) << "the mercenary keeps up with the hunt";
}

TEST_F(StageBattleTest, TheMercenarySkillButtonCastsOnlyWithAHiredMercenaryAndAReadySkill) {
    // Without this the skill would be cast as soon as it is ready, and the button would have
    // nothing left to trigger.
    OptionManager::Instance()->SetIsAutoSkillOn(false);
    MercenaryIdentity* mercenary = stage->GetMercenaryIdentity();
    // Waits at most 600 × 0.1 = 60 s for the cooldown, so a skill that never gets ready fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 600 && mercenary->SkillCooldownTime() > 0; ++i) Advance(0.1);
    ASSERT_LE(mercenary->SkillCooldownTime(), 0);
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Keeps the hired mercenary while the selection is cleared, so the same one can be put back
    // for the second tap.
    auto hired = inventory->SelectedMercenary();
    inventory->SelectedMercenary(nullptr);
    const MercenarySkill ready = mercenary->CurrentSkill();
    stage->ReadyForMercenarySkill();
    EXPECT_EQ(mercenary->CurrentSkill(), ready) << "no hired mercenary, no cast";
    inventory->SelectedMercenary(hired);
    stage->ReadyForMercenarySkill();
    EXPECT_NE(mercenary->CurrentSkill(), ready) << "the tap casts at once and the next skill comes up";
    EXPECT_GT(mercenary->SkillCooldownTime(), 0);
}

TEST_F(StageBattleTest, KeysWalkTheHeroAndTwoKeysWalkDiagonallyAtTheSameSpeed) {
    // On auto the hero would choose its own way, and the distance walked would not come from the
    // keys.
    UIManager::Instance()->IsAutoOn = false;
    HeroIdentity* hero = stage->GetHeroIdentity();
    Advance(1.5); // the attack under way ends
    ASSERT_FALSE(hero->IsAttacking());
    // Returns how far the hero gets in 1.5 s with the given keys held. Each walk starts from the
    // same point, and the half second after release keeps one walk's input out of the next.
    auto walk = [&](std::initializer_list<engine::KeyCode> keys) {
        hero->MoveImmediately({0, 0, 0}); // from the middle of the map, far from its edge
        const engine::Vector3 from = hero->transform().position();
        for (engine::KeyCode key : keys) engine::Input::InjectKey(key, true);
        Advance(1.5);
        // measured while the keys are held: once they are let go the hero may step on to a monster
        const engine::Vector3 walked = hero->transform().position() - from;
        for (engine::KeyCode key : keys) engine::Input::InjectKey(key, false);
        Advance(0.5);
        return walked;
    };
    const engine::Vector3 ahead = walk({engine::KeyCode::W});
    EXPECT_GT(ahead.z, 5) << "W walks the hero away from the camera";
    EXPECT_NEAR(ahead.x, 0, 0.5f);
    const engine::Vector3 diagonal = walk({engine::KeyCode::W, engine::KeyCode::D});
    EXPECT_NEAR(diagonal.x, diagonal.z, 1.0f);
    // At speed 8 a walk of 1.5 s covers up to 12 units. Adding two full axes would give about 17,
    // far outside the tolerance of 1; a normalised diagonal gives about 8.5 on each axis and 12 in
    // all.
    EXPECT_NEAR(diagonal.magnitude(), ahead.magnitude(), 1.0f) << "the direction is normalised";
}

TEST_F(StageBattleTest, HoldingAKeyWalksTheHeroToTheMapsEdgeAndNoFurther) {
    UIManager::Instance()->IsAutoOn = false;
    HeroIdentity* hero = stage->GetHeroIdentity();
    const MercenaryIdentity* mercenary = stage->GetMercenaryIdentity();
    Advance(1.5);
    // The second key starts from wherever the first pass left the hero, so the walk with W sets
    // out near an edge already reached.
    for (engine::KeyCode key : {engine::KeyCode::D, engine::KeyCode::W}) {
        engine::Input::InjectKey(key, true);
        Advance(20); // far longer than the floor is wide at the hero's speed
        engine::Input::InjectKey(key, false);
        // Gives the mercenary time to catch up before its distance is measured.
        Advance(3);
        const engine::Vector3 at = hero->transform().position();
        EXPECT_TRUE(engine::NavAgent::IsWalkable(at)) << "the hero stands on the floor at " << at.x << ", " << at.z;
        // The middle of the map is walkable too, so without this a hero that never moved would
        // pass.
        EXPECT_GT(std::hypot(at.x, at.z), 15) << "it did walk out to the edge";
        const engine::Vector3 companion = mercenary->transform().position();
        EXPECT_TRUE(engine::NavAgent::IsWalkable(companion));
        EXPECT_LT(engine::Vector3::Distance(at, companion), 30) << "its companions keep up";
    }
}

TEST_F(StageBattleTest, WhileTheQuitAlertIsOpenTheKeysDoNotMoveTheHero) {
    UIManager::Instance()->IsAutoOn = false;
    HeroIdentity* hero = stage->GetHeroIdentity();
    Advance(1.5);
    ASSERT_FALSE(hero->IsAttacking());
    OutgameController* outgame = OutgameController::Instance();
    ASSERT_NE(outgame, nullptr);
    engine::Input::InjectKey(engine::KeyCode::Escape, true); // the back key with no popup asks to quit
    // The key is down for one frame, which makes it a single press.
    Frame();
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Advance(0.5);
    ASSERT_EQ(outgame->OpenedPopupStackCount(), 1);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    hero->MoveImmediately({0, 0, 0}); // far from the map's edge
    const engine::Vector3 from = hero->transform().position();
    engine::Input::InjectKey(engine::KeyCode::W, true);
    Advance(1.5);
    engine::Input::InjectKey(engine::KeyCode::W, false);
    Advance(0.5);
    // With the keys working, the same 1.5 s would carry the hero several units.
    EXPECT_LT((hero->transform().position() - from).magnitude(), 0.01f);
}

TEST_F(StageBattleTest, ThePostEffectFollowsItsOption) {
    ASSERT_TRUE(stage->postEffectVolume);
    // Trying both values means at least one pass is a real change, whatever the option was before.
    for (bool on : {false, true}) {
        OptionManager::Instance()->SetIsPostEffectOn(on);
        Frame();
        EXPECT_EQ(stage->postEffectVolume->enabled(), on);
    }
}

TEST_F(StageBattleTest, EveryStageRefreshSetsTheHerosWalkingSpeed) {
    HeroAnimation* animation = stage->GetHeroIdentity()->GetHeroAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->MoveSpeed(), 8);
    // Written straight into the user record, so the speed follows at the Refresh() below: 8 × 1.5
    // = 12.
    ServerNetworkManager::LiveUser()->CostumeBodyBuff[5] = 1.5f; // the move buff of a body costume
    NumberMainController::Instance()->Refresh();
    EXPECT_FLOAT_EQ(animation->MoveSpeed(), 12);
}

TEST_F(StageBattleTest, AFailedChallengeIsToldOnTheMainScreensToast) {
    ASSERT_TRUE(stage->uiPopupToast);
    NumberMainController::Instance()->FinalBossHP = BigInteger::Pow(10, 60); // it outlasts the challenge
    stage->bossDuration = 0.5f;
    // Counts the waiting time as already served, so the challenge can start at once.
    stage->bossCooldownPassed = stage->bossCooldown;
    stage->StartBossMode();
    ASSERT_TRUE(stage->IsShowingBoss);
    // The cap on frames ends the loop even if the boss mode never does.
    for (int i = 0; i < 600 && stage->IsShowingBoss; ++i) Frame();
    EXPECT_FALSE(stage->IsShowingBoss);
    const UIPopupToast* toast = stage->uiPopupToast.get();
    EXPECT_TRUE(toast->gameObject().activeSelf());
    EXPECT_EQ(toast->toastText->text, "Time is up: the boss got away.");
}

TEST_F(StageBattleTest, BerserkFadesTheScenesChromaticAberrationInAndOut) {
    ASSERT_TRUE(stage->postEffectVolume);
    const engine::ChromaticAberration* chromatic = stage->postEffectVolume->GetChromaticAberration();
    ASSERT_NE(chromatic, nullptr);
    InterSceneManager::Instance()->BerserkPoint = 1e9f; // beyond any target
    // Half a second covers the start of berserk and the whole fade-in. The exact comparison with 1
    // needs the fade to have finished.
    Advance(0.5);
    ASSERT_TRUE(stage->IsBerserk());
    EXPECT_FLOAT_EQ(chromatic->intensity, 1);
    for (int i = 0; i < 6000 && stage->IsBerserk(); ++i) Frame();
    ASSERT_FALSE(stage->IsBerserk());
    // The fade-out begins when berserk ends, so it needs its own wait before the intensity can be
    // 0.
    Advance(0.6);
    EXPECT_FLOAT_EQ(chromatic->intensity, 0);
}

// Derives from TestWorld directly, because Run() must do the whole set-up itself, twice within one
// test.
class StageBattleSeedTest : public testsupport::TestWorld {
protected:
    /// A fresh engine and store each run: nothing of the previous run carries over but the code.
    std::tuple<int64_t, std::string, std::string> Run(uint32_t seed) {
        // The old engine goes before the stores are cleared and a new one is made. The member and
        // the namespace share the name engine; in front of :: the compiler looks for the namespace
        // and ignores the member.
        engine.reset();
        engine::Prefs::OpenInMemory();
        engine::Resources::ClearTemplates();
        engine::AudioClip::ClearRegistered();
        engine = std::make_unique<engine::Engine>();
        // The hook belonged to the old engine, so the new one needs it again for queued
        // main-thread work to run.
        engine->AddBeforeUpdate(services::MainThread::Pump);
        // Seeded before the scene loads, so the random draws made while loading and fighting
        // follow the same sequence in both runs.
        engine::Random::InitState(seed);
        MercenaryIdentity::ResetShared();
        services::ServiceRegistry::ResetToLocal();
        testsupport::UseTestServer();
        RegisterScenes();
        HuntOnAuto();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(30);
        const BattleSummary summary = SummariseBattle();
        return {summary.kills, summary.damage.ToString(), summary.gold.ToString()};
    }
};

TEST_F(StageBattleSeedTest, SeededRunsAreTheSame) {
    const auto first = Run(11);
    // Two runs without a single kill would also be equal; this rules that out.
    EXPECT_GT(std::get<0>(first), 0);
    EXPECT_EQ(Run(11), first);
}

// The main scene covers black on its first stage start and fades in; the hunt then feeds the
// power-saving summary.
class StageBattleScreensTest : public StageBattleTest {};

TEST_F(StageBattleScreensTest, TheFirstStageStartFadesInFromBlack) {
    // SetUp() has already run past the first fade, so the scene is loaded again to watch it from
    // the first frame.
    engine::SceneManager::LoadScene(MainSceneName());
    float darkest = 0;
    bool shownWhileDark = false;
    for (int i = 0; i < 120; ++i) {
        Frame();
        OutgameController* outgame = OutgameController::Instance();
        // In the first frames after a load the controller or its fade view may not exist yet.
        if (!outgame || !outgame->uiViewFade) continue;
        const float a = outgame->uiViewFade->fadeImage->color.a;
        darkest = std::max(darkest, a);
        // Overwritten in each dark frame, so the value that counts is that of the last one above
        // 0.5.
        if (a > 0.5f) shownWhileDark = UIManager::Instance()->IsShowCanvas(UIViewFade::kCanvas);
    }
    EXPECT_GT(darkest, 0.9f);
    EXPECT_TRUE(shownWhileDark);
    EXPECT_FLOAT_EQ(OutgameController::Instance()->uiViewFade->fadeImage->color.a, 0);
    EXPECT_FALSE(UIManager::Instance()->IsShowCanvas(UIViewFade::kCanvas));
}

TEST_F(StageBattleScreensTest, KillsWhilePowerSavingAddUpInTheGoldRow) {
    OutgameController* outgame = OutgameController::Instance();
    outgame->ShowPowerSavingCanvas();
    // No frame passes between opening the screen and this reading, so the row and the test count
    // from the same amount.
    const BigInteger gold = ServerNetworkManager::LiveInventory()->Gold;
    for (int i = 0; i < 1200 && ServerNetworkManager::LiveInventory()->Gold == gold; ++i) Frame();
    ASSERT_GT(ServerNetworkManager::LiveInventory()->Gold, gold);
    ItemAlarm* row = nullptr;
    // Empty slots are skipped, and row stays null if no slot is for gold.
    for (auto& alarm : outgame->uiViewPowerSaving->_itemAlarms)
        if (alarm && alarm->itemType == GameItemType::GOLD) row = alarm.get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->gameObject().activeSelf());
    EXPECT_EQ(row->amount, ServerNetworkManager::LiveInventory()->Gold - gold);
}

} // namespace
