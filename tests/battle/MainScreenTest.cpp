// The main screen over the stage battle, driven as a player drives it: taps through the event system on
// the main scene the game builds, signed in to the real server, with the click guards on a clock of the
// test's own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"
#include "game/model/BuffManager.h"
#include "game/model/HotTimeManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/CommonUtil.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/main/ButtonRestrictor.h"
#include "game/ui/main/InactiveBuffPane.h"
#include "game/modes/CameraZoominButton.h"
#include "game/modes/TargetTrackerLateFollow.h"
#include "game/model/SettingModel.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/main/MiniTutorialController.h"
#include "game/live/GuideMissionController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Timer.h"
#include "game/ui/popup/UIPopup.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/popup/UIPopupToast.h"
#include "server/Accounts.h"
#include "server/Store.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using engine::SceneObject;

// Drives the main view with taps and keys on a running stage battle and checks the widgets, the
// stored preferences and the records behind them. A tap moves the test's device clock, passes or
// fails a click guard, and then reaches the stage controller or the UI manager, whose state the
// test reads back. Other tests write the player's records directly and call one of the view's
// refresh methods. Battle, cooldowns and fades run on Frame and Advance, while the guards run on
// clockMs, so a test has to move both when it needs both.
class MainScreenTest : public testsupport::TestWorld {
protected:
    // The device clock, the test server and the scene table have to be in place before LoadScene,
    // since the sign-in runs during the two seconds that follow.
    void SetUp() override {
        MercenaryIdentity::ResetShared();
        // The lambda reads the member at each call, so a test moves the guards' time by adding to
        // clockMs.
        UIViewMain::SetDeviceClock([this] { return clockMs; });
        testsupport::UseTestServer();
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2); // the sign-in, then the first start's fade from black
        stage = IngameMainController::Instance();
        view = UIViewMain::Instance();
        ui = UIManager::Instance();
        // If one of these fails, gtest skips the test body, so the tests can use the pointers
        // unchecked.
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(stage->IsBattleRunning());
    }
    // The hooks are static. The clock holds this fixture's address, so it must go before the
    // fixture does, and a stubbed sync must not answer for the next test.
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        OutgameController::playerDataSync = {};
    }

    // Returns a reference, so a missing path cannot give null. It records a failure and falls back
    // to the whole canvas, which lets the test run on to its other checks.
    static SceneObject& Widget(const std::string& path) {
        SceneObject* o = SceneObject::Find("Main Canvas/Main View/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *SceneObject::Find("Main Canvas");
    }
    /// A tap on the widget, `ms` device milliseconds after the previous one.
    void TapAfter(const std::string& path, double ms = 1000) {
        clockMs += ms;
        testsupport::Tap(Widget(path));
    }
    // Press and release each get a frame of their own. Without the frame between them the key
    // would be up again before the game had looked at it.
    void PressKey(engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->text.get() : "<none>"; }

    // Equals 1000 seconds, far enough from zero that a stamp still at 0 blocks nothing.
    double clockMs = 1'000'000;
    IngameMainController* stage = nullptr;
    UIViewMain* view = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(MainScreenTest, TheAutoButtonStepsThroughItsThreeModesAndStoresEach) {
    OptionManager* options = OptionManager::Instance();
    // no stored mode: a first start is manual with the auto skills off
    EXPECT_FALSE(ui->IsAutoOn);
    EXPECT_FALSE(options->IsAutoSkillOn());
    EXPECT_EQ(TextOf(view->autoAttackButtonText), UiText("button_ui_ingame_nomalcontrol"));

    // One tap's expected outcome: the two switches, the number stored and the key of the button's
    // text.
    struct Step {
        bool isAuto, autoSkill;
        int stored;
        const char* key;
    };
    // The stored numbers run 2, 1, 0 in the order of the taps: auto, auto with skills, then manual
    // again.
    const Step steps[] = {{true, false, 2, "button_ui_ingame_autocontrol"},
                          {true, true, 1, "button_ui_ingame_fullautocontrol"},
                          {false, false, 0, "button_ui_ingame_nomalcontrol"}};
    for (const Step& step : steps) {
        // 20 ms would be dropped by the 150 ms guard, so the three steps also show that this
        // button has none.
        TapAfter("Auto Attack Button", 20); // no guard on this button
        EXPECT_EQ(ui->IsAutoOn, step.isAuto) << step.stored;
        EXPECT_EQ(options->IsAutoSkillOn(), step.autoSkill) << step.stored;
        EXPECT_EQ(engine::Prefs::GetInt(UIViewMain::kAutoAttackKey), step.stored);
        EXPECT_EQ(TextOf(view->autoAttackButtonText), UiText(step.key));
        // Both auto modes share one tint and manual is white, so the colour does not tell the two
        // auto modes apart.
        const float g = step.isAuto ? 0.7215686f : 1.0f;
        EXPECT_FLOAT_EQ(view->autoAttackButtonBackground->color.g, g);
    }

    // the keyboard's R presses the same button
    PressKey(engine::KeyCode::R);
    // The loop ended on manual, so one more press leads to the first auto mode, stored as 2.
    EXPECT_TRUE(ui->IsAutoOn);
    EXPECT_EQ(engine::Prefs::GetInt(UIViewMain::kAutoAttackKey), 2);
}

TEST_F(MainScreenTest, OnAutoTheHeroHuntsAndTheCurrencyBoxesFollowTheRecords) {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Kept so that the waits below measure new kills and not a count from the set-up.
    const int64_t killsBefore = stage->tally.kills;
    Advance(10);
    EXPECT_EQ(stage->tally.kills, killsBefore) << "manual: the hero waits for the player";

    TapAfter("Auto Attack Button");
    // Waits up to 30 seconds of game time and stops in the frame of the first kill, before further
    // kills can change the gold.
    for (int i = 0; i < 60 * 30 && stage->tally.kills == killsBefore; ++i) Frame();
    ASSERT_GT(stage->tally.kills, killsBefore);
    // Read after the kill, so the label is compared with the amount the player holds now.
    const std::string gold = LanguageManager::Instance()->NumberToString(inventory->Gold);
    EXPECT_EQ(TextOf(view->goldAmountText), gold) << "a kill refreshes the screen";
    EXPECT_EQ(TextOf(view->gemAmountText), std::to_string(ServerNetworkManager::Instance()->TotalGem()));
    // login complete read the stage ranking: the only player ranks first
    EXPECT_NE(TextOf(view->profileNicknameText).find("1st"), std::string::npos) << TextOf(view->profileNicknameText);

    // a hidden box keeps its old text; switching it on shows the amount first
    inventory->Heart = BigInteger(12345);
    view->RefreshTopbar();
    EXPECT_EQ(TextOf(view->heartAmountText), "0");
    view->SetHeartAmountInfoActive(true);
    EXPECT_TRUE(view->heartAmountInfo->activeSelf());
    EXPECT_EQ(TextOf(view->heartAmountText), LanguageManager::Instance()->NumberToString(inventory->Heart));
    // a shown guild-token box is not rewritten by being switched on again
    inventory->GuildToken = 1234;
    view->SetGuildTokenAmountInfoActive(true);
    EXPECT_EQ(TextOf(view->guildTokenAmountText), "1,234");
    inventory->GuildToken = 99;
    // The box is already on, so this call leaves the label alone. The new amount of 99 appears
    // with RefreshTopbar.
    view->SetGuildTokenAmountInfoActive(true);
    EXPECT_EQ(TextOf(view->guildTokenAmountText), "1,234");
    view->RefreshTopbar();
    EXPECT_EQ(TextOf(view->guildTokenAmountText), "99");
}

TEST_F(MainScreenTest, TheSharedGuardDropsATapWithin150MillisecondsOfAnyButtonThatUsesIt) {
    // The test compares with the starting value, so it works whichever way the camera begins.
    const bool follow = ui->IsCameraFollowRotation;
    TapAfter("Follow Camera Button");
    EXPECT_NE(ui->IsCameraFollowRotation, follow);
    TapAfter("Follow Camera Button", 100);
    EXPECT_NE(ui->IsCameraFollowRotation, follow) << "a second tap 100 ms later is dropped";
    // The key stores "off": a player who was following has just switched it off, so 1 is stored,
    // and 0 the other way round.
    EXPECT_EQ(engine::Prefs::GetInt(UIViewMain::kCameraFollowOffKey), follow ? 1 : 0);

    // another button of the shared stamp within the same 150 ms is dropped too
    TapAfter("Follow Camera Button", 100);
    // This tap comes 49 ms after the last one and 149 ms after the one before, so it is inside the
    // 150 ms of either.
    TapAfter("More Button", 49);
    EXPECT_FALSE(view->moreMenuGroup->activeSelf());
    TapAfter("More Button", 150);
    EXPECT_TRUE(view->moreMenuGroup->activeSelf());
    // the menu's rows stand below the stage text: the world and stage stay readable
    EXPECT_TRUE(view->currentStageInfoText->gameObject().activeInHierarchy());
    EXPECT_FALSE(TextOf(view->currentStageInfoText).empty());
    // Exactly 150 ms after the tap that opened the menu, and it works: the guard blocks gaps below
    // 150, not the limit itself.
    TapAfter("Close More Button", 150);
    EXPECT_FALSE(view->moreMenuGroup->activeSelf());
    EXPECT_TRUE(view->moreButton->activeSelf());
}

TEST_F(MainScreenTest, WithoutADeviceClockTheGuardsCountTheEnginesRealClock) {
    // With the test's clock removed the guards fall back to the engine's clock, which Frame moves
    // by the time it is given.
    UIViewMain::SetDeviceClock({});
    // one frame of 0.2 s takes far less than 150 ms of wall time: only the engine's clock lets the tap through
    testsupport::Tap(Widget("More Button"));
    ASSERT_TRUE(view->moreMenuGroup->activeSelf());
    // No frame has run since the last tap, so the gap on the engine's clock is 0.
    testsupport::Tap(Widget("Close More Button"));
    EXPECT_TRUE(view->moreMenuGroup->activeSelf()) << "a second tap in the same frame is dropped";
    Frame(0.2);
    testsupport::Tap(Widget("Close More Button"));
    EXPECT_FALSE(view->moreMenuGroup->activeSelf()) << "150 ms of the engine's clock went by";

    double stamp = 0;
    EXPECT_FALSE(UIViewMain::BlockIfWithin500(stamp)) << "a stamp never set is long ago";
    // 300 ms after the stamp was set, so the next call is blocked.
    Frame(0.3);
    EXPECT_TRUE(UIViewMain::BlockIfWithin500(stamp));
    // 550 ms after the stamp. Had the blocked call renewed it, the gap would be 250 ms and this
    // call would be blocked as well.
    Frame(0.25);
    EXPECT_FALSE(UIViewMain::BlockIfWithin500(stamp));
}

TEST_F(MainScreenTest, OptionTakesTheSharedGuardAndTheFreeGemItsOwnStamp) {
    TapAfter("More Button");
    ASSERT_TRUE(view->moreMenuGroup->activeSelf());
    Frame(); // the menu's grid places its buttons
    UIPopupOption* option = OutgameControllerAccount::Instance()->uiPopupOption.get();
    ASSERT_NE(option, nullptr);
    // The option button shares its stamp with the more button, so 100 ms after the menu opened the
    // tap is dropped.
    TapAfter("More Menu Group/Option Button", 100);
    EXPECT_FALSE(option->gameObject().activeSelf()) << "100 ms after the more button";
    TapAfter("More Menu Group/Option Button", 150);
    EXPECT_TRUE(option->gameObject().activeSelf());
    option->gameObject().SetActive(false);

    // the free gem renews its own stamp (its button's press, whether this edition shows it or not)
    auto& freeGem = view->_freeCoinButton->GetComponent<engine::ui::Button>()->onClick;
    clockMs += 1000;
    freeGem.Invoke();
    EXPECT_EQ(view->lastFreeGemClickTimeStampMilliseconds, clockMs);
    // The gap is 300 ms: the press is dropped and the stamp stays at the first press.
    clockMs += 300;
    freeGem.Invoke();
    EXPECT_EQ(view->lastFreeGemClickTimeStampMilliseconds, clockMs - 300) << "within 500 ms: dropped, stamp kept";
    // 300 + 200 = 500 ms since the kept stamp, which is just enough. A stamp renewed by the
    // dropped press would make it 200 and block this one.
    clockMs += 200;
    freeGem.Invoke();
    EXPECT_EQ(view->lastFreeGemClickTimeStampMilliseconds, clockMs);
}

TEST_F(MainScreenTest, ThePlaytimeRewardsDotShowsWhileARewardIsDue) {
    OutgameRewards* rewards = OutgameRewards::Instance();
    ASSERT_NE(rewards, nullptr);
    ASSERT_TRUE(view->playtimeRewardReddot);
    // Both values are tried in turn, so neither a dot stuck on nor one stuck off can pass.
    for (const bool due : {true, false}) {
        rewards->isPlaytimeReddotActive = due;
        view->RefreshMenuGroup();
        EXPECT_EQ(view->playtimeRewardReddot->activeSelf(), due);
    }
}

TEST_F(MainScreenTest, TheFiveHundredMillisecondStampsRenewOnlyWhenAsked) {
    double stamp = 0;
    EXPECT_FALSE(UIViewMain::BlockIfWithin500(stamp)) << "far from any tap";
    // An accepted call with the default argument writes the current time into the stamp.
    EXPECT_EQ(stamp, clockMs);
    clockMs += 499;
    // With false as the second argument the guard answers without touching the stamp.
    EXPECT_TRUE(UIViewMain::BlockIfWithin500(stamp, false)) << "a test-only tap within 500 ms";
    clockMs += 1;
    // 499 + 1 = 500 ms since the stamp, so the limit itself is already free.
    EXPECT_FALSE(UIViewMain::BlockIfWithin500(stamp, false));
    EXPECT_EQ(stamp, clockMs - 500) << "a test-only tap leaves the stamp";
    EXPECT_FALSE(UIViewMain::BlockIfWithin500(stamp, false)) << "repeated test-only taps are never dropped";
}

TEST_F(MainScreenTest, HoldSwitchesTheModeAndItsIconsAndWritesOnlyAStoredKey) {
    ASSERT_TRUE(engine::Prefs::HasKey(UIViewMain::kHoldModeKey)) << "the stage battle stores it at its start";
    // The starting mode may be either one, so the checks below compare with it.
    const bool before = stage->HoldMode();
    TapAfter("Player Hold Button", 20);
    EXPECT_NE(stage->HoldMode(), before);
    EXPECT_EQ(engine::Prefs::GetInt(UIViewMain::kHoldModeKey), stage->HoldMode() ? 1 : 0);
    EXPECT_FLOAT_EQ(view->_playerHoldText->color.a, stage->HoldMode() ? 1.0f : 0.6f);

    // Removing the key shows that the toggle updates an existing entry but does not create one.
    engine::Prefs::DeleteKey(UIViewMain::kHoldModeKey);
    PressKey(engine::KeyCode::H); // the keyboard presses the hold button
    // The second toggle brings the mode back to where the test found it, which is why the icon
    // below is compared with `before`.
    EXPECT_EQ(stage->HoldMode(), before);
    EXPECT_FALSE(engine::Prefs::HasKey(UIViewMain::kHoldModeKey)) << "a missing key stays missing";
    // The icon is at full brightness while hold is on and at 0.6 while it is off.
    EXPECT_FLOAT_EQ(view->_playerHoldBlockIcon->color.r, before ? 1.0f : 0.6f);
}

TEST_F(MainScreenTest, TheFrameRateCounterShowsWhileThePerformanceMonitorIsOn) {
    OptionManager* options = OptionManager::Instance();
    engine::SceneObject* canvas = SceneObject::Find("Floating HUD Canvas");
    // If the canvas is missing the counter stays null, and the ASSERT below reports it instead of
    // a crash.
    engine::SceneObject* counter = canvas ? canvas->FindChild("FPS Counter/FPS Text") : nullptr;
    ASSERT_NE(counter, nullptr);
    options->SetIsPerformanceMonitorOn(false);
    Frame();
    EXPECT_FALSE(counter->activeInHierarchy());
    options->SetIsPerformanceMonitorOn(true);
    // The 60 comes from the frame step of the test and not from the speed of the machine, so the
    // text can be compared exactly.
    Advance(1.1); // 60 frames a second of the test's clock
    EXPECT_TRUE(counter->activeInHierarchy());
    EXPECT_EQ(counter->GetComponent<engine::ui::Text>()->text, "FPS 60");
    options->SetIsPerformanceMonitorOn(false);
    Frame();
    EXPECT_FALSE(counter->activeInHierarchy());
}

TEST_F(MainScreenTest, TheCKeyWorksTheChatSwitchAsItsButtonDoes) {
    ASSERT_TRUE(view->chatButton);
    // The argument true includes inactive children, so the button is found even while its group is
    // hidden.
    auto* button = view->chatButton->GetComponentInChildren<engine::ui::Button>(true);
    ASSERT_NE(button, nullptr);
    // Switched on first, so that finding it off after the key press can be put down to the press.
    button->SetInteractable(true);
    clockMs += 1000;
    PressKey(engine::KeyCode::C);
    // no chat service here: the switch asks for a connection and waits for it, its button disabled
    EXPECT_FALSE(button->interactable());
}

TEST_F(MainScreenTest, ASkillAtLevelZeroIsLockedAndItsTapDoesNothing) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // The test writes to the first two entries by index, so the list must be long enough.
    ASSERT_GE(user->SkillInfo.size(), 3u);
    user->SkillInfo[0]->Level = 1;
    // The list counts from 0 and the buttons from 1: entry 1 belongs to skill 2.
    user->SkillInfo[1]->Level = 0;
    view->RefreshSkillButtons();
    EXPECT_TRUE(view->skill1Button->interactable());
    EXPECT_TRUE(view->skill1ButtonImage->gameObject().activeSelf());
    EXPECT_FALSE(view->skill1LockImage->activeSelf());
    EXPECT_FALSE(view->skill2Button->interactable());
    EXPECT_FALSE(view->skill2ButtonImage->gameObject().activeSelf());
    EXPECT_TRUE(view->skill2LockImage->activeSelf());

    Advance(1);
    EXPECT_FALSE(view->skill2CoolTime->gameObject().activeSelf()) << "a locked skill never shows its cool time";
    // The handler is called directly, because a locked button does not take taps. The handler must
    // refuse on its own.
    view->OnSkillButtonClicked(2);
    // 0 stands for no skill chosen, so the call has left nothing behind for the hero to carry out.
    EXPECT_EQ(ui->SelectedSkillIndex, 0);
    EXPECT_FALSE(ui->IsTouchedForAttackRecently);

    // skill 1 fires from its button, then shows its cooldown
    TapAfter("Skill 1 Button", 20);
    // Gives the hero up to two seconds to cast. The image's fill drops below 1 once the cooldown
    // is running.
    for (int i = 0; i < 120 && view->skill1ButtonImage->fillAmount() >= 1; ++i) Frame();
    EXPECT_LT(view->skill1ButtonImage->fillAmount(), 1);
    EXPECT_TRUE(view->skill1CoolTime->gameObject().activeSelf());
    EXPECT_EQ(TextOf(view->skill1CoolTime),
              Format("{0:0.0}", static_cast<double>(stage->GetHeroIdentity()->skill1CurrentCoolTime())))
        << "seconds left with one decimal";
    // the words follow the time as it runs down, and a label written over reads its time again though
    // the time has not moved
    Advance(0.5);
    const std::string left =
        Format("{0:0.0}", static_cast<double>(stage->GetHeroIdentity()->skill1CurrentCoolTime()));
    EXPECT_EQ(TextOf(view->skill1CoolTime), left);
    // Writing over the label shows that the refresh compares with what the label holds, not with
    // the time alone.
    view->skill1CoolTime->SetText("written over");
    // Called without a frame, so the time left has not moved since the text was last right.
    view->RefreshSkillCooldown();
    EXPECT_EQ(TextOf(view->skill1CoolTime), left);
}

