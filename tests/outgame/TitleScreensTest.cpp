// The naming titles and the guide missions as a player reaches them on the built-in server: a title met by
// play shows its dot, opens from TITLE, is claimed once with the server's own reward, is worn through the
// server and read by another player; the guide widget walks the chain across its kinds, pays each row
// (gems through the sync, other rewards by the server) and hides at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/live/GuideMissionController.h"
#include "game/live/GuideMissionKinds.h"
#include "game/live/TitleNamingController.h"
#include "game/model/BuffManager.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/outgame/OutgameRewards.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/growth/UIPopupAchievement.h"
#include "game/ui/growth/UIPopupUpgrade.h"
#include "game/ui/main/UIViewGuideMission.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/pet/UIPopupPet.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/summon/UIPopupSummon2.h"
#include "game/ui/titles/ListItemNamingTitle.h"
#include "game/ui/titles/UIPopupNamingTitle.h"
#include "GearScreenWorld.h"
#include "support/OwnedItem.h"
#include "support/ServerItems.h"

namespace {

using namespace game;

class TitleScreensTest : public testsupport::GearScreenWorld {
protected:
    TitleNamingController& Titles() { return *TitleNamingController::Instance(); }
    UIPopupNamingTitle* Popup() { return OutgameTitleScreens::uiPopupNamingTitle.get(); }
    static bool Shown(const UIPopup* popup) { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }

    /// Meets title 4 (tower floor 50, 20 feathers) and title 6 (20 won raids, 80 gems) as the server's own
    /// records show them and the device reports them; waits for the title sync and the claim guard. (The
    /// packaged worlds end at stage 40, below the stage titles.)
    void MeetServerTitles() {
        backend->server().WithStore([&](server::Store& st) {
            testsupport::SetProgressCount(st, live->user->PlayerId, "raid_wins", 20);
            st.Prepare("INSERT INTO tower_state (player_id, floor) VALUES (?1, 50) ON CONFLICT (player_id) DO UPDATE SET floor = 50")
                .Bind(1, live->user->PlayerId)
                .Run();
            return 0;
        });
        Titles().UpdateCondition(TitleNamingConditionType::TOWER_FLOOR, 50);
        for (int i = 0; i < 20; ++i) Titles().UpdateCondition(TitleNamingConditionType::RAID_COUNT, 1);
        ASSERT_TRUE(RunUntil([&] { return !Titles().isSyncPlayerData; }));
        Advance(2.5);
    }
    void OpenTitlesByTap() {
        engine::SceneObject* group = engine::SceneObject::Find("Main View")->FindChild("More Menu Group");
        ASSERT_NE(group, nullptr);
        if (!group->activeInHierarchy()) TapMainScreen("More Button");
        Advance(0.3);
        TapMainScreen("More Menu Group/Title Naming Button");
        ASSERT_TRUE(RunUntil([&] { return Shown(Popup()); }));
    }
    static std::string LastToast() {
        UIPopupToast* toast = OutgameController::Instance()->uiPopupToast.get();
        return toast && toast->toastText ? toast->toastText->text.get() : "";
    }
    /// A count of the server's own, as its functions count it (summons sold, arena battles ended).
    void ServerCounted(const char* counter, int64_t count) {
        backend->server().WithStore([&](server::Store& st) {
            testsupport::SetProgressCount(st, live->user->PlayerId, counter, count);
            return 0;
        });
    }
    ListItemNamingTitle& RowOf(int32_t index) {
        for (const auto& row : Popup()->_listItemNamingTitles)
            if (row && row->GetIndex() == index && row->gameObject().activeSelf()) return *row;
        ADD_FAILURE() << "no row of title " << index;
        return *Popup()->_listItemNamingTitles.front();
    }
    void CloseRewardPopup() {
        Advance(0.5);
        if (UIPopupReceivedReward* received = OutgameRewards::Instance()->uiPopupReceivedReward.get();
            received && received->gameObject().activeSelf())
            received->Close();
        Advance(0.5);
    }
    std::vector<std::string> Tags(const std::string& playerId) {
        return backend->server().WithStore([&](server::Store& st) { return server::ProfileTags(st, playerId); });
    }
    /// Claims every waiting title through the controller and waits for the server's answer.
    void ClaimAll() {
        bool done = false;
        ASSERT_TRUE(Titles().GetReward([&](bool) { done = true; }, -1));
        ASSERT_TRUE(RunUntil([&] { return done; }));
        CloseRewardPopup();
        Advance(2.1);
    }
};

TEST_F(TitleScreensTest, AMetTitleShowsItsDotAndIsClaimedOnceWithTheServersRewardAndARefusalShowsTheServersAnswer) {
    ASSERT_FALSE(Titles().LstTitleNamingDataModels().empty()) << "the titles load at sign-in";
    MeetServerTitles();
    // titles 1 (stage 600) and 2 (stage 1000) met on the device only: the server ranks at most stage 40
    live->user->StageProgress = 1000;
    OutgameController::Instance()->SaveLocalCache(false);
    ASSERT_TRUE(RunUntil([&] { return !Titles().isSyncPlayerData; }));
    Advance(2.5);
    EXPECT_EQ(live->user->TitleNamingRewards, (std::vector<int32_t>{4, 6, 1, 2}));
    EXPECT_GE(SyncsFrom("TitleNamingController.SyncPlayerDataCoroutine()"), 1u);
    EXPECT_TRUE(live->user->TitleNamingRewards == Kept("user_data").value("TitleNamingRewards", std::vector<int32_t>{}))
        << "the met titles reached the server";
    UIViewMain::Instance()->RefreshMenuGroup();
    EXPECT_TRUE(UIViewMain::Instance()->_titleNamingReddot->activeSelf());

    OpenTitlesByTap();
    EXPECT_EQ(Popup()->_tabButtonList.size(), 3u);
    const int64_t gems = Currency("GE"), feathers = Currency("FE");
    ListItemNamingTitle& first = RowOf(1);
    ASSERT_TRUE(first._receiveButton->IsInteractable());
    EXPECT_FALSE(RowOf(3)._receiveButton->IsInteractable()) << "a title in progress cannot be claimed";
    testsupport::Tap(first._receiveButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return LastToast() == UiText("message_title_not_earned"); }));
    EXPECT_EQ(SyncsFrom("TitleNamingController.GetReward(1)"), 1u);
    EXPECT_EQ(Currency("GE"), gems) << "the server's records do not show stage 600";
    EXPECT_TRUE(live->user->TitleNamingComplets.empty());
    EXPECT_EQ(live->user->TitleNamingRewards, (std::vector<int32_t>{4, 6, 2, 1})) << "back to waiting";
    Advance(2.1);

    testsupport::Tap(Popup()->_allReciveRewardButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return Currency("FE") != feathers; }));
    EXPECT_EQ(Currency("GE"), gems + 80);
    EXPECT_EQ(Currency("FE"), feathers + 20);
    EXPECT_EQ(SyncsFrom("TitleNamingController.GetReward(-1)"), 1u);
    ASSERT_TRUE(RunUntil([&] { return live->user->TitleNamingComplets == std::vector<int32_t>{4, 6}; }))
        << "titles 1 and 2 refused again";
    CloseRewardPopup();
    EXPECT_TRUE(RowOf(6)._equipButton->gameObject().activeSelf());
    EXPECT_FALSE(RowOf(6)._receiveButton->gameObject().activeSelf());
    EXPECT_TRUE(RowOf(1)._receiveButton->IsInteractable()) << "still claimable";

    // refusals change nothing: a title claimed before, a title not met, a claim inside the guard
    EXPECT_FALSE(Titles().GetReward({}, 6));
    EXPECT_FALSE(Titles().GetReward({}, 3));
    Titles().fGetRewardTime = engine::Time::realtimeSinceStartup();
    EXPECT_FALSE(Titles().GetReward({}, 1));

    // the server pays each title once
    std::optional<rewards::GrantedRewards> again;
    rewards::TitleNamingGetCurrentReward(*live, {4, 6, 5},
                                         [&](bool, const rewards::GrantedRewards& g, const std::vector<int32_t>&) { again = g; });
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(Currency("GE"), gems + 80);

    PressBack();
    EXPECT_TRUE(RunUntil([&] { return !Popup()->gameObject().activeSelf(); }));
}

