// The growth screens as a player reaches them on the built-in server: the upgrade screen from the main
// screen's button with the gold the battle paid, hold-to-repeat, refusals, the change log and the sync
// that carries the levels to the server; the achievement counters, claims paid once and the screen's
// refresh; the stat breakdown against the stat engine; closing every screen both ways.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/LateGamePlayer.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/GrowthText.h"
#include "game/ui/growth/ListItemStat.h"
#include "game/ui/growth/UIPopupAchievement.h"
#include "game/ui/growth/UIPopupStatInfo.h"
#include "game/ui/growth/UIPopupUpgrade.h"
#include "game/ui/main/UIViewMain.h"
#include "server/Accounts.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/ServiceRegistry.h"
#include "services/chat/ChatService.h"
#include "support/InlineServerBackend.h"
#include "support/ServerItems.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using nlohmann::json;

// Tests drive the upgrade, achievement and stat screens in the main scene by taps, keys or direct
// calls, with an inline server behind them. SetUp registers the backend, chat and clock before
// loading the scene, waits for the battle and closes whatever the sign-in opened, so that each
// test starts without a popup. Purchases and claims change the live user at once; the server's
// record follows with a sync, which is why checks on it poll or force one first. Logs and syncs
// are counted from the requests the backend received.
class GrowthScreensTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, false);
        backend->IssuePlatformTokens();
        // The backend owns the server. The empty deleter makes this a shared pointer that never
        // deletes it, so the chat service must not outlive the backend.
        services::ChatServices::Use<server::EmbeddedChatService>(
            std::shared_ptr<server::Server>(&backend->server(), [](server::Server*) {}));
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        live = ServerNetworkManager::Instance();
        ASSERT_TRUE(live && live->user && live->inventory && live->setting);
        // what the sign-in opened (the supply box of the time away) is closed as a player closes it
        OutgameController* controller = OutgameController::Instance();
        // Closes one popup per round, with 0.3 s for it to go. The limit of five keeps a popup
        // that ignores Escape from hanging the test; the ASSERT below then reports it.
        for (int i = 0; i < 5 && controller->TopPopup(); ++i) {
            PressEscape();
            Advance(0.3);
        }
        ASSERT_EQ(controller->TopPopup(), nullptr);
        Advance(1); // past the tap guards
    }
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        // The chat service points to this test's server without owning it, so it is dropped before
        // that server can go.
        services::ChatServices::Reset();
        BackendClient::ForgetAllCredentials();
    }

    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    // False while the popup is still opening, so a test that waits on this does not tap a screen
    // in motion.
    static bool Shown(const UIPopup* popup) { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }
    // Closed popups stay as inactive objects. A null pointer counts as not closed, so a screen
    // that was never made cannot pass for one that was shut.
    static bool Closed(const UIPopup* popup) { return popup && !popup->gameObject().activeSelf(); }
    static engine::SceneObject& MainButton(const std::string& name) {
        engine::SceneObject* found = engine::SceneObject::Find("Main View")->FindChild(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static engine::SceneObject& In(engine::SceneObject& root, const std::string& name) {
        engine::SceneObject* found = testsupport::Descendant(root, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    UIPopupUpgrade& OpenUpgradeByTap() {
        testsupport::Tap(MainButton("Upgrade Button"));
        // Read after the tap, because the first opening is what makes the popup.
        UIPopupUpgrade* popup = OutgameGrowthScreens::uiPopupUpgrade.get();
        EXPECT_TRUE(RunUntil([&] { return Shown(popup); }));
        return *popup;
    }
    ListItemStat& StatRow(UIPopupUpgrade& popup, UpgradeType type) {
        for (const auto& row : popup.statInfoList)
            if (row && row->statType == type) return *row;
        return *popup.statInfoList.front();
    }
    // The rows' buttons share their name with the main screen's button, so the search starts at
    // the row.
    static engine::SceneObject& ButtonOf(engine::Behaviour& row) { return In(row.gameObject(), "Upgrade Button"); }
    // Returns the live record, so assigning its Count changes the player's progress directly. The
    // id must exist, as the result is dereferenced unchecked.
    AchievementModel& Achievement(const std::string& id) { return *lookup::FindById(live->user->AchievementInfo, id); }
    json Kept(const char* key) {
        return backend->server().WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, live->user->PlayerId, key).value_or("{}"));
        });
    }
    int64_t BackendGems() {
        return backend->server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, live->user->PlayerId, "GE"); });
    }
    // Counts the syncs that name this origin, which separates those a screen asked for from the
    // others the game sends.
    size_t SyncsFrom(const std::string& origin) const {
        size_t n = 0;
        for (const json& request : backend->Sent("syncPlayerDataV2"))
            n += request["FunctionParameter"].value("syncOrigin", "") == origin ? 1 : 0;
        return n;
    }
    std::vector<json> UpgradeLogs() const { return backend->Sent("uiPopupUpgradeLog"); }
    void PressEscape() {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Frame();
    }
    // Either callback ends the wait, so the call returns on whichever outcome is reported. A sync
    // with no answer within 10 s is not reported here; the checks that follow have to catch it.
    void ForcedSync() {
        bool done = false;
        OutgameController::Instance()->SyncPlayerData(true, "GrowthScreensTest", [&] { done = true; }, true, [&] { done = true; });
        RunUntil([&] { return done; });
    }

    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
    ServerNetworkManager* live = nullptr;
};