TEST_F(MainScreenTest, AGroundTouchWalksTheHeroOnlyWithTouchMoveOnAndOnTheGround) {
    const engine::Vector2 point{700, 400}; // screen pixels over the floor, clear of every widget
    // The refused taps come before the accepted one, so the flag is still false when they are
    // checked.
    OptionManager::Instance()->SetIsTouchMoveOn(false);
    testsupport::TapAt(point);
    EXPECT_FALSE(ui->IsTouchedForMoveRecently);

    OptionManager::Instance()->SetIsTouchMoveOn(true);
    // The real layer mask is kept so that the last tap can use it again.
    const unsigned ground = view->layerOfBackground;
    view->layerOfBackground = 0; // a ray that meets no ground
    testsupport::TapAt(point);
    EXPECT_FALSE(ui->IsTouchedForMoveRecently);

    view->layerOfBackground = ground;
    testsupport::TapAt(point);
    ASSERT_TRUE(ui->IsTouchedForMoveRecently);
    // Copied before the hero sets off, so the place reached is compared with the place first asked
    // for.
    const engine::Vector3 target = ui->MoveDestination;
    Advance(3);
    const engine::Vector3 at = stage->GetHeroIdentity()->transform().position();
    // Both heights are set to 0, so the distance is measured along the floor. The hero may stop up
    // to 1.5 units away.
    EXPECT_LT(engine::Vector3::Distance({at.x, 0, at.z}, {target.x, 0, target.z}), 1.5f) << "the hero walked there";
}