TEST_F(TitleScreensTest, TitlesMetTogetherShareOneSyncAndThoseMetDuringItOneMore) {
    constexpr const char* kOrigin = "TitleNamingController.SyncPlayerDataCoroutine()";
    const size_t before = SyncsFrom(kOrigin);
    live->user->StageProgress = 1000; // titles 1 and 2 in one report
    OutgameController::Instance()->SaveLocalCache(false);
    ASSERT_TRUE(Titles().isSyncPlayerData);
    ASSERT_TRUE(RunUntil([&] { return SyncsFrom(kOrigin) == before + 1; }));
    // met while that sync is on its way: the tower floor, then the raids, folded into one more sync
    Titles().UpdateCondition(TitleNamingConditionType::TOWER_FLOOR, 50);
    for (int i = 0; i < 20; ++i) Titles().UpdateCondition(TitleNamingConditionType::RAID_COUNT, 1);
    EXPECT_EQ(live->user->TitleNamingRewards, (std::vector<int32_t>{1, 2, 4, 6}));
    ASSERT_TRUE(RunUntil([&] { return !Titles().isSyncPlayerData; }));
    EXPECT_EQ(SyncsFrom(kOrigin), before + 2);
    EXPECT_EQ(Kept("user_data").value("TitleNamingRewards", std::vector<int32_t>{}), (std::vector<int32_t>{1, 2, 4, 6}));
    EXPECT_FALSE(Titles().GetReward({}, 1)) << "a claim waits 2 s past the sync";
    Advance(2.1);
    EXPECT_TRUE(Titles().GetReward({}, 1));
}

TEST_F(TitleScreensTest, TheBattlesKillsCountTowardTheKillTitleOneEach) {
    AchievementModel& kills = *lookup::FindById(live->user->AchievementInfo, std::string("achievement_01"));
    const int64_t before = Titles().GetProgress(3)->value;
    const int32_t killsBefore = kills.Count;
    TapMainScreen("Auto Attack Button"); // the hero hunts on its own
    ASSERT_TRUE(RunUntil([&] { return kills.Count >= killsBefore + 3; }, 240)) << "the battle kills";
    EXPECT_EQ(Titles().GetProgress(3)->value - before, kills.Count - killsBefore);
}

TEST_F(TitleScreensTest, EachClaimThroughTheScreenShowsWhatWasGrantedInOneRewardPopup) {
    MeetServerTitles();
    // title 3: 1000 kills, 30 enhance stones the device holds; the server's records allow the kills after
    // a quarter of an hour of play. Titles 1 and 2 (stages 600 and 1000) are met on the device only.
    serverNow += std::chrono::minutes(15);
    Titles().UpdateCondition(TitleNamingConditionType::MONSTER_KILL, 1000);
    live->user->StageProgress = 1000;
    OutgameController::Instance()->SaveLocalCache(false);
    ASSERT_TRUE(RunUntil([&] { return !Titles().isSyncPlayerData; }));
    Advance(2.5);
    ASSERT_EQ(live->user->TitleNamingRewards.size(), 5u);
    OpenTitlesByTap();

    // the reward popups that open after a tap, each with its rows, each closed once up so that another
    // one would show too
    auto popupsAfterTap = [&](engine::SceneObject& button) {
        std::vector<std::string> opened;
        testsupport::Tap(button);
        bool was = false;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            Advance(1.0 / 60);
            UIPopupReceivedReward* received = OutgameRewards::Instance()->uiPopupReceivedReward.get();
            const bool shown = received && received->gameObject().activeSelf();
            if (shown && !was) {
                std::string rows;
                for (const auto& r : received->Rows()) rows += r->itemNameText->text.get() + " " + r->itemCountText->text.get() + ";";
                opened.push_back(rows);
            }
            if (shown && !received->IsOpening()) received->Close();
            was = shown;
        }
        Advance(2.1); // past the claim guard
        return opened;
    };
    struct Case {
        const char* what;
        std::function<engine::SceneObject&()> button;
        std::vector<std::string> popups;
        int64_t stones, gems, feathers;
    } cases[] = {
        {"a title the server refuses", [&]() -> engine::SceneObject& { return RowOf(1)._receiveButton->gameObject(); }, {}, 0, 0, 0},
        {"device-held stones the server grants nothing of",
         [&]() -> engine::SceneObject& { return RowOf(3)._receiveButton->gameObject(); }, {"Enhance stones 30;"}, 30, 0, 0},
        {"all the rest: the server's gems and feathers, two titles refused",
         [&]() -> engine::SceneObject& { return Popup()->_allReciveRewardButton->gameObject(); }, {"Feathers 20;Gems 80;"}, 0, 80, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t stones = live->inventory->EnhanceStone, gems = Currency("GE"), feathers = Currency("FE");
        EXPECT_EQ(popupsAfterTap(c.button()), c.popups);
        EXPECT_EQ(live->inventory->EnhanceStone - stones, c.stones);
        EXPECT_EQ(Currency("GE") - gems, c.gems);
        EXPECT_EQ(Currency("FE") - feathers, c.feathers);
    }
    EXPECT_EQ(live->user->TitleNamingComplets.size(), 3u);
}