TEST_F(GrowthScreensTest, ANewPlayerBuysAttackWithTheGoldOfKillsAndTheSyncCarriesIt) {
    // A reference to the live model, while level, price and kills below are copies from before the
    // purchase.
    UpgradeModel& upgrade = live->user->Upgrade;
    const int32_t level = upgrade.BaseAttackLevel;
    const BigInteger price = upgrade.BaseAttackLevelupPrice();
    const int32_t kills = Achievement("achievement_01").Count;
    testsupport::Tap(MainButton("Auto Attack Button")); // the hero hunts on its own
    // Up to 240 s of game time, as the gold has to come from real kills.
    ASSERT_TRUE(RunUntil([&] { return live->inventory->Gold >= price; }, 240)) << "the battle paid too little gold";
    EXPECT_GT(Achievement("achievement_01").Count, kills) << "kills count for the hunting achievement";

    UIPopupUpgrade& popup = OpenUpgradeByTap();
    ListItemStat& attack = StatRow(popup, UpgradeType::ATTACK_POWER);
    EXPECT_TRUE(attack.upgradeButton->interactable());
    EXPECT_TRUE(popup.statRedDot->activeSelf());
    // Read right before the tap. The hero keeps earning, so gold paid between this line and the
    // check would break the exact gold - price below.
    const BigInteger gold = live->inventory->Gold;
    const BigInteger damage = NumberMainController::Instance()->FinalBaseAttackDamage;
    testsupport::Tap(ButtonOf(attack));

    EXPECT_EQ(upgrade.BaseAttackLevel, level + 1);
    EXPECT_EQ(live->inventory->Gold, gold - price);
    EXPECT_EQ(popup.goldText->text, growth::NumberText(live->inventory->Gold));
    EXPECT_EQ(attack.statNameAndLevelText->text, Format("{0} (" + UiText("level") + "{1})", UiText("stat_attack"), level + 1));
    EXPECT_GT(NumberMainController::Instance()->FinalBaseAttackDamage, damage) << "the battle strikes harder";
    EXPECT_TRUE(popup.isChanged);
    // the battle goes on earning under the open screen, and its counter follows
    ASSERT_TRUE(RunUntil([&] { return live->inventory->Gold > gold - price; }, 60)) << "no gold earned meanwhile";
    Advance(0.1);
    EXPECT_EQ(popup.goldText->text, growth::NumberText(live->inventory->Gold));

    // a minute on, the screen's close asks for the sync that takes the level to the server
    Advance(61);
    testsupport::Tap(In(popup.gameObject(), "Close Button"));
    EXPECT_TRUE(RunUntil([&] { return Closed(&popup); }));
    // The request leaves after the close and the server stores it on arrival, so the record is
    // polled instead of read once.
    EXPECT_TRUE(RunUntil([&] { return Kept("user_data").value("BaseAttackLevel", 0) == level + 1; }))
        << "syncs from the screen: " << SyncsFrom("UIPopupUpgrade");
    EXPECT_EQ(SyncsFrom("UIPopupUpgrade"), 1u);
    const auto logs = UpgradeLogs();
    ASSERT_EQ(logs.size(), 1u);
    const json& args = logs[0]["FunctionParameter"];
    // Entry 0 of stateLv is the base attack level: before the visit on one side, one higher on the
    // other.
    EXPECT_EQ(args["prvChangeData"]["stateLv"][0], level);
    EXPECT_EQ(args["aftChangeData"]["stateLv"][0], level + 1);
}