TEST_F(MainScreenTest, ABossChallengeLostStartsTheCooldownAndOneWonAdvancesTheStage) {
    UserModel* user = ServerNetworkManager::LiveUser();
    NumberMainController* numbers = NumberMainController::Instance();
    ASSERT_EQ(user->SelectedStage, 1);
    EXPECT_FLOAT_EQ(view->bossIconBackground->fillAmount(), 1) << "a scene-load start is ready at once";
    EXPECT_TRUE(view->bossButton->interactable());

    // lost: a boss no attack kills, and the time runs out
    numbers->FinalBossHP = BigInteger::Pow(10, 60);
    TapAfter("Boss Button");
    ASSERT_TRUE(stage->IsShowingBoss);
    TapAfter("Boss Button", 100); // dropped by the guard, and a running challenge refuses anyway
    // Waits at most 30 seconds for the challenge to time out. The ASSERT after it tells a timeout
    // from a wait that gave up.
    for (int i = 0; i < 60 * 30 && stage->IsShowingBoss; ++i) Frame();
    ASSERT_FALSE(stage->IsShowingBoss);
    EXPECT_EQ(stage->currentStageIndex, 1);
    EXPECT_EQ(OutgameController::Instance()->uiPopupToast->toastText->text, UiText("message_hunt_boss_failed"));
    EXPECT_LT(view->bossIconBackground->fillAmount(), 0.1f) << "the cooldown starts from 0";
    // This tap comes 1000 ms after the last one, so the click guard lets it through and the
    // refusal is the cooldown's.
    TapAfter("Boss Button");
    EXPECT_FALSE(stage->IsShowingBoss) << "the cooldown is not full";
    Advance(15);
    // The gauge is the share of the cooldown that has passed; this is checked halfway and again
    // when it is full.
    EXPECT_NEAR(view->bossIconBackground->fillAmount(), stage->bossCooldownPassed / stage->bossCooldown, 1e-6);
    Advance(16);
    EXPECT_FLOAT_EQ(view->bossIconBackground->fillAmount(), 1);

    // won: the hero on auto kills a weak boss; the stage advances on its first clear, which syncs
    std::vector<std::string> syncs;
    // Records who asked for a sync and reports success at once, so the clear goes on without the
    // server.
    OutgameController::playerDataSync = [&syncs](bool, const std::string& origin, std::function<void()> onSuccess,
                                                 std::function<void(const std::string&)>, float) {
        syncs.push_back(origin);
        onSuccess();
    };
    OutgameController::Instance()->TimeSyncPlayerData = OutgameController::NetworkSeconds() - 60; // a minute ago
    numbers->FinalBossHP = BigInteger(1);
    // Needed for the win: on manual the hero would stand still in front of the boss.
    TapAfter("Auto Attack Button");
    TapAfter("Boss Button");
    ASSERT_TRUE(stage->IsShowingBoss);
    for (int i = 0; i < 60 * 15 && stage->currentStageIndex == 1; ++i) Frame();
    ASSERT_EQ(stage->currentStageIndex, 2);
    EXPECT_EQ(user->StageProgress, 2);
    EXPECT_EQ(user->SelectedStage, 2);
    EXPECT_EQ(user->KillCountForBestStage, 0);
    // The whole list is compared, so a second sync for the same clear would fail as well.
    EXPECT_EQ(syncs, std::vector<std::string>{"OnMonsterKill"}) << "a first clear pushes the player's state";
    Frame();
    EXPECT_FLOAT_EQ(view->bossIconBackground->fillAmount(), 1) << "the next boss can be challenged at once";
    // Stage 2 still lies in world 1, so the first line stays and the second one changes.
    const std::string stageText = Format(UiText("world_name"), 1) + "\n" + Format(UiText("stage_name"), 2);
    EXPECT_EQ(TextOf(view->currentStageInfoText), stageText);
    EXPECT_FLOAT_EQ(view->newStageInfoText->color.a, 1) << "the new stage is announced";
    // The announcement starts at full opacity, is fading after 2.5 seconds and has gone after 4.
    Advance(2.5);
    EXPECT_LT(view->newStageInfoText->color.a, 1);
    Advance(1.5);
    EXPECT_FLOAT_EQ(view->newStageInfoText->color.a, 0);
}