TEST_F(TitleScreensTest, AFailedClaimSyncKeepsTheTitleClaimable) {
    MeetServerTitles();
    const int64_t gems = Currency("GE");
    backend->answerInstead = [](const std::string&, const nlohmann::json& request) -> std::optional<services::BackendReply> {
        if (request.value("FunctionName", "") != "syncPlayerDataV2") return std::nullopt;
        services::BackendReply down;
        down.error.code = 2;
        down.error.name = "ConnectionError";
        down.error.message = "down";
        return down;
    };
    std::optional<bool> result;
    ASSERT_TRUE(Titles().GetReward([&](bool ok) { result = ok; }, 6));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(live->user->TitleNamingRewards, (std::vector<int32_t>{4, 6}));
    EXPECT_TRUE(live->user->TitleNamingComplets.empty());
    EXPECT_TRUE(backend->Sent("timeNamingGetCurrentReward").empty());
    ConfirmAlerts();
    backend->answerInstead = {};
    Advance(2.1);
    ClaimAll();
    EXPECT_EQ(Currency("GE"), gems + 80) << "the retry pays the title once";
}

TEST_F(TitleScreensTest, AWornTitleIsTheServersTagOtherPlayersReadAndOneNotEarnedIsRefused) {
    MeetServerTitles();
    ClaimAll();
    const std::string me = live->user->PlayerId;

    // title 3 is not earned: the server refuses it and no tag is written
    bool called = false;
    Titles().SettingNameTitle(3, [&] { called = true; });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(Titles().GetMyTitleNamingKey(), "");
    for (const std::string& tag : Tags(me)) EXPECT_EQ(tag.find("namingTitle_"), std::string::npos) << tag;
    bool refused = false;
    rewards::SetNamingTitle(*live, 3, [&](bool ok, const std::string&) { refused = !ok; });
    ASSERT_TRUE(RunUntil([&] { return refused; }));

    OpenTitlesByTap();
    Titles().SettingNameTitle(6, {}); // the row's wear button, below the fold of the list
    ASSERT_TRUE(RunUntil([&] { return Titles().GetMyTitleNamingKey() == "title_naming_6"; }));
    Advance(0.3);
    Popup()->Refresh();
    EXPECT_TRUE(RowOf(6)._unequipButton->gameObject().activeSelf());
    const std::vector<std::string> tags = Tags(me);
    EXPECT_NE(std::find(tags.begin(), tags.end(), "namingTitle_title_naming_6"), tags.end());

    // another player reads the title from the board it ranks on
    const std::string board = ServerNetworkManager_Arena::Instance()->StatisticNameFor("ranking");
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count();
    const nlohmann::json other = backend->server().WithStore([&](server::Store& st) {
        const std::string id = server::CreatePlayer(st, backend->server().titleData(), now);
        return nlohmann::json{{"ticket", server::OpenSession(st, id, now, 3600)}};
    });
    const services::BackendReply read = backend->server().Handle(
        "/Client/GetLeaderboardAroundPlayer",
        {{"StatisticName", board}, {"PlayerId", me}, {"MaxResultsCount", 1}, {"ShowTags", true}},
        other["ticket"].get<std::string>());
    ASSERT_TRUE(read.ok) << read.error.name << ": " << read.error.message;
    const auto entries = read.data.value("Leaderboard", nlohmann::json::array());
    ASSERT_FALSE(entries.empty()) << read.data.dump();
    EXPECT_EQ(ServerNetworkManager_Arena::GetTitleNamingInTags(ServerNetworkManager_Arena::TagTexts(entries[0]["Tags"])),
              UiText("title_naming_6"));

    // taking it off clears the tag
    Titles().SettingNameTitle(-1, {});
    ASSERT_TRUE(RunUntil([&] { return Titles().GetMyTitleNamingKey().empty(); }));
    for (const std::string& tag : Tags(me)) EXPECT_EQ(tag.find("namingTitle_"), std::string::npos) << tag;
}