TEST_F(GrowthScreensTest, AKillUnderTheOpenUpgradeScreenShowsItsGoldAndWhatItBuysNow) {
    testsupport::Tap(MainButton("Auto Attack Button")); // the hero hunts on its own
    Advance(0.5);
    const BigInteger price = live->user->Upgrade.BaseAttackLevelupPrice();
    // One short of the price, so the button starts disabled and the smallest reward is enough to
    // enable it.
    live->inventory->Gold = price - 1; // a kill's gold pays the next level
    UIPopupUpgrade& popup = OpenUpgradeByTap();
    ListItemStat& attack = StatRow(popup, UpgradeType::ATTACK_POWER);
    ASSERT_FALSE(attack.upgradeButton->interactable());
    const std::string before = popup.goldText->text;
    const int32_t kills = Achievement("achievement_01").Count;
    // The wait is on the kill counter and the test never calls Refresh, so the gold text and the
    // button have to follow the kill by themselves.
    ASSERT_TRUE(RunUntil([&] { return Achievement("achievement_01").Count > kills; }, 120)) << "no kill";
    EXPECT_NE(popup.goldText->text, before);
    EXPECT_EQ(popup.goldText->text, growth::NumberText(live->inventory->Gold));
    EXPECT_TRUE(attack.upgradeButton->interactable()) << "the level the kill paid can be bought";
}

TEST_F(GrowthScreensTest, HoldingBuysEverFasterAndTheReleaseBuysNoMore) {
    // Gold beyond any price met here, so the repeats are limited by time alone. It is parsed from
    // text because it does not fit a 64-bit integer.
    live->inventory->Gold = *BigInteger::Parse("1000000000000000000000000000000");
    UIPopupUpgrade& popup = OpenUpgradeByTap();
    ListItemStat& row = StatRow(popup, UpgradeType::CRITICAL_POWER);
    int32_t& level = live->user->Upgrade.CriticalAttackLevel;
    const int32_t start = level;
    // The press and release are sent separately, since Tap would not hold the button.
    auto& events = engine::ui::EventSystem::Ensure();
    const engine::Vector2 at = testsupport::CentreOf(ButtonOf(row));
    events.PointerDown(0, at);
    Advance(0.1);
    EXPECT_EQ(level, start) << "nothing before the first 0.15 s";
    Advance(0.9);
    // gaps of 0.15, 0.145, 0.14 ... s: seven fit in the first second, fewer on whole frames
    EXPECT_GE(level - start, 5);
    EXPECT_LE(level - start, 7);
    const int32_t held = level;
    events.PointerUp(0, at);
    // A release normally buys one level. After a hold that already bought some it must not, or
    // each hold would end with one level too many.
    Advance(0.5);
    EXPECT_EQ(level, held) << "a release after repeats buys nothing";
    // a short tap buys once, on the release
    events.PointerDown(0, at);
    // No frame runs between press and release, so the hold timer cannot fire and the one level
    // comes from the release itself.
    EXPECT_EQ(level, held);
    events.PointerUp(0, at);
    EXPECT_EQ(level, held + 1);
}

TEST_F(GrowthScreensTest, ARefusedPurchaseChangesNothingAndTheRowSaysWhy) {
    // Set before opening, so the rows are built with nothing affordable.
    live->inventory->Gold = BigInteger(0);
    UIPopupUpgrade& popup = OpenUpgradeByTap();
    ListItemStat& attack = StatRow(popup, UpgradeType::ATTACK_POWER);
    const int32_t level = live->user->Upgrade.BaseAttackLevel;
    EXPECT_FALSE(attack.upgradeButton->interactable());
    EXPECT_FALSE(popup.statRedDot->activeSelf());
    EXPECT_NE(attack.requireGoldText->color, engine::Color::white()) << "the price the gold does not cover is marked";
    testsupport::Tap(ButtonOf(attack)); // a disabled button still asks; the controller refuses
    EXPECT_EQ(live->user->Upgrade.BaseAttackLevel, level);
    EXPECT_EQ(live->inventory->Gold, BigInteger(0));
    EXPECT_FALSE(popup.isChanged);
    // a closed tier names what opens it
    live->inventory->Gold = *BigInteger::Parse("1000000000000000000000000000000");
    // Gold was assigned directly, which tells the screen nothing, so its rows are rebuilt by hand.
    popup.Refresh();
    ListItemStat& ultimate = StatRow(popup, UpgradeType::ULTIMATE_POWER);
    // Checks the ground for the lock: the super critical chance is still below 100 %. With this
    // much gold, the disabled button below can only come from the lock.
    ASSERT_LT(live->user->Upgrade.SuperChance(), 1.0f);
    EXPECT_TRUE(ultimate.lockPanel->activeSelf());
    EXPECT_EQ(ultimate.lockText->text, UiText("unlock_at_super_critical_100"));
    EXPECT_FALSE(ultimate.upgradeButton->interactable());
    testsupport::Tap(ButtonOf(ultimate));
    EXPECT_FALSE(popup.isChanged);
    PressEscape();
    EXPECT_TRUE(RunUntil([&] { return Closed(&popup); }));
    // Checked after the close, because a visit that did buy something sends its log then.
    EXPECT_TRUE(UpgradeLogs().empty()) << "a visit that bought nothing sends no log";
    EXPECT_EQ(SyncsFrom("UIPopupUpgrade"), 0u);
}