TEST_F(MainScreenTest, TheStageTextAndTheBossButtonFollowTheSelectedStage) {
    UserModel* user = ServerNetworkManager::LiveUser();
    SettingModel* setting = ServerNetworkManager::LiveSetting();
    // With 100 stages in each of 6 worlds, the numbers in the cases below can be worked out by
    // hand.
    setting->MaxStageInWorld = 100;
    setting->LastWorldIndex = 6;
    struct Case {
        int selected, world, stage;
        bool bossUsable;
    };
    // Stages count from 1. Stage 100 is still world 1, because (100 - 1) / 100 = 0, and stage 101
    // opens world 2 as its stage 1. Stage 600 is 6 × 100, the last one, so its boss cannot be
    // challenged.
    for (const Case c : {Case{1, 1, 1, true}, Case{100, 1, 100, true}, Case{101, 2, 1, true}, Case{600, 6, 100, false}}) {
        user->SelectedStage = c.selected;
        view->RefreshCurrentStageInfo();
        EXPECT_EQ(TextOf(view->currentStageInfoText),
                  Format(UiText("world_name"), c.world) + "\n" + Format(UiText("stage_name"), c.stage))
            << c.selected;
        EXPECT_EQ(view->bossButton->interactable(), c.bossUsable) << c.selected;
    }
    // the same stage again does not restart the announcement
    Advance(2.5);
    // Taken during the fade. An announcement that started over would bring the opacity back to 1
    // and fail the check below.
    const float fading = view->newStageInfoText->color.a;
    ASSERT_LT(fading, 1);
    view->RefreshCurrentStageInfo();
    Frame();
    EXPECT_LE(view->newStageInfoText->color.a, fading);
}

TEST_F(MainScreenTest, TheBerserkGaugeRewritesOnlyWhenThePointMoves) {
    InterSceneManager* scene = InterSceneManager::Instance();
    const float target = NumberMainController::Instance()->FinalBerserkTargetPoint;
    // The target is a divisor further down, so it has to be above 0.
    ASSERT_GT(target, 0);
    // A quarter of the target gives 25.00% and a slider value of 0.25.
    scene->BerserkPoint = target / 4;
    Frame();
    EXPECT_EQ(TextOf(view->berserkText), "25.00%");
    EXPECT_FLOAT_EQ(view->berserkSlider->value(), 0.25f);
    // Entry 0 is the fill for a charging gauge and entry 1 the one shown during berserk.
    EXPECT_EQ(view->beserkSliderFill->spriteName(), view->berserkSliderSpriteList[0]);
    EXPECT_FALSE(view->berserkNameText->gameObject().activeSelf());

    // A marker text: it survives if the frame leaves the gauge alone and is replaced if the gauge
    // is rewritten.
    view->berserkText->SetText("kept");
    Frame();
    EXPECT_EQ(TextOf(view->berserkText), "kept") << "an unchanged point leaves the gauge";

    scene->BerserkPoint = target; // full: berserk starts at the battle routine's next check
    Advance(0.1);
    ASSERT_TRUE(stage->IsBerserk());
    EXPECT_TRUE(view->berserkNameText->gameObject().activeSelf());
    EXPECT_TRUE(view->berserkOutline->activeSelf());
    EXPECT_EQ(view->beserkSliderFill->spriteName(), view->berserkSliderSpriteList[1]);
}

TEST_F(MainScreenTest, TheBerserkTextShowsEachPointAsTheFormatterWould) {
    // a draining gauge rewrites its text only when the shown hundredths change: every step, also the
    // ones beside a rounding edge and within one hundredth of the last, reads as the formatter says
    InterSceneManager* scene = InterSceneManager::Instance();
    const float target = NumberMainController::Instance()->FinalBerserkTargetPoint;
    ASSERT_GT(target, 0);
    // The shares sit around rounding edges. 0.12345 is 12.345%, between 12.34 and 12.35; 0.00005
    // is 0.005%, between 0.00 and 0.01; 0.99999 rounds up to 100.00, while 0.999949 stays at
    // 99.99. The last share has to be 0.25, as the check after the loop starts from it.
    const float shares[] = {0.5f,     0.50001f,  0.49999f, 0.12345f, 0.123449f, 0.12344f, 0.123451f,
                            0.12346f, 0.000049f, 0.00005f, 0.0f,     0.99999f,  0.999949f, 0.25f};
    for (float share : shares) {
        scene->BerserkPoint = share * target;
        Frame();
        // Worked out again from the stored float, because multiplying by the target and dividing
        // again may not give back the same share.
        const float shown = scene->BerserkPoint / target;
        EXPECT_EQ(TextOf(view->berserkText), Format("{0:0.00}%", static_cast<double>(shown) * 100)) << share;
    }
    // a move within the shown hundredth leaves a text written over elsewhere; a new hundredth rewrites it
    view->berserkText->SetText("kept");
    // 25.0001% still reads 25.00, as the loop's last share did, so the marker text stays. 25.01%
    // below is a new hundredth.
    scene->BerserkPoint = 0.250001f * target;
    Frame();
    EXPECT_EQ(TextOf(view->berserkText), "kept");
    scene->BerserkPoint = 0.2501f * target;
    Frame();
    EXPECT_EQ(TextOf(view->berserkText), "25.01%");
}

TEST_F(MainScreenTest, TheRightTopContentComesBackAsItWasHidden) {
    // With nothing remembered yet, this falls back to the closed menu instead of showing the menu
    // group.
    view->ShowRightTopContent(); // before any hide: the more button only
    EXPECT_TRUE(view->horizontalMenuList->activeSelf());
    EXPECT_TRUE(view->moreButton->activeSelf());
    EXPECT_FALSE(view->closeMoreButton->activeSelf());
    EXPECT_FALSE(view->moreMenuGroup->activeSelf());

    TapAfter("More Button");
    view->HideRightTopContent();
    EXPECT_FALSE(view->horizontalMenuList->activeSelf());
    EXPECT_FALSE(view->moreMenuGroup->activeSelf());
    // The group is already hidden here. If this call remembered that state, the open menu could
    // not come back.
    view->HideRightTopContent(); // a second hide keeps what the first remembered
    view->ShowRightTopContent();
    EXPECT_FALSE(view->moreButton->activeSelf());
    EXPECT_TRUE(view->closeMoreButton->activeSelf());
    EXPECT_TRUE(view->moreMenuGroup->activeSelf());
}

TEST_F(MainScreenTest, OnTheLiveEnvironmentTheVersionTextStaysHidden) {
    // Pins the environment this expectation belongs to, so a changed test set-up fails here and
    // not at the text.
    ASSERT_EQ(ApplicationEx::EditorControllerData().ProjectType, ProjectType::LiveServer_Live);
    EXPECT_FALSE(view->_versionText->gameObject().activeSelf());
    EXPECT_FALSE(view->emailLinkButton->activeSelf());
}