// ---- the guide missions -------------------------------------------------------------------------------

class GuideMissionTest : public TitleScreensTest {
protected:
    GuideMissionController& Chain() { return *GuideMissionController::Instance(); }
    UIViewGuideMission& Widget() { return *UIViewGuideMission::Instance(); }
    int32_t Position() const { return live->user->CurrentGuideMissionIndex; }
    static std::string Toast() {
        const UIPopupToast* toast = OutgameController::Instance()->uiPopupToast.get();
        return toast && toast->toastText ? toast->toastText->text : std::string();
    }
    void TapWidget() {
        Advance(0.3);
        testsupport::Tap(Widget().gameObject());
        Advance(0.3);
    }
    /// Waits for the mission to clear, claims it on the widget and checks the chain moved on.
    void Claim() {
        ASSERT_TRUE(RunUntil([&] { return Chain().GuideMission().IsMissionClear(); }, 5))
            << "mission " << Position() + 1 << " does not clear";
        const int32_t at = Position();
        EXPECT_TRUE(Widget()._missionClearEffect->gameObject().activeSelf());
        TapWidget();
        EXPECT_EQ(Position(), at + 1);
    }
    void CloseTop() {
        for (int i = 0; i < 3 && OutgameController::Instance()->TopPopup(); ++i) {
            PressBack();
            Advance(0.3);
        }
    }
};