TEST_F(GrowthScreensTest, StatRowStatesAtTheEdges) {
    UIPopupUpgrade& popup = OpenUpgradeByTap();
    UpgradeModel& u = live->user->Upgrade;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        UpgradeType type;
        bool enabled;
        const char* price; // "∞", or null: the price's number text (a level past the table has none)
    };
    const int32_t maxLevel = live->setting->MaxStatLevel;
    // The cases run in order on one user, so levels raised by one stay raised for the next. Each
    // sets its own gold, which keeps the price outcome independent of the case before.
    const Case cases[] = {
        {"gold equal to the price", [&] { live->inventory->Gold = u.CriticalAttackLevelupPrice(); },
         UpgradeType::CRITICAL_POWER, true, nullptr},
        {"gold one short", [&] { live->inventory->Gold = u.CriticalAttackLevelupPrice() - 1; },
         UpgradeType::CRITICAL_POWER, false, nullptr},
        {"a power stat at the level cap", [&] {
             // At the cap with 61-digit gold: the level is what disables the button, not the
             // price.
             u.SuperAttackLevel = maxLevel;
             live->inventory->Gold = *BigInteger::Parse("1" + std::string(60, '0'));
         },
         UpgradeType::SUPER_POWER, false, nullptr},
        {"a full chance", [&] {
             while (u.CriticalChance() < 1 && u.CriticalChanceLevel < 1000000) u.CriticalChanceLevel += 1;
             // The loop above raises the level until the chance reaches 1; its bound of 1000000
             // stops it if that never happens. The gold again rules out the price as the reason.
             live->inventory->Gold = *BigInteger::Parse("1" + std::string(60, '0'));
         },
         UpgradeType::CRITICAL_ATTACK_CHANCE, false, "∞"},
    };
    for (const Case& c : cases) {
        c.arrange();
        popup.Refresh();
        ListItemStat& row = StatRow(popup, c.type);
        const StatRowInfo& info = *ListItemStat::RowOf(c.type);
        EXPECT_EQ(row.upgradeButton->interactable(), c.enabled) << c.what;
        // The stat's table row holds its price as a pointer to a member function, so one line asks
        // for the price of whichever stat the case names.
        const BigInteger price = (u.*info.price)();
        // A price of -1 stands for a level with no price and is shown as ∞. A case can also demand
        // ∞ outright, as the full chance does; otherwise the price's own text is expected.
        const std::string shown = c.price || price == BigInteger(-1) ? std::string("∞") : growth::NumberText(price);
        EXPECT_EQ(row.requireGoldText->text, shown) << c.what;
    }
    // Reads the state the last case left: at a full chance the text is a single value without an
    // arrow to a next one.
    EXPECT_EQ(StatRow(popup, UpgradeType::CRITICAL_ATTACK_CHANCE).statValueText->text, "100%");
    // The next value is capped at 1 before formatting, so 1.02 shows as 100.00% and not 102.00%.
    EXPECT_EQ(ListItemStat::ChanceText(0.995f, 1.02f), "99.50% ▶ 100.00%");
}