// Every record the dots read back to nothing waiting, so that each case lights only its own.
void ClearDots() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    UserModel* user = ServerNetworkManager::LiveUser();
    live->noticeList.clear();
    live->post.MailList.clear();
    live->systemPost.MailList.clear();
    // A new pet or echo lights a dot through its own record, so the flag is cleared on the items
    // themselves.
    for (auto& pet : inventory->PetList) pet->IsNew = false;
    for (auto& echo : inventory->EchoList) echo->IsNew = false;
    inventory->DailyRewardTicket = {0, 0, 0, 0};
    live->attendanceEventInfo.reset();
    live->myTowerData = TowerModel{};
    live->ownedOrbList.clear();
    user->SavedEchoStone = 0;
    inventory->EchoList.clear();
    // The rune dot follows a stored preference and not a record, so clearing the records would
    // leave it lit.
    engine::Prefs::DeleteKey("reddot_UIPopupRune");
    *live->scrollInventory = ScrollInventoryModel{};
    live->ownedCostumeBodyList.clear();
    live->ownedCostumeWeaponList.clear();
    live->receivedGrowthSupportFreeRewardList.clear();
    user->StageProgress = 1; // below the first growth-support milestone
    user->TitleNamingRewards.clear();
}

TEST_F(MainScreenTest, EachRedDotFollowsItsRuleAndTheMoreDotGathersTheMoreMenusOnes) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    UserModel* user = ServerNetworkManager::LiveUser();
    // The mail cases count from the device clock, which stands at 1000 seconds here.
    const double nowSeconds = clockMs / 1000;
    // A case names the change it makes, the dot to look at, whether that dot is shown, and whether
    // the more button's dot lights with it.
    struct Case {
        const char* rule;
        std::function<void()> set;
        // A pointer to member, so the table can name any of the view's dots and one loop can check
        // them.
        engine::Ref<SceneObject> UIViewMain::*dot;
        bool shown;
        bool countsForMore;
    };
    const std::vector<Case> cases = {
        {"nothing waits", [] {}, &UIViewMain::moreRedDot, false, false},
        {"a notice newer than the last read",
         [&] {
             live->noticeList.push_back(NoticeModel{});
             live->noticeList.back().TimeSeconds = 200;
             // 200 is later than the 100 last read. The next case makes both 100, and an equal
             // time counts as read.
             engine::Prefs::SetInt("last_read_notice_time_stamp", 100);
         },
         &UIViewMain::_noticeRedDot, true, true},
        {"the notice already read",
         [&] {
             live->noticeList.push_back(NoticeModel{});
             live->noticeList.back().TimeSeconds = 100;
             engine::Prefs::SetInt("last_read_notice_time_stamp", 100);
         },
         &UIViewMain::_noticeRedDot, false, false},
        {"a mail with 0.5 s left counts as expired",
         [&] {
             live->post.MailList.push_back(PostModel{});
             // Expires at 1000.5 with the clock at 1000. The remaining half second is not enough
             // to light the dot.
             live->post.MailList.back().ExpiredTime = nowSeconds + 0.5;
         },
         &UIViewMain::_alertForInbox, false, false},
        {"a system mail with a minute left",
         [&] {
             live->systemPost.MailList.push_back(SystemPostModel{});
             // System mail sits in a list of its own but lights the same inbox dot.
             live->systemPost.MailList.back().ExpiredTime = nowSeconds + 60;
         },
         &UIViewMain::_alertForInbox, true, true},
        {"a new pet",
         [&] {
             ASSERT_FALSE(inventory->PetList.empty());
             inventory->PetList.front()->IsNew = true;
         },
         &UIViewMain::_petRedDot, true, true},
        {"a daily reward ticket", [&] { inventory->DailyRewardTicket[0] = 1; }, &UIViewMain::_dailyRewardReddot, true, true},
        {"a special reward ticket lights only its own button's dot",
         [&] { inventory->DailyRewardTicket[2] = 1; }, &UIViewMain::moreRedDot, false, false},
        {"a completed tower", [&] { live->myTowerData.IsCompleted = true; }, &UIViewMain::_towerReddot, true, true},
        {"a tower battle after the lobby last closed",
         [&] {
             live->myTowerData.BattleLog.push_back(TowerBattleLogModel{});
             live->myTowerData.BattleLog.back().TimeStamp = 50;
             // This time is stored as text. The battle at 50 is later than the closing at 40, so
             // the dot lights; the next case closes at 60 and the dot stays dark.
             engine::Prefs::SetString("last_close_tower_popup_timestamp", "40");
         },
         &UIViewMain::_towerReddot, true, true},
        {"a tower battle before it",
         [&] {
             live->myTowerData.BattleLog.push_back(TowerBattleLogModel{});
             live->myTowerData.BattleLog.back().TimeStamp = 50;
             engine::Prefs::SetString("last_close_tower_popup_timestamp", "60");
         },
         &UIViewMain::_towerReddot, false, false},
        {"saved echo stones", [&] { user->SavedEchoStone = 3; }, &UIViewMain::_echoReddot, true, true},
        {"the rune marker, which the more dot ignores",
         [] { engine::Prefs::SetInt("reddot_UIPopupRune", 1); }, &UIViewMain::_runeReddot, true, false},
        {"a new class scroll", [&] { live->scrollInventory->IsNewClassScrollObtained = true; },
         &UIViewMain::_enchantReddot, true, true},
        {"an orb numbered like the count of orbs owned, with spare copies",
         [&] {
             auto orb = std::make_shared<OrbModel>(nullptr);
             orb->Id = "orb_01";
             orb->Cnt(9);
             orb->PromotionLevel = 0; // no promotion row
             live->ownedOrbList.push_back(orb);
         },
         &UIViewMain::_orbReddot, false, false},
        {"an orb of another number with five spare copies",
         [&] {
             auto orb = std::make_shared<OrbModel>(nullptr);
             orb->Id = "orb_07";
             // Six copies are one owned and five to spare. The number 7 differs from the list's
             // single entry, unlike in the case before.
             orb->Cnt(6);
             orb->PromotionLevel = 0;
             live->ownedOrbList.push_back(orb);
         },
         &UIViewMain::_orbReddot, true, true},
        {"an unclaimed free growth-support reward", [&] { user->StageProgress = 10; },
         &UIViewMain::_growthSupportRedDot, true, true},
        {"the claimed one",
         [&] {
             user->StageProgress = 10;
             live->receivedGrowthSupportFreeRewardList = {"growth_support_00_10"};
         },
         &UIViewMain::_growthSupportRedDot, false, false},
        {"a title's reward waiting, which the more dot ignores", [&] { user->TitleNamingRewards = {2}; },
         &UIViewMain::_titleNamingReddot, true, false},
        {"a reward number that is no title's index", [&] { user->TitleNamingRewards = {987654}; },
         &UIViewMain::_titleNamingReddot, false, false},
    };
    for (const Case& c : cases) {
        // Cleared before each case and not after it, so the order of the table does not matter and
        // the first case sees nothing waiting.
        ClearDots();
        c.set();
        view->RefreshMenuGroup();
        const engine::Ref<SceneObject>& dot = view->*c.dot;
        // Fatal, because the next line follows the reference.
        ASSERT_TRUE(dot) << c.rule;
        EXPECT_EQ(dot->activeSelf(), c.shown) << c.rule;
        EXPECT_EQ(view->moreRedDot->activeSelf(), c.countsForMore) << c.rule << ": the more dot";
    }
    // the special reward's own button dot, from the case above
    ClearDots();
    // Ticket 2 belongs to the special reward. Its case in the table checked the more dot; this
    // checks the button's own dot.
    inventory->DailyRewardTicket[2] = 1;
    view->RefreshMenuGroup();
    EXPECT_TRUE(view->specialDailyRewardButtonReddot->activeSelf());
}