TEST_F(GuideMissionTest, ANewPlayerFollowsTheWidgetThroughEveryKindAndIsPaidForEach) {
    ASSERT_TRUE(Chain().IsGuideMissionActive()) << "the battle's start begins the chain";
    ASSERT_EQ(Position(), 0);
    EXPECT_TRUE(Widget().gameObject().activeInHierarchy());
    EXPECT_EQ(Widget()._missionTitleText->text, UiText("guide_mission_1"));
    EXPECT_NE(UIViewMain::Instance()->_guideMissionTargetPointer.get(), nullptr) << "the first mission points at the widget";
    EXPECT_EQ(Widget()._missionGaugeText->text, Format("{0} / 3", live->user->CurrentGuideMissionProgress))
        << "an upgrade mission's gauge counts no kills";

    // 1: the attack stat to level 3, on the upgrade screen the widget opens
    TapWidget();
    EXPECT_TRUE(RunUntil([] { return Shown(OutgameGrowthScreens::uiPopupUpgrade.get()); }));
    live->user->Upgrade.BaseAttackLevel = 3;
    Frame();
    EXPECT_EQ(live->user->CurrentGuideMissionProgress, 3);
    CloseTop();
    const int32_t unsynced = live->UnsyncedGem;
    Claim();
    EXPECT_EQ(live->UnsyncedGem, unsynced + 50);
    EXPECT_EQ(Toast(), Format(UiText("message_thank_you_with_rewards"), 50));
    EXPECT_EQ(live->user->CurrentGuideMissionProgress, 0) << "the next mission starts at 0";

    // 2: five normal kills that drop an item, paid 1,000 gold by the server's chain (not gems)
    const int32_t before = live->user->CurrentGuideMissionProgress; // the battle's own drops count too
    for (int i = 0; i < 5; ++i) GuideMissionController::Report(GuideMissionType::KILL, MobType::BOSS, 1);
    EXPECT_EQ(live->user->CurrentGuideMissionProgress, before) << "a boss kill is no normal kill";
    for (int i = 0; i < 5; ++i) GuideMissionController::Report(GuideMissionType::KILL, MobType::NORMAL, 1);
    Widget().RefreshMissionGauge();
    EXPECT_EQ(Widget()._missionGaugeText->text,
              Format(UiText("achievement_01_progress"), live->user->CurrentGuideMissionProgress, 5)) << "a kill mission counts kills";
    const BigInteger gold = live->inventory->Gold;
    serverNow += std::chrono::seconds(10); // the time the hunt takes for them
    Claim();
    EXPECT_EQ(Toast(), Format(UiText("message_mail_get_success"), UiText("item_gold"), "1,000")) << "gold, not gems";
    ASSERT_TRUE(RunUntil([&] { return live->inventory->Gold >= gold + BigInteger(1000); }));
    ASSERT_EQ(backend->Sent("guideMissionReward").size(), 1u);
    EXPECT_EQ(backend->Sent("guideMissionReward")[0]["FunctionParameter"].value("position", -1), 1);

    // 3: the attack buff: the widget points at its button, the running buff clears it
    TapWidget();
    engine::SceneObject* pointer = UIViewMain::Instance()->_guideMissionTargetPointer.get();
    ASSERT_TRUE(RunUntil([&] { return (pointer = UIViewMain::Instance()->_guideMissionTargetPointer.get()) != nullptr; }));
    EXPECT_EQ(pointer->parent(), UIViewMain::Instance()->atkBuffButton->parent());
    BuffManager::Instance()->StartTemporrayBuff(BuffType::ATK);
    Claim();

    // 4: eleven weapon summons on the summon screen, paid 5 feathers into the server's balance
    TapWidget();
    EXPECT_TRUE(RunUntil([] { return Shown(OutgameSummon::uiPopupSummon2.get()); }));
    CloseTop();
    GuideMissionController::Report(GuideMissionType::SUMMON, SummonType::CLASS, 11);
    EXPECT_EQ(live->user->CurrentGuideMissionProgress, 0);
    GuideMissionController::Report(GuideMissionType::SUMMON, SummonType::WEAPON, 11);
    ServerCounted("summons", 11);
    const int64_t feathers = Currency("FE");
    Claim();
    EXPECT_EQ(Toast(), Format(UiText("message_event_with_rewards_feather"), 5));
    ASSERT_TRUE(RunUntil([&] { return Currency("FE") != feathers; }));
    EXPECT_EQ(Currency("FE"), feathers + 5);

    // 5: an achievement claimed on its screen
    TapWidget();
    EXPECT_TRUE(RunUntil([] { return Shown(OutgameGrowthScreens::uiPopupAchievement.get()); }));
    AchievementModel& kills = *lookup::FindById(live->user->AchievementInfo, std::string("achievement_01"));
    kills.Count = kills.Goal;
    bool paid = false;
    OutgameController::Instance()->RequestAchievementReward(kills.Id, [&](int32_t) { paid = true; });
    ASSERT_TRUE(paid);
    CloseTop();
    Claim();

    // 6: a weapon of number 2 or above equipped
    TapWidget();
    EXPECT_TRUE(RunUntil([] { return Shown(OutgameGearScreens::uiPopupEquipment.get()); }));
    CloseTop();
    testsupport::OwnItem<WeaponModel>(live->inventory->WeaponList, "weapon_02");
    OutgameController::Instance()->EquipWeapon("weapon_02", {});
    Claim();

    // 7: the boss of a stage past the first: the pointer on the boss button, cleared by the stage reached
    TapWidget();
    live->user->StageProgress = std::max(live->user->StageProgress, 2);
    Claim();

    // 8: an arena game; the last claim ends the chain and hides the widget
    GuideMissionController::Report(GuideMissionType::CONTENT, ContentType::ARENA, 1);
    Claim();
    EXPECT_FALSE(Chain().IsGuideMissionActive());
    EXPECT_FALSE(Widget().gameObject().activeSelf());
    EXPECT_EQ(backend->Sent("guideMissionRewardLog").size(), 8u);
    Chain().InitGuideMission();
    EXPECT_FALSE(Chain().IsGuideMissionActive()) << "a finished chain ends at its start";
}