TEST_F(GrowthScreensTest, TwoLevelsOfOneVisitMakeOneLogAgainstTheOpeningState) {
    live->inventory->Gold = *BigInteger::Parse("1000000000000000000000000000000");
    UIPopupUpgrade& popup = OpenUpgradeByTap();
    UpgradeModel& u = live->user->Upgrade;
    const int32_t level = u.CriticalChanceLevel;
    // Each price is read just before its own tap, because the price depends on the level the tap
    // is about to raise.
    const BigInteger first = u.CriticalChanceLevelupPrice();
    testsupport::Tap(ButtonOf(StatRow(popup, UpgradeType::CRITICAL_ATTACK_CHANCE)));
    const BigInteger second = u.CriticalChanceLevelupPrice();
    testsupport::Tap(ButtonOf(StatRow(popup, UpgradeType::CRITICAL_ATTACK_CHANCE)));
    ASSERT_EQ(u.CriticalChanceLevel, level + 2);
    PressEscape();
    ASSERT_TRUE(RunUntil([&] { return Closed(&popup); }));
    const auto logs = UpgradeLogs();
    ASSERT_EQ(logs.size(), 1u);
    const json& prv = logs[0]["FunctionParameter"]["prvChangeData"];
    const json& aft = logs[0]["FunctionParameter"]["aftChangeData"];
    // Entry 2 of stateLv is the critical chance level. A log for each tap would show a difference
    // of 1; one log for the visit shows 2.
    EXPECT_EQ(aft["stateLv"][2].get<int>() - prv["stateLv"][2].get<int>(), 2);
    EXPECT_EQ(prv["stateLv"].size(), 17u);
    EXPECT_EQ(prv["stateLv"][16], 0);
    // Gold is logged as text, so both sides are parsed back into BigInteger before subtracting.
    // The drop must equal the two prices exactly.
    EXPECT_EQ(*BigInteger::Parse(prv["gold"].get<std::string>()) - *BigInteger::Parse(aft["gold"].get<std::string>()),
              first + second);
    for (const char* key : {"skillLv", "skillExLv", "skillExLv_fail", "enchantSkillLv", "mercenarySKillLv",
                            "mercenarySKillLv_fail", "basicAttackLv", "gem", "enhanceStone"})
        EXPECT_TRUE(prv.contains(key)) << key;
}

TEST_F(GrowthScreensTest, ARunOfExtraSkillAttemptsSyncsAndLogsOnceAQuarterSecondAfterTheLast) {
    live->inventory->Gold = *BigInteger::Parse("1" + std::string(60, '0'));
    live->inventory->EnhanceStone = 1000000;
    const auto& extra = live->user->SkillExInfo.at(0);
    ASSERT_NE(extra->CostModel(), nullptr);
    // The extra skill opens once the normal skill reaches ConditionLevel. The maximum lifts a
    // lower level to that point and leaves a higher one alone.
    extra->NarmalSkillInfoModel()->Level = std::max(extra->NarmalSkillInfoModel()->Level, extra->CostModel()->ConditionLevel);
    ASSERT_TRUE(extra->IsLevelUpActivated());
    OutgameGrowthScreens::ShowUpgradePopup(UIPopupUpgrade::SKILL);
    UIPopupUpgrade* popup = OutgameGrowthScreens::uiPopupUpgrade.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(popup); }));
    EXPECT_FALSE(popup->chanceInfoButton->activeSelf()) << "an extra skill shows, but this edition has no odds page to offer";
    EXPECT_TRUE(UIViewMain::Instance()->enhanceStoneAmountInfo->activeSelf());
    // Counted with the screen already open, so a sync from opening it is not taken for one from
    // the attempts.
    const size_t syncs = SyncsFrom("UIPopupUpgrade");
    // The attempts come 0.1 s apart, less than the quarter second of quiet the sync waits for, so
    // each one pushes the sync further back.
    for (int i = 0; i < 5; ++i) {
        extra->Level = 0; // the same first step each time, whatever the last roll gave
        extra->GoldLevelUpCount = 0;
        popup->RequestSkillExUpgrade(0);
        Advance(0.1);
    }
    EXPECT_EQ(SyncsFrom("UIPopupUpgrade"), syncs) << "no sync while attempts keep coming";
    // With the 0.1 s after the last attempt this makes 0.4 s of quiet, enough for the delayed sync
    // and log to go out.
    Advance(0.3);
    EXPECT_TRUE(RunUntil([&] { return SyncsFrom("UIPopupUpgrade") == syncs + 1; }, 2)) << "one forced sync after the run";
    EXPECT_TRUE(RunUntil([&] { return UpgradeLogs().size() == 1; }, 2));
    PressEscape();
    ASSERT_TRUE(RunUntil([&] { return Closed(popup); }));
    EXPECT_TRUE(RunUntil([&] { return UpgradeLogs().size() == 2; }, 2)) << "closing logs once more";
    EXPECT_FALSE(UIViewMain::Instance()->enhanceStoneAmountInfo->activeSelf());
    const auto logs = UpgradeLogs();
    // Sending the first log must not move the starting point, or the second log would miss the
    // attempts already reported.
    EXPECT_EQ(logs[0]["FunctionParameter"]["prvChangeData"]["skillExLv_fail"],
              logs[1]["FunctionParameter"]["prvChangeData"]["skillExLv_fail"]) << "both against the state at opening";
}