TEST_F(MainScreenTest, TheEquipmentAndAchievementDotsFollowTheirRecords) {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    UserModel* user = ServerNetworkManager::LiveUser();
    // The equipment dot gathers several kinds of item, so each kind has to be quiet before the dot
    // can be expected dark.
    for (auto& w : inventory->WeaponList) w->IsNew = false;
    for (auto& c : inventory->ClassList) c->IsNew = false;
    for (auto& m : inventory->MercenaryList) m->IsNew = false;
    inventory->RelicList.clear();
    inventory->LegendaryRelicList.clear();
    ServerNetworkManager::Instance()->ownedAuraList.clear();
    user->AchievementInfo.clear();
    view->RefreshRightHorizontalbar();
    EXPECT_FALSE(view->upgradeEquipmentReddot->activeSelf());
    EXPECT_FALSE(view->achievementRedDot->activeSelf());

    ASSERT_FALSE(inventory->WeaponList.empty());
    inventory->WeaponList.front()->IsNew = true;
    AchievementModel done;
    done.Id = "achievement_01";
    // Count has reached Goal, which is what makes the achievement ready to collect.
    done.Count = 10;
    done.Goal = 10;
    user->AchievementInfo.push_back(done);
    view->RefreshRightHorizontalbar();
    EXPECT_TRUE(view->upgradeEquipmentReddot->activeSelf());
    EXPECT_TRUE(view->achievementRedDot->activeSelf());
    // gold for every price lights the upgrade dot; none leaves it dark
    inventory->Gold = BigInteger(0);
    // One refresh for an empty purse and one for a full one, so the dot is seen in both states.
    view->RefreshRightHorizontalbar();
    EXPECT_FALSE(view->upgradeReddot->activeSelf());
    inventory->Gold = BigInteger::Pow(10, 200);
    view->RefreshRightHorizontalbar();
    EXPECT_TRUE(view->upgradeReddot->activeSelf());
    // The count still equals the goal, so the last-level flag alone puts the dot out.
    user->AchievementInfo.back().IsMaxLevel = true;
    view->RefreshRightHorizontalbar();
    EXPECT_FALSE(view->achievementRedDot->activeSelf()) << "a finished line at its last level waits for nothing";
}

TEST_F(MainScreenTest, TheMoreMenuHidesTheRewardButtonsAndClosingShowsThemAgain) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    auto rewards = std::make_shared<DailyRewardListModel>();
    rewards->DailyRewardList.resize(7);
    live->dailyRewardTable[1] = rewards;
    // With seven rewards and a count of 2 there are some left, so the button shows. The count of 6
    // further down stands for the seventh, as the rewards count from 0.
    live->dailyRewardCount[1] = 2;
    view->RefreshMenuGroup();
    EXPECT_TRUE(view->newUserDailyRewardButton->activeSelf());
    TapAfter("More Button");
    EXPECT_FALSE(view->newUserDailyRewardButton->activeSelf());
    // a popup over the open menu hides the right-top content: the menu still counts as open
    view->HideRightTopContent();
    // The menu group is inactive now, yet the button must stay hidden: the view goes by the
    // remembered state and not by what is on screen.
    view->RefreshMenuGroup();
    EXPECT_FALSE(view->newUserDailyRewardButton->activeSelf());
    // Needed before the tap, since the close button is hidden together with the rest of the
    // content.
    view->ShowRightTopContent();
    TapAfter("Close More Button");
    EXPECT_TRUE(view->newUserDailyRewardButton->activeSelf());
    live->dailyRewardCount[1] = 6; // the last reward taken
    view->RefreshMenuGroup();
    EXPECT_FALSE(view->newUserDailyRewardButton->activeSelf());
}

TEST_F(MainScreenTest, TheBuffBarShowsTheAdOffersOrTheTimeLeftAndABasicPackageAppliesThemAll) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    UserModel* user = ServerNetworkManager::LiveUser();
    BuffManager* buffs = BuffManager::Instance();
    ASSERT_NE(buffs, nullptr);
    // A basic package would apply the buffs for good and hide the offers, so the first half runs
    // without one.
    live->purchasedBasicPackageList.clear();
    user->AttackBuffTier = 0;
    view->RefreshLeftBuffHorizontalBar();
    EXPECT_TRUE(view->atkBuffButton->activeSelf()) << "a buff not running offers its ad";
    EXPECT_EQ(TextOf(view->atkBuffLeftTimeText), "");
    // The offer shows what the buff would give, although tier 0 means that it is not running.
    EXPECT_EQ(TextOf(view->atkBuffValueText), "x10");
    EXPECT_EQ(TextOf(view->speedBuffValueText), "x2");

    buffs->StartTemporrayBuff(BuffType::ATK);
    // Leaves 59.5 seconds. The label drops the fraction and reads 00:59, not 01:00.
    buffs->AttackBuffPassed = buffs->attackBuffDuration() - 59.5f; // 59 whole seconds left
    view->RefreshLeftBuffHorizontalBar();
    EXPECT_FALSE(view->atkBuffButton->activeSelf());
    EXPECT_EQ(TextOf(view->atkBuffLeftTimeText), "00:59");

    live->purchasedBasicPackageList = {"bundle_package_basic_01"};
    // Tier 0 hid nothing in the first half, so the missing offers now come from the package alone.
    user->AttackBuffTier = 0; // run out, yet the package keeps the offers away
    user->SpeedBuffTier = 1;
    view->RefreshLeftBuffHorizontalBar();
    // Pointers are listed so that the loop looks at the view's own references.
    for (const auto* button : {&view->atkBuffButton, &view->goldBuffButton, &view->speedBuffButton})
        EXPECT_FALSE((*button)->activeSelf());
    EXPECT_EQ(TextOf(view->goldBuffLeftTimeText), UiText("button_applied"));
    EXPECT_EQ(TextOf(view->speedBuffValueText), "x2") << "4 over 2";
    // The second argument says that the package is owned, and the label has to show the value
    // worked out with it.
    EXPECT_EQ(TextOf(view->atkBuffValueText), Format("x{0}", BuffManager::GetAttackBuffValue(0, true)));
    EXPECT_EQ(TextOf(view->totalGoldBuffValueText), Format("x{0}", BuffManager::GetTotalGoldBuffValue(user->GoldBuffTier, true)));
}

TEST_F(MainScreenTest, ABuffThatRunsOutOffersItsAdvertAgainAtOnce) {
    UserModel* user = ServerNetworkManager::LiveUser();
    BuffManager* buffs = BuffManager::Instance();
    user->AttackBuffTier = 0;
    // Enters where the advert has ended, so the test needs no advert to play.
    OutgameRewards::Instance()->ShowBuffAds_Finish(BuffType::ATK); // as after the advert watched
    ASSERT_EQ(user->AttackBuffTier, 1);
    ASSERT_FALSE(view->atkBuffButton->activeSelf());
    ASSERT_EQ(TextOf(view->atkBuffValueText), "x10");
    // manual play: no kill refreshes the screen meanwhile
    buffs->AttackBuffPassed = buffs->attackBuffDuration() - 0.5f;
    Advance(1);
    ASSERT_EQ(user->AttackBuffTier, 0) << "run out";
    EXPECT_TRUE(view->atkBuffButton->activeSelf()) << "the offer is back without waiting for a kill";
    EXPECT_EQ(TextOf(view->atkBuffLeftTimeText), "");
}

TEST_F(MainScreenTest, TheGuidesBuffMissionCountsTheTapOnceAndGivesThatBuffWithoutAnAdvert) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // Both buffs are off, so both offer buttons are there to be tapped.
    user->AttackBuffTier = user->GoldBuffTier = 0;
    user->CurrentGuideMissionIndex = 2; // the guide's third mission: one attack buff
    // Has to follow the change of the index, so that the controller takes up the mission the test
    // has picked.
    GuideMissionController::Instance()->InitGuideMission();
    ASSERT_EQ(user->CurrentGuideMissionProgress, 0);
    OutgameController* controller = OutgameController::Instance();

    // another kind than the mission's: its advert (its gem price on the PC) is asked first
    TapAfter("Gold Buff Pane/Gold Buff Button");
    Frame();
    // The gold button was tapped while the mission asks for an attack buff: no progress, and no
    // buff before the price is agreed.
    EXPECT_EQ(user->CurrentGuideMissionProgress, 0);
    EXPECT_EQ(user->GoldBuffTier, 0);
    UIPopup* asked = controller->TopPopup();
    ASSERT_NE(asked, nullptr);
    Advance(0.5); // a popup still opening ignores its close
    asked->Close();
    Advance(0.5);
    // The question must be gone before the next tap, and the last check of the test relies on no
    // popup being left over.
    ASSERT_EQ(controller->TopPopup(), nullptr);

    TapAfter("Atk Buff Pane/Atk Buff Button");
    Frame();
    // The value is exactly 1, so a tap counted both by the button and by the buff's start would
    // show.
    EXPECT_EQ(user->CurrentGuideMissionProgress, 1) << "counted once";
    EXPECT_EQ(user->AttackBuffTier, 1) << "given at once";
    EXPECT_EQ(controller->TopPopup(), nullptr) << "neither an advert nor a price asked";
}