TEST_F(GuideMissionTest, TheServerPaysAGuideRowOnceAndNeverAGemRow) {
    // the server's records show the first four missions met: the synced attack level, the kills the
    // hunt can have made, the summons it counted
    live->user->Upgrade.BaseAttackLevel = 3;
    serverNow += std::chrono::seconds(60);
    ServerCounted("summons", 11);
    bool synced = false;
    OutgameController::Instance()->SyncPlayerData(true, "test", [&] { synced = true; });
    ASSERT_TRUE(RunUntil([&] { return synced; }));
    struct Case {
        int32_t position;
        bool paid;
    };
    // row 2 pays gold, row 4 feathers; row 1 pays gems through the sync; 99 is outside the chain
    const Case cases[] = {{1, true}, {1, false}, {3, true}, {0, false}, {99, false}, {-1, false}};
    for (const Case& c : cases) {
        std::optional<bool> ok;
        rewards::GuideMissionReward(*live, c.position, [&](bool success, GameItemType, int64_t, const std::string&) { ok = success; });
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, c.paid) << "position " << c.position;
    }
}

TEST_F(GuideMissionTest, AMissionTheServerDoesNotSeeMetStepsTheChainBackAndSaysSo) {
    live->user->Upgrade.BaseAttackLevel = 3;
    Claim();
    // five kills on the device, none the hunt can have made by the server's clock
    for (int i = 0; i < 5; ++i) GuideMissionController::Report(GuideMissionType::KILL, MobType::NORMAL, 1);
    const BigInteger gold = live->inventory->Gold;
    ASSERT_TRUE(RunUntil([&] { return Chain().GuideMission().IsMissionClear(); }, 5));
    TapWidget();
    ASSERT_TRUE(RunUntil([&] { return backend->Sent("guideMissionReward").size() == 1u && Position() == 1; }));
    Advance(0.5);
    EXPECT_EQ(Position(), 1) << "back at the kill mission";
    EXPECT_EQ(live->inventory->Gold, gold);
    EXPECT_EQ(LastToast(), UiText("message_guide_mission_not_met"));
    // once the hunt can have made them, the mission done again is paid
    serverNow += std::chrono::seconds(10);
    for (int i = 0; i < 5; ++i) GuideMissionController::Report(GuideMissionType::KILL, MobType::NORMAL, 1);
    Claim();
    ASSERT_TRUE(RunUntil([&] { return live->inventory->Gold >= gold + BigInteger(1000); }));
}

TEST_F(GuideMissionTest, AnEquipMissionOpensTheScreenOfItsKind) {
    using Tab = UIPopupEquipment::TabContent;
    const struct {
        GameItemType kind;
        UIPopup* popup;
        std::optional<Tab> tab;
    } cases[] = {
        {GameItemType::WEAPON, OutgameGearScreens::uiPopupEquipment.get(), Tab::WEAPON},
        {GameItemType::CLASS, OutgameGearScreens::uiPopupEquipment.get(), Tab::CLASS},
        {GameItemType::MERCENARY, OutgameGearScreens::uiPopupEquipment.get(), Tab::MERCENARY},
        {GameItemType::AURA, OutgameGearScreens::uiPopupEquipment.get(), Tab::AURA},
        {GameItemType::PET, OutgameGearScreens::uiPopupPet.get(), std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.popup, nullptr) << EnumName(c.kind);
        GuideMissionEquiped mission;
        mission.itemType = c.kind;
        mission.OpenUIPopup();
        EXPECT_TRUE(RunUntil([&] { return Shown(c.popup); })) << EnumName(c.kind);
        if (c.tab) {
            EXPECT_EQ(OutgameGearScreens::uiPopupEquipment->CurrentTab(), *c.tab) << EnumName(c.kind);
        }
        CloseTop();
        EXPECT_FALSE(c.popup->gameObject().activeSelf()) << EnumName(c.kind);
    }
}

TEST(GuideMissionWidget, TheHighlightSwingsBetweenItsBoundsByTwentiethsAndTurnsAtEither) {
    bool rising = true;
    std::vector<float> seen;
    float blue = 0.68f;
    for (int i = 0; i < 12; ++i) seen.push_back(blue = UIViewGuideMission::NextBlue(blue, rising));
    const std::vector<float> expected{0.7f, 0.65f, 0.6f, 0.55f, 0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.35f, 0.4f, 0.45f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
}

} // namespace