TEST_F(GrowthScreensTest, PlayTimeCountsOneStepPerSecond) {
    const int32_t before = Achievement("achievement_02").Count;
    Advance(5);
    // Steps need not line up with the start of the 5 s, so one more or one less is accepted.
    EXPECT_GE(Achievement("achievement_02").Count - before, 4);
    EXPECT_LE(Achievement("achievement_02").Count - before, 6);
}

TEST_F(GrowthScreensTest, AnAchievementIsPaidOnceThroughItsScreenAndTheServer) {
    AchievementModel& relics = Achievement("achievement_10");
    AchievementModel& videos = Achievement("achievement_12");
    // These counts are set on the client only; the server's own counters are set to match below,
    // since it checks a claim against them.
    relics.Count = relics.Goal;
    videos.Count = videos.Goal;
    // the server counted the relic upgrades and the rewarded videos these counts stand for
    backend->server().WithStore([&](server::Store& st) {
        testsupport::SetProgressCount(st, live->user->PlayerId, "relic_upgrade_failures", relics.Goal);
        testsupport::SetProgressCount(st, live->user->PlayerId, "rewarded_videos", videos.Goal);
        return 0;
    });
    // The counts were assigned directly, so the main screen has to be refreshed before its red dot
    // can show them.
    UIViewMain::Instance()->Refresh();
    EXPECT_TRUE(UIViewMain::Instance()->achievementRedDot->activeSelf());
    // Settles what is still pending, so that the balance read next changes through the claims
    // alone.
    ForcedSync();
    const int64_t gemsBefore = BackendGems();
    // A claim adds its gems here at once, while the server's balance moves with a later sync. The
    // test therefore checks both figures at different times.
    const int32_t unsynced = live->UnsyncedGem;

    testsupport::Tap(MainButton("Achievement Button"));
    UIPopupAchievement* popup = OutgameGrowthScreens::uiPopupAchievement.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(popup); }));
    ListItemAchievement* row = nullptr;
    for (const auto& r : popup->listItemAchievementList)
        if (r && r->GetAchievementId() == "achievement_10") row = r.get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsAvailableGetReward());
    const int32_t reward = BalanceInfoManager::Instance()->AchievementInfoList.FindById("achievement_10")->GemReward;
    testsupport::Tap(In(row->gameObject(), "Get Button"));
    EXPECT_EQ(relics.Level, 1);
    EXPECT_EQ(live->UnsyncedGem, unsynced + reward);
    EXPECT_FALSE(row->IsAvailableGetReward());
    testsupport::Tap(In(row->gameObject(), "Get Button")); // a second claim pays nothing
    // Calls the request directly, past the button, so the refusal has to come from the claim logic
    // and not from a disabled button.
    popup->RequestReward("achievement_10");
    EXPECT_EQ(live->UnsyncedGem, unsynced + reward);
    // two claims at once: the first takes the level, the second finds nothing to pay
    popup->RequestReward("achievement_12");
    popup->RequestReward("achievement_12");
    const int32_t videoReward = BalanceInfoManager::Instance()->AchievementInfoList.FindById("achievement_12")->GemReward;
    EXPECT_EQ(live->UnsyncedGem, unsynced + reward + videoReward);
    EXPECT_EQ(videos.Level, 1);

    // progress while the screen shows rebinds its rows
    OutgameController::Instance()->UpdateAchievement("achievement_10", 1);
    // The row pointer found earlier is still used here, so the screen has to update the existing
    // row for the new count to show.
    EXPECT_EQ(row->achievementValueText->text, Format(UiText("achievement_10_progress"), relics.Count, relics.Goal));

    testsupport::Tap(In(popup->gameObject(), "Close Button"));
    ASSERT_TRUE(RunUntil([&] { return Closed(popup); }));
    ForcedSync();
    // The claims reach the server's balance once: both rewards on top of the amount read before
    // them.
    EXPECT_EQ(BackendGems(), gemsBefore + reward + videoReward);
    ForcedSync();
    EXPECT_EQ(BackendGems(), gemsBefore + reward + videoReward) << "a settled claim is not paid again";
}