TEST_F(MainScreenTest, TheHotTimeButtonShowsItsBannerWhileHeldAndHidesWhenNoEventIsOpen) {
    // The events also need this switch in the settings; the time of day alone does not open them.
    ServerNetworkManager::LiveSetting()->IsHotTimeOpen = true;
    HotTimeManager* hotTime = HotTimeManager::Instance();
    ASSERT_NE(hotTime, nullptr);
    // the game's clock inside the first event's daily window (12:00 to 14:00 UTC, December to January),
    // then past it
    const auto day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 28};
    // 12:30 lies inside the window from 12:00 to 14:00.
    Timer::Setting(UtcTime(day + std::chrono::hours(12) + std::chrono::minutes(30)));
    Frame();
    ASSERT_TRUE(hotTime->IsHotTimeEventOpen());
    EXPECT_TRUE(view->_hotTimeButton->activeSelf()) << "the screen follows the manager every frame";
    view->OnHotTimeButtonDown();
    EXPECT_TRUE(view->_hotTimeInfoObject->activeSelf()) << "held: the banner";
    view->OnHotTimeButtonUp();
    EXPECT_FALSE(view->_hotTimeInfoObject->activeSelf());

    // One minute past the window. No frame runs before the press, so the button is still up and
    // the handler has to notice the closing by itself.
    Timer::Setting(UtcTime(day + std::chrono::hours(14) + std::chrono::minutes(1)));
    ASSERT_FALSE(hotTime->IsHotTimeEventOpen());
    view->OnHotTimeButtonDown();
    EXPECT_FALSE(view->_hotTimeButton->activeSelf()) << "held after the event closed: the button goes";
    EXPECT_FALSE(view->_hotTimeInfoObject->activeSelf());
    // The frame's own update must agree with the handler and not bring the button back.
    Frame();
    EXPECT_FALSE(view->_hotTimeButton->activeSelf());
}

TEST_F(MainScreenTest, TheNewPlayersHintsRunOnceAndStopWhenTheirButtonIsUsed) {
    MiniTutorialController* tutorial = MiniTutorialController::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(engine::Prefs::HasKey(MiniTutorialController::kTutorialEverKey)) << "the sign-in started them";
    Advance(13); // 15 s after the set-up's start, about 14.5 s after the battle's
    EXPECT_FALSE(tutorial->tutorial1->activeSelf());
    Advance(2);
    ASSERT_TRUE(tutorial->tutorial1->activeSelf()) << "15 s in, the buff hint";
    // Showing the hint stores nothing. The key is written once a buff button has been used.
    EXPECT_FALSE(engine::Prefs::HasKey(MiniTutorialController::kBuffEverKey));
    TapAfter("Atk Buff Pane/Atk Buff Button");
    Frame();
    Frame();
    EXPECT_FALSE(tutorial->tutorial1->activeSelf()) << "a buff button used stops its hint";
    EXPECT_EQ(engine::Prefs::GetInt(MiniTutorialController::kBuffEverKey), 1);
    // the player never chose the camera follow: its hint follows, until the player chooses
    EXPECT_FALSE(engine::Prefs::HasKey(UIViewMain::kCameraFollowOffKey));
    Advance(0.5);
    ASSERT_TRUE(tutorial->tutorial3->activeSelf()) << "the camera-follow hint";
    // The handler is called without TapAfter, so the clock has to be moved by hand to get past the
    // click guard.
    clockMs += 1000;
    view->OnCameraFollowButtonClicked();
    Frame();
    Frame();
    EXPECT_FALSE(tutorial->tutorial3->activeSelf());
    EXPECT_TRUE(engine::Prefs::HasKey(UIViewMain::kCameraFollowOffKey));

    // Puts back the state in which the camera hint could show, so what holds the hints back now is
    // the record of the first run.
    engine::Prefs::DeleteKey(UIViewMain::kCameraFollowOffKey);
    tutorial->CheckTutorial(); // a second run never starts
    // Longer than the 15 seconds the first hint took to appear.
    Advance(16);
    EXPECT_FALSE(tutorial->tutorial1->activeSelf());
}

TEST_F(MainScreenTest, TheFreeGemWaitsForItsStampAndItsDailyLimit) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    // The two editions behave differently, so the test follows the one it runs on and ends early
    // on the PC.
    const bool playOnPc = CommonUtil::isAndroidGPG();
    // Shown by hand, so that a hidden button afterwards is the work of RefreshFreeGem.
    view->_freeCoinButton->SetActive(true);
    live->freeGemDailyLeftLimit = 3;
    // The stamp is in seconds and the device clock in milliseconds: 1,000,000 / 1000 + 125 = 1125.
    // The 125 seconds left read as 02:05.
    live->nextFreeGemAdsTimeStamp = static_cast<int32_t>(clockMs / 1000) + 125;
    if (playOnPc) {
        EXPECT_FALSE(view->RefreshFreeGem());
        EXPECT_FALSE(view->_freeCoinButton->activeSelf()) << "the play-on-PC mode has no free gem";
        return;
    }
    EXPECT_FALSE(view->RefreshFreeGem());
    EXPECT_EQ(TextOf(view->freeCoinText), "02:05");
    // Brings the clock exactly to the stamp, and the gem is already free at that moment.
    clockMs += 125'000;
    EXPECT_TRUE(view->RefreshFreeGem());
    // The time has come, so the refusal below is due to the used-up daily limit.
    live->freeGemDailyLeftLimit = 0;
    EXPECT_FALSE(view->RefreshFreeGem());
    EXPECT_FALSE(view->_freeCoinButton->GetComponent<engine::ui::Button>()->interactable());
}

TEST_F(MainScreenTest, ARestrictedButtonWaitsForItsStageAndForTheBossChallengeToEnd) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // One below the 61 required further down, to test the limit from both sides.
    user->StageProgress = 60;
    engine::ui::RectTransform& rect = engine::ui::CreateUiObject("Restricted Button", SceneObject::Find("Main Canvas"));
    rect.sizeDelta = {200, 100};
    rect.anchoredPosition = {0, -100};
    rect.gameObject().AddComponent<engine::ui::Image>();
    auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
    // A grey of its own for the pressed look, so the check on the normal colour can tell locked
    // from free.
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    auto& restrictor = rect.gameObject().AddComponent<ButtonRestrictor>();
    restrictor.requiredStageProgress = 61;
    SceneObject& pointer = SceneObject::Create("Tutorial Pointer", &rect.gameObject());
    int runs = 0;
    // The guarded action hangs on the restrictor's own event. The button calls the restrictor,
    // which decides whether to pass the click on.
    restrictor.onClick.AddListener([&runs] { ++runs; });
    button.onClick.AddListener(restrictor, [&restrictor] { restrictor.OnClick(); });
    Frame();
    EXPECT_FLOAT_EQ(button.colors.normalColor.r, 0.5f) << "locked: it looks pressed";

    testsupport::Tap(rect.gameObject());
    EXPECT_EQ(runs, 0);
    // A refused tap tells the player which stage is needed, so the toast is part of the behaviour.
    EXPECT_EQ(OutgameController::Instance()->uiPopupToast->toastText->text, Format(UiText("message_avail_after_level"), 61));

    // Equal to the requirement, which is enough.
    user->StageProgress = 61;
    Frame();
    EXPECT_FLOAT_EQ(button.colors.normalColor.r, 1) << "the colours switch in the frame the best stage changes";
    // The stage now suffices, so the refusal and its different message come from the boss
    // challenge.
    ui->NeedUIForBoss = true;
    testsupport::Tap(rect.gameObject());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(OutgameController::Instance()->uiPopupToast->toastText->text, UiText("message_boss_is_showing"));

    ui->NeedUIForBoss = false;
    testsupport::Tap(rect.gameObject());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(pointer.activeSelf()) << "its tutorial pointer goes away for good";
}