TEST_F(GrowthScreensTest, ClaimAllTakesEveryReachedAchievementInOneRun) {
    for (const char* id : {"achievement_08", "achievement_09", "achievement_10"}) Achievement(id).Count = Achievement(id).Goal;
    OutgameGrowthScreens::ShowAchievementPopup();
    UIPopupAchievement* popup = OutgameGrowthScreens::uiPopupAchievement.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(popup); }));
    const int32_t unsynced = live->UnsyncedGem;
    testsupport::Tap(In(popup->gameObject(), "Get All Button"));
    // The claims run over several frames and this flag stays set meanwhile. The wait's result is
    // not checked; an unfinished run shows in the levels and gems below.
    RunUntil([&] { return !popup->_isRequestRewardMultiCorLogic; });
    int64_t expected = 0;
    for (const char* id : {"achievement_08", "achievement_09", "achievement_10"}) {
        EXPECT_EQ(Achievement(id).Level, 1) << id;
        expected += BalanceInfoManager::Instance()->AchievementInfoList.FindById(id)->GemReward;
    }
    // The sum of the three rewards, so a skipped claim or one paid twice would both show.
    EXPECT_EQ(live->UnsyncedGem, unsynced + expected);
    EXPECT_FALSE(popup->IsAvailableGetAllReward());
    EXPECT_FALSE(popup->getAllAchiveRewardBtn->interactable());
    EXPECT_TRUE(popup->isChanged);
    EXPECT_FALSE(UIViewMain::Instance()->achievementRedDot->activeSelf()) << "nothing left to claim";
    testsupport::Tap(In(popup->gameObject(), "Close Button"));
    ASSERT_TRUE(RunUntil([&] { return Closed(popup); }));
    ForcedSync();
    // The sync's answer could bring back older achievement levels and light the dot again, so it
    // is checked once more after the sync.
    EXPECT_FALSE(UIViewMain::Instance()->achievementRedDot->activeSelf()) << "the sync keeps the claims";
}

TEST_F(GrowthScreensTest, TheStatBreakdownShowsTheFiguresOfTheStatEngine) {
    testsupport::LateGamePlayer::Build(*live, *BalanceInfoManager::Instance());
    NumberMainController& numbers = *NumberMainController::Instance();
    // The player was built directly in the models, so the stat engine is given them again and
    // recalculated; otherwise it would still hold the new player's figures.
    numbers.Setting(live->user, live->inventory);
    numbers.Refresh();
    // the figures of the moment the screen opens
    const NumberProcess& e = numbers;
    using growth::NumberText;
    // The figures are turned into text before the screen opens, so later changes from the running
    // battle do not alter what is expected.
    const struct {
        StatInfoType type;
        std::string figure;
    } rows[] = {
        {StatInfoType::ATTACK, NumberText(e.FinalBaseAttackDamage)},
        {StatInfoType::CRITICAL_ATTACK, NumberText(e.FinalCriticalAttackDamage)},
        {StatInfoType::SUPER_CRITICAL_ATTACK, NumberText(e.FinalSuperAttackDamage)},
        {StatInfoType::ULTIMATE_ATTACK, NumberText(e.FinalUltimateAttackDamage)},
        {StatInfoType::HYPER_ATTACK, NumberText(e.FinalHyperAttackDamage)},
        {StatInfoType::EXCEED_ATTACK, NumberText(e.FinalExceedAttackDamage)},
        {StatInfoType::UNLIMITED_ATTACK, NumberText(e.FinalUnlimitedAttackDamage)},
        {StatInfoType::ATTACK_SPEED, Format("{0:F1}", e.FinalAttackSpeed)},
        {StatInfoType::GOLD_NORMAL, NumberText(e.FinalGoldIncome)},
        {StatInfoType::GOLD_BERSERK, NumberText(e.FinalBerserkGoldIncome)},
        {StatInfoType::GOLD_PET, NumberText(e.FinalSupplyBoxIncome)},
        {StatInfoType::BOSS_MONSTER_HP, std::to_string(std::abs(e.BossHPReducePercentByRelic))},
    };
    testsupport::Tap(MainButton("User Info Button"));
    UIPopupStatInfo* popup = OutgameGrowthScreens::uiPopupStatInfo.get();
    ASSERT_NE(popup, nullptr);
    for (const auto& expected : rows) {
        const ListItemStatInfo* row = nullptr;
        for (const auto& r : popup->statInfoList)
            if (r && r->StatType == expected.type) row = r.get();
        ASSERT_NE(row, nullptr) << EnumName(expected.type);
        // The row's text may hold more than the figure, so a contained match is enough.
        EXPECT_NE(row->statText->text.find(expected.figure), std::string::npos)
            << EnumName(expected.type) << ": " << row->statText->text << " lacks " << expected.figure;
    }
    // The wait for the opening comes after the comparison on purpose: its frames could let the
    // battle change the figures.
    EXPECT_TRUE(RunUntil([&] { return Shown(popup); }));
    // the critical detail folds the same factors the engine folded
    const std::string detail = UIPopupStatInfo::StateInfoDetail_CritialAttack(e).second;
    EXPECT_NE(detail.find(UIPopupStatInfo::L("stateInfo_Final_CiritalAttack") + " " + NumberText(e.FinalCriticalAttackDamage)),
              std::string::npos);
    EXPECT_NE(detail.find(UIPopupStatInfo::L("stateInfo_Detail_BaseState") + " x " + NumberText(e.CriticalAttackPercentByUpgrade) + "%"),
              std::string::npos)
        << detail;
}