TEST_F(MainScreenTest, TheZoomButtonTurnsTheCameraCloserAndKeepsTheChoice) {
    auto* rig = engine::FindObjectOfType<TargetTrackerLateFollow>();
    ASSERT_NE(rig, nullptr);
    const engine::Vector3 own = rig->Deviation();
    // If the scene's own offset equalled the zoomed one, the checks below could not tell the two
    // apart.
    EXPECT_NE(own, (engine::Vector3{0, 10, -12}));
    TapAfter("Camera Zoom Button");
    EXPECT_EQ(engine::Prefs::GetInt(CameraZoominButton::kZoomKey), 1);
    EXPECT_EQ(rig->Deviation(), (engine::Vector3{0, 10, -12}));
    // Half a second more than the turn takes, so the angle has settled when it is read.
    Advance(1.5);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 30, 1e-2f) << "turned to the steeper view over a second";
    TapAfter("Camera Zoom Button");
    EXPECT_EQ(engine::Prefs::GetInt(CameraZoominButton::kZoomKey), 0);
    EXPECT_EQ(rig->Deviation(), own) << "back to the scene's own offset";
}

TEST_F(MainScreenTest, TheBattleModeButtonsWaitForTheBossChallengeToEnd) {
    for (const char* button : {"Arena Button", "Raid Button"}) {
        ui->NeedUIForBoss = true;
        // Both stamps are kept for both buttons, so a press that reached the wrong handler would
        // show too.
        const double stamp = view->lastArenaClickTimeStampMilliseconds;
        const double raidStamp = view->lastRaidClickTimeStampMilliseconds;
        TapAfter(button);
        EXPECT_EQ(OutgameController::Instance()->uiPopupToast->toastText->text, UiText("message_boss_is_showing")) << button;
        EXPECT_EQ(view->lastArenaClickTimeStampMilliseconds, stamp) << button << ": its action never ran";
        EXPECT_EQ(view->lastRaidClickTimeStampMilliseconds, raidStamp) << button;
        // Lowered again, because the tap after the loop expects no boss.
        ui->NeedUIForBoss = false;
    }
    TapAfter("Arena Button");
    // The stamp holds the time of this tap, which proves that the handler ran and was not just let
    // through by the guard.
    EXPECT_EQ(view->lastArenaClickTimeStampMilliseconds, clockMs) << "no boss: the arena's own handler runs";
}

TEST_F(MainScreenTest, AnIdleBuffIsOfferedForGemsOnThePcEditionAndBoughtAfterItsQuestion) {
    ASSERT_TRUE(CommonUtil::isAndroidGPG()) << "the Android edition on a desktop";
    SceneObject& button = Widget("Atk Buff Pane/Atk Buff Button");
    auto* pane = button.GetComponent<InactiveBuffPane>();
    ASSERT_NE(pane, nullptr);
    Frame();
    EXPECT_TRUE(pane->_gemObject->activeSelf());
    EXPECT_FALSE(pane->_adObject->activeSelf());
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(pane->_gemCount->text, Format("{0:N0}", setting->BuffBuyCostValue));

    // Answers the last alert found and returns its text, which is read first because answering may
    // close the alert. With no alert it returns a marker text, so a comparison fails instead of a
    // null being followed.
    auto takeAlert = [](bool accept) {
        auto alerts = engine::FindObjectsOfType<UIPopupAlert>();
        if (alerts.empty()) return std::string("<no alert>");
        UIPopupAlert* alert = alerts.back();
        const std::string text = alert->contentText->text;
        if (accept) alert->OnAcceptButton();
        else alert->OnCancelButton();
        return text;
    };
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    // the gems the server holds, read back as a sign-in reads them
    auto holdGems = [&](int64_t gems) {
        auto& server = dynamic_cast<testsupport::InlineServerBackend&>(services::ServiceRegistry::Backend()).server();
        server.WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, live->User()->PlayerId, "GE", gems);
            return 0;
        });
        bool loaded = false;
        live->GetInventory([&](bool) { loaded = true; });
        // The answer comes through a callback, so frames run until it has arrived, for two seconds
        // at most.
        for (int i = 0; i < 120 && !loaded; ++i) Frame();
        // Gems not yet synced count towards the total, so they are dropped to make the total equal
        // the server's amount.
        live->UnsyncedGem = 0;
        ASSERT_EQ(live->TotalGem(), gems);
    };
    // One gem short of the price.
    holdGems(setting->BuffBuyCostValue - 1);
    TapAfter("Atk Buff Pane/Atk Buff Button");
    Advance(0.5);
    // Accepts the offer. The refusal for lack of gems comes as a second alert, which the next call
    // reads.
    takeAlert(true);
    Advance(0.5);
    EXPECT_EQ(takeAlert(true), TableText(LanguageDataType::NetError, "NOT_ENOUGH_GEM"));
    Advance(0.5);
    EXPECT_EQ(live->TotalGem(), setting->BuffBuyCostValue - 1) << "nothing spent";
    EXPECT_EQ(BuffManager::Instance()->AttackBuffTimeLeftSecond(), 0);

    holdGems(setting->BuffBuyCostValue + 5);
    TapAfter("Atk Buff Pane/Atk Buff Button");
    Advance(0.5);
    // Cancelling comes before buying, with the same amount of gems, so a price taken in spite of
    // the cancel would show in both checks.
    takeAlert(false);
    Advance(0.5);
    EXPECT_EQ(live->TotalGem(), setting->BuffBuyCostValue + 5) << "cancelled";
    TapAfter("Atk Buff Pane/Atk Buff Button");
    Advance(0.5);
    takeAlert(true);
    Advance(3); // and the sync that follows
    // Price + 5 was held and the price was paid once, so 5 are left.
    EXPECT_EQ(live->TotalGem(), 5) << "the price spent on the device, and the server agreed";
    EXPECT_GT(BuffManager::Instance()->AttackBuffTimeLeftSecond(), 0) << "the buff runs";
}

TEST_F(MainScreenTest, PurgatoryTestsAndRenewsTheArenasStamp) {
    TapAfter("More Button");
    const double before = view->lastArenaClickTimeStampMilliseconds;
    TapAfter("More Menu Group/Purgatory Button");
    // The old stamp differs from the present time, so the match below can only come from this tap.
    EXPECT_NE(before, clockMs);
    EXPECT_EQ(view->lastArenaClickTimeStampMilliseconds, clockMs) << "the arena's stamp, renewed by the tap";
}

TEST_F(MainScreenTest, TheBuffPanesNameTheirBuffsFromTheLanguageTable) {
    for (const auto& [pane, key] : std::vector<std::pair<std::string, std::string>>{
             {"Atk Buff", "buff_label_atk"}, {"Gold Buff", "buff_label_gold"}, {"Speed Buff", "buff_label_speed"}}) {
        auto* label = Widget(pane + " Pane/" + pane + " Label").GetComponent<engine::ui::Text>();
        ASSERT_NE(label, nullptr) << pane;
        // A key without a row comes back as the key itself, so a text equal to its key would mean
        // that the row is missing.
        EXPECT_FALSE(UiText(key).empty() || UiText(key) == key) << key << ": a row of the table";
        EXPECT_EQ(label->text, UiText(key)) << pane;
    }
}

TEST(MainScreenText, TimesAndOrdinals) {
    EXPECT_EQ(UIViewMain::ConvertedTimeText(59), "00:59");
    EXPECT_EQ(UIViewMain::ConvertedTimeText(125), "02:05");
    // Minutes are not turned into hours: 3600 seconds are 60 minutes and 6000 are 100, which takes
    // three digits.
    EXPECT_EQ(UIViewMain::ConvertedTimeText(3600), "60:00");
    EXPECT_EQ(UIViewMain::ConvertedTimeText(6000), "100:00");
    // 11, 12 and 13 take "th" in spite of their last digit, and 111 follows 11 by its last two
    // digits, while 22 goes by its last digit alone.
    for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{
             {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"}, {22, "22nd"}, {111, "111th"}})
        EXPECT_EQ(UIViewMain::AddOrdinal(n), text);
}

} // namespace