// Needs no scene. A key without a translation is shown as it is, which keeps the expected text
// free of any language. The last argument places the sign: "x%" gives "x 150%", "+%" gives "+ 2%",
// "x" gives "x 1.001" and an empty one the bare value.
TEST(StatBreakdownText, DetailLinesAndStageKeys) {
    std::string detail;
    UIPopupStatInfo::LOut(detail, "no_such_key", "150", "x%");
    UIPopupStatInfo::LOut(detail, "no_such_key", "2", "+%");
    UIPopupStatInfo::LOut(detail, "no_such_key", "1.001", "x");
    UIPopupStatInfo::LOut(detail, "no_such_key", "7", "");
    EXPECT_EQ(detail, "no_such_key x 150%\nno_such_key + 2%\nno_such_key x 1.001\nno_such_key 7\n");
    // The keys fit a zero followed by the number padded to two digits: 7 gives 0 and 07, 42 gives
    // 0 and 42, and 123 gives 0 and 123, four characters long.
    EXPECT_EQ(UIPopupStatInfo::StageKey(7), "007");
    EXPECT_EQ(UIPopupStatInfo::StageKey(42), "042");
    EXPECT_EQ(UIPopupStatInfo::StageKey(123), "0123");
}

TEST_F(GrowthScreensTest, EveryGrowthScreenClosesWithEscapeAndWithItsCloseButton) {
    // The popup is fetched by a function and not stored as a pointer, because it may not exist
    // until its screen has been opened.
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<UIPopup*()> popup;
    } screens[] = {
        {"upgrade", [] { OutgameGrowthScreens::ShowUpgradePopup(2); }, [] { return OutgameGrowthScreens::uiPopupUpgrade.get(); }},
        {"achievements", [] { OutgameGrowthScreens::ShowAchievementPopup(); },
         [] { return OutgameGrowthScreens::uiPopupAchievement.get(); }},
        {"stat breakdown", [] { OutgameGrowthScreens::ShowStatInfoPopup(); },
         [] { return OutgameGrowthScreens::uiPopupStatInfo.get(); }},
    };
    for (const auto& screen : screens) {
        // Every screen is opened twice, first closed by Escape and then by its button, so the
        // second round also shows that a closed screen can be opened again.
        for (bool byButton : {false, true}) {
            screen.open();
            UIPopup* popup = screen.popup();
            ASSERT_TRUE(RunUntil([&] { return Shown(popup); })) << screen.name;
            if (byButton)
                testsupport::Tap(In(popup->gameObject(), "Close Button"));
            else
                PressEscape();
            EXPECT_TRUE(RunUntil([&] { return Closed(popup); })) << screen.name << (byButton ? " button" : " escape");
        }
    }
    EXPECT_TRUE(UIViewMain::Instance()->horizontalMenuList->activeSelf()) << "the right-top menu is back";
}

} // namespace
