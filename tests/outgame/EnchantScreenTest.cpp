// The enchant screen as a player reaches it from the main screen's more menu: a scroll picked in the grid
// and rolled on the server, the confirmation with its DPS preview from the stat engine, keeping or
// dropping the options, and the scroll count that follows only what the server confirmed.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/live/GameEventController.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/list/GridViewAdapter.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/shop/ListItemEventItem.h"
#include "game/ui/shop/UIPopupShop.h"
#include "server/functions/Mail.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

class EnchantScreenTest : public testsupport::GearScreenWorld {
protected:
    static UIPopupEnchant* Popup() { return OutgameGearScreens::uiPopupEnchant.get(); }
    static UIPopupEnchantConfirm* Confirm() { return OutgameGearScreens::uiPopupEnchantConfirm.get(); }
    static bool Open(UIPopup* popup) { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }

    // The scrolls and rune dust the server holds, and the device as the last sign-in read them.
    void HoldScrolls(int32_t count, int64_t runeDust) {
        const json scrolls{{"TimeStamp", 1},
                           {"IsNewWeaponScrollObtained", false},
                           {"IsNewClassScrollObtained", false},
                           {"IsNewMercenaryScrollObtained", false},
                           {"OwnedScrollList", json::array({{{"Id", "WeaponScroll_01"}, {"Count", count}}})}};
        backend->server().WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, live->user->PlayerId, "scroll_inventory", scrolls.dump(), 0);
            server::SetCurrencyAmount(st, live->user->PlayerId, "RD", runeDust);
            return 0;
        });
        live->ScrollInventory()->OwnedScrollList.clear();
        ScrollItemModel scroll;
        scroll.Id = "WeaponScroll_01";
        scroll.Count = count;
        live->ScrollInventory()->OwnedScrollList.push_back(scroll);
        live->inventory->RuneDust = static_cast<int32_t>(runeDust);
    }
    int32_t Held() {
        for (const auto& scroll : live->ScrollInventory()->OwnedScrollList)
            if (scroll.Id == "WeaponScroll_01") return scroll.Count;
        return -1;
    }
    void OpenFromMainScreen() {
        PastOpenStage(live->setting->ScrollEnchantOpenStageProgress);
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button"); // the more menu opens first
            Advance(0.6);                 // past the main screen's tap guard
        }
        TapMainScreen("More Menu Group/Enchant Button");
        ASSERT_TRUE(RunUntil([] { return Open(Popup()); }, 2));
        Advance(0.6);
    }
    void PickFirstScroll() {
        GridViewAdapter* grid = Popup()->_gridViewAdapter.get();
        ASSERT_TRUE(grid && grid->Data() && grid->Data()->Count() > 0);
        engine::SceneObject* cell = Popup()->gameObject().FindChild("Scroll Grid/Content");
        ASSERT_NE(cell, nullptr);
        ListItemEnchantScroll* first = cell->GetComponentInChildren<ListItemEnchantScroll>();
        ASSERT_NE(first, nullptr);
        testsupport::Tap(first->gameObject());
        ASSERT_TRUE(Popup()->SelectedEnchantScrollModel());
    }
    /// Enchant, accept the cost question, and wait for the server's answer.
    void Roll() {
        TapIn(*Popup(), "Enchant Button");
        ConfirmAlerts();
        ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 5));
        Advance(0.5);
    }
};

TEST_F(EnchantScreenTest, ARollFromTheServerOpensTheConfirmationWithThePreviewAndKeepingItFillsTheSlot) {
    HoldScrolls(10, 20000);
    OpenFromMainScreen();
    EXPECT_EQ(Popup()->CurrentTabId(), 0);
    PickFirstScroll();
    EXPECT_EQ(Popup()->GetEnchantRate(), 80);
    // 80 % of the rolls succeed: roll until one does
    int rolls = 0;
    while (!Open(Confirm()) && rolls < 10) {
        const int32_t before = Held();
        Roll();
        ++rolls;
        EXPECT_EQ(Held(), before - 1) << "the server confirmed the use";
        if (!Open(Confirm()) && Popup()->SelectedEnchantScrollModel() == nullptr) PickFirstScroll();
    }
    ASSERT_TRUE(Open(Confirm()));
    EXPECT_EQ(Kept("scroll_inventory")["OwnedScrollList"][0]["Count"], 10 - rolls);
    EXPECT_EQ(Currency("RD"), 20000 - 1000 * rolls);

    // the preview is the stat engine's own chain with the candidate's factors
    NumberMainController* stats = NumberMainController::Instance();
    const BigInteger preview = Confirm()->CalculatePreviewDPS();
    EXPECT_EQ(Confirm()->_selectedEnchantInfoText->text,
              Format(UiText("Scroll_StatDPSComparison_Text"), LanguageManager::Instance()->NumberToString(preview),
                     Confirm()->IsDpsIncreasing() ? "▲" : "", Confirm()->IsDpsIncreasing() ? "" : "▼"));
    const ScrollStatGruopModel candidate = *live->TempStatGroup;
    ASSERT_EQ(candidate.enchantEquipment, "Weapon");

    TapIn(*Confirm(), "Confirm Button");
    if (!Confirm()->IsDpsIncreasing()) ConfirmAlerts(); // the warning of a lower DPS, accepted
    ASSERT_TRUE(RunUntil([] { return !Confirm()->gameObject().activeSelf(); }, 5));
    EXPECT_TRUE(live->TempStatGroup->enchantEquipment.empty());
    const json slots = json::parse(Kept("enchant_stat_slot").dump());
    bool kept = false;
    for (const auto& group : live->EnchantSlot->statSlotData)
        if (group.enchantEquipment == "Weapon") kept = group.enchantOptionList.size() == candidate.enchantOptionList.size();
    EXPECT_TRUE(kept) << "the candidate is the weapon's slot on the device";
    EXPECT_FALSE(slots.is_null());
    EXPECT_EQ(stats->DPS, preview) << "the battle's DPS is the one the preview showed";
}

TEST_F(EnchantScreenTest, TheChosenScrollsOptionCountIsToldAndNoCountBeforeAChoice) {
    HoldScrolls(10, 20000);
    OpenFromMainScreen();
    ASSERT_EQ(Popup()->SelectedEnchantScrollModel(), nullptr);
    EXPECT_EQ(Popup()->_selectedEnchantOptionText->text, "") << "no scroll chosen, no count to tell";
    EXPECT_EQ(Popup()->_enchantCostText->text, " - ");
    PickFirstScroll();
    const int32_t count = Popup()->SelectedEnchantScrollModel()->RankOptionCount;
    EXPECT_GT(count, 0);
    EXPECT_EQ(Popup()->_selectedEnchantOptionText->text, Format(UiText("scroll_enchant_random_option"), count));
    EXPECT_EQ(Popup()->_selectedEnchantOptionText->text.find('N'), std::string::npos);
}

TEST_F(EnchantScreenTest, CancellingTheConfirmationSendsNothingAndDropsTheCandidate) {
    HoldScrolls(10, 20000);
    OpenFromMainScreen();
    PickFirstScroll();
    for (int rolls = 0; !Open(Confirm()) && rolls < 10; ++rolls) {
        Roll();
        if (!Open(Confirm()) && !Popup()->SelectedEnchantScrollModel()) PickFirstScroll();
    }
    ASSERT_TRUE(Open(Confirm()));
    TapIn(*Confirm(), "Cancel Button");
    ASSERT_TRUE(RunUntil([] { return !Confirm()->gameObject().activeSelf(); }, 2));
    EXPECT_TRUE(backend->Sent("confirmEnchantStat").empty());
    EXPECT_TRUE(live->TempStatGroup->enchantEquipment.empty());
    EXPECT_TRUE(live->TempStatGroup->rank.empty());
}

TEST_F(EnchantScreenTest, ARefusedOrLostRollLeavesTheScrollCountAsTheServerHasIt) {
    HoldScrolls(3, 20000);
    OpenFromMainScreen();
    PickFirstScroll();
    // the server never answers: the count stays and no confirmation opens
    backend->answerInstead = [](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "updateEnchantStatSlot") return std::nullopt;
        services::BackendReply down;
        down.error = {2, "ConnectionError", "down"};
        return down;
    };
    Roll();
    EXPECT_EQ(Held(), 3) << "a lost request takes nothing";
    EXPECT_FALSE(Open(Confirm()));
    backend->answerInstead = {};
    // the server holds fewer than the device: refused, and the device keeps its count until the server says so
    backend->server().WithStore([&](server::Store& st) {
        server::SetReadOnlyValue(st, live->user->PlayerId, "scroll_inventory",
                                 json{{"OwnedScrollList", json::array({{{"Id", "WeaponScroll_01"}, {"Count", 0}}})}}.dump(), 0);
        return 0;
    });
    Roll();
    EXPECT_EQ(Held(), 3);
    EXPECT_EQ(Currency("RD"), 20000) << "nothing was paid";
    EXPECT_FALSE(Open(Confirm()));
}

TEST_F(EnchantScreenTest, BackClosesTheScreenAndUploadsTheScrolls) {
    HoldScrolls(2, 0);
    OpenFromMainScreen();
    const size_t uploads = backend->Sent("updateEnchantScrollInventory").size();
    PressBack();
    ASSERT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return backend->Sent("updateEnchantScrollInventory").size() > uploads; }, 3));
    EXPECT_EQ(Popup()->CurrentTabId(), 0);
}

// The scrolls a player gets in play: dropped at a stage of the shipped world, bought in the hunt's
// exchange, mailed by the operators. The server's rolls succeed and pick the first options.
class EnchantScrollPlayTest : public EnchantScreenTest {
protected:
    EnchantScrollPlayTest() {
        adjustServer = [](server::ServerOptions& options) { options.randomBelow = [](std::uint32_t) { return 0u; }; };
    }
    void SetUp() override {
        EnchantScreenTest::SetUp();
        // rune dust for the rolls, on both sides as a sign-in reads it
        backend->server().WithStore([&](server::Store& st) { return server::SetCurrencyAmount(st, live->user->PlayerId, "RD", 100000), 0; });
        live->inventory->RuneDust = 100000;
        // the player plays stage 15 of the first world, where the enchant screen is open and X scrolls drop
        live->user->StageProgress = live->user->SelectedStage = 15;
        IngameMainController* battle = IngameMainController::Instance();
        battle->currentStageIndex = 15;
        bool loaded = false;
        battle->LoadStageData([&](bool) { loaded = true; });
        ASSERT_TRUE(RunUntil([&] { return loaded; }, 5));
        ASSERT_GT(NumberMainController::Instance()->FinalEnchantScrollFarmingChance, 0) << "the stage drops scrolls";
        serverNow += std::chrono::minutes(30); // the server counts the hunt by its time
        bool synced = false;
        live->SyncPlayerData(false, "OnSyncButtonClick", [&] { synced = true; }, [&](const std::string&) { synced = true; });
        ASSERT_TRUE(RunUntil([&] { return synced; }, 5));
    }
    int32_t HeldOnDevice(const std::string& id) {
        for (const auto& scroll : live->ScrollInventory()->OwnedScrollList)
            if (scroll.Id == id) return scroll.Count;
        return 0;
    }
    int32_t HeldOnServer(const std::string& id) {
        for (const json& row : Kept("scroll_inventory").value("OwnedScrollList", json::array()))
            if (row.value("Id", "") == id) return row.value("Count", 0);
        return 0;
    }
    /// Kills the stage's monsters as the hero's hits report them (each back on its feet at once), a frame
    /// between rounds, until `done` holds; false after `kills` kills.
    bool Hunt(const std::function<bool()>& done, int kills) {
        IngameMainController* battle = IngameMainController::Instance();
        for (int k = 0; k < kills;) {
            const auto mobs = battle->MobIdentityList();
            for (const auto& mob : mobs) {
                if (!mob) continue;
                mob->IsDying = false;
                battle->OnMonsterKill(mob.get(), 0);
                ++k;
                if (done()) return true;
            }
            Frame();
        }
        return done();
    }
    /// Rolls the first scroll of the open screen, keeps what the server rolled, and waits for its answer.
    void RollAndKeep() {
        PickFirstScroll();
        Roll();
        ASSERT_TRUE(Open(Confirm())) << "the server's roll succeeded";
        TapIn(*Confirm(), "Confirm Button");
        if (!Confirm()->IsDpsIncreasing()) ConfirmAlerts(); // the warning of a lower DPS, accepted
        ASSERT_TRUE(RunUntil([] { return !Confirm()->gameObject().activeSelf(); }, 5));
    }
    /// The weapon slot the server keeps: its rank and option count.
    std::pair<std::string, size_t> KeptWeaponSlot() {
        for (const json& group : Kept("enchant_stat_slot").value("statSlotData", json::array()))
            if (group.value("enchantEquipment", "") == "Weapon")
                return {group.value("rank", ""), group.value("enchantOptionList", json::array()).size()};
        return {"", 0};
    }
    void CloseEnchant() {
        PressBack();
        ASSERT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 2));
        Advance(2); // the upload of the closing screen
    }
    /// The game starts again; as another device, without this device's cache.
    void StartAgain(bool asAnotherDevice) {
        const std::string playerId = live->user->PlayerId;
        live->Logout();
        game::BackendClient::ForgetAllCredentials();
        engine::SceneManager::LoadScene(game::MainSceneName());
        Frame();
        if (asAnotherDevice) LocalServerCache::Delete(playerId);
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        live = ServerNetworkManager::Instance();
        Advance(1); // past the first 500 ms of the tap guards
    }
};

TEST_F(EnchantScrollPlayTest, AStageDropIsListedByTheOpenScreenRolledAndKeptByTheServer) {
    OpenFromMainScreen();
    ASSERT_EQ(Popup()->GetCurrentTabData().size(), 0u);
    // the hunt on the open screen's weapon tab, until a weapon scroll drops (the server's room for drops
    // fills with its time)
    int drops = 0;
    auto weaponDropped = [&] {
        int now = 0;
        for (const auto& scroll : live->ScrollInventory()->OwnedScrollList) now += scroll.Count;
        if (now > drops) {
            drops = now;
            serverNow += std::chrono::hours(1);
        }
        return HeldOnDevice("WeaponScroll_01") > 0;
    };
    ASSERT_TRUE(Hunt(weaponDropped, 30000));
    EXPECT_EQ(HeldOnDevice("WeaponScroll_01"), 1);
    ASSERT_EQ(Popup()->GetCurrentTabData().size(), 1u) << "the open screen lists the new scroll";
    EXPECT_TRUE(RunUntil([] { return Popup()->_gridViewAdapter->Data()->Count() == 1; }, 1)) << "in its grid";
    // the drop's log, behind the uploads of the scrolls new to the player
    EXPECT_TRUE(RunUntil([&] { return HeldOnServer("WeaponScroll_01") == 1; }, 10)) << "the server counted the drop";

    RollAndKeep();
    EXPECT_EQ(KeptWeaponSlot(), (std::pair<std::string, size_t>{"X", 1}));
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), 0);
    EXPECT_EQ(HeldOnDevice("WeaponScroll_01"), 0);
    EXPECT_EQ(Currency("RD"), 100000 - 1000);
    CloseEnchant();
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), 0) << "the closing upload changes nothing";
}

TEST_F(EnchantScrollPlayTest, ScrollsBoughtInTheHuntsExchangeAreRolledAndAHostileUploadKeepsNoMore) {
    // the hunt earns the tokens; the exchange's scroll row sells two weapon scrolls for 600
    ASSERT_TRUE(Hunt([] { return GameEventController::Instance()->GetPoint(EVENT_COST::MonKillCount) >= 600; }, 5000));
    const int32_t before = HeldOnDevice("WeaponScroll_01"); // a scroll the hunt may have dropped
    ASSERT_TRUE(RunUntil([&] { return HeldOnServer("WeaponScroll_01") == before; }, 10));
    engine::SceneObject* hunt = UIViewMain::Instance()->gameObject().FindChild("Event Button");
    ASSERT_TRUE(hunt && RunUntil([hunt] { return hunt->activeInHierarchy(); }, 3));
    Advance(0.6);
    testsupport::Tap(*hunt);
    ASSERT_TRUE(RunUntil([] { return Open(OutgameShop::uiPopupShop.get()); }, 2));
    Advance(0.3);
    UIPopupShop& shop = *OutgameShop::uiPopupShop;
    ASSERT_TRUE(shop._eventItemList && shop._eventItemList->size() == 4u);
    ListItemEventItem& scrolls = *(*shop._eventItemList)[3];
    ASSERT_TRUE(scrolls._purchaseButton->interactable());
    testsupport::Tap(scrolls._purchaseButton->gameObject());
    ConfirmAlerts();
    ASSERT_TRUE(RunUntil([&] { return HeldOnDevice("WeaponScroll_01") == before + 2; }, 5));
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), before + 2) << "the server keeps what it sold";
    ConfirmAlerts();
    PressBack();
    ASSERT_TRUE(RunUntil([] { return !OutgameShop::uiPopupShop->gameObject().activeSelf(); }, 2));

    OpenFromMainScreen();
    RollAndKeep();
    EXPECT_EQ(KeptWeaponSlot(), (std::pair<std::string, size_t>{"X", 1}));
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), before + 1);
    CloseEnchant();

    // a device that claims a million: the sync and the upload keep what the server holds
    for (auto& scroll : live->ScrollInventory()->OwnedScrollList)
        if (scroll.Id == "WeaponScroll_01") scroll.Count = 1000000;
    bool synced = false;
    live->SyncPlayerData(false, "OnSyncButtonClick", [&] { synced = true; }, [&](const std::string&) { synced = true; });
    ASSERT_TRUE(RunUntil([&] { return synced; }, 5));
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), before + 1);
    OpenFromMainScreen();
    CloseEnchant();
    EXPECT_EQ(HeldOnServer("WeaponScroll_01"), before + 1);
}

TEST_F(EnchantScrollPlayTest, AMailedScrollSurvivesARestartAndASecondDeviceAndIsRolled) {
    backend->server().WithStore([&](server::Store& st) {
        const json body = json::object();
        server::Call call{st, backend->server().titleData(), backend->server().options(), serverNow, live->user->PlayerId, body};
        return server::SendMail(call, false, "mail_gift", "WeaponScroll_02", "1", 86400);
    });
    TapMainScreen("More Button");
    Advance(0.6);
    TapMainScreen("More Menu Group/Inbox Button");
    ASSERT_TRUE(RunUntil([] { return UIPopupInbox2::Instance() && Open(UIPopupInbox2::Instance()); }, 3));
    Advance(0.6);
    TapIn(*UIPopupInbox2::Instance(), "Receive All Button");
    ASSERT_TRUE(RunUntil([&] { return HeldOnDevice("WeaponScroll_02") == 1; }, 5));
    EXPECT_TRUE(live->ScrollInventory()->IsNewWeaponScrollObtained);
    EXPECT_EQ(HeldOnServer("WeaponScroll_02"), 1) << "the server keeps the mailed scroll";
    EXPECT_TRUE(backend->Sent("updateEnchantScrollInventory").empty()) << "nothing to upload after taking the mails";

    StartAgain(false);
    EXPECT_EQ(HeldOnDevice("WeaponScroll_02"), 1) << "after a restart";
    StartAgain(true);
    EXPECT_EQ(HeldOnDevice("WeaponScroll_02"), 1) << "on another device";

    OpenFromMainScreen();
    ASSERT_EQ(Popup()->GetCurrentTabData().size(), 1u);
    RollAndKeep();
    EXPECT_EQ(KeptWeaponSlot(), (std::pair<std::string, size_t>{"Y", 2}));
    EXPECT_EQ(HeldOnServer("WeaponScroll_02"), 0);
    EXPECT_EQ(Currency("RD"), 100000 - 5000);
}

TEST(EnchantPreviewFactors, TheAttackTiersSumTheirOptionsAndTheRestCountOne) {
    auto group = [](std::vector<std::pair<const char*, const char*>> options) {
        ScrollStatGruopModel g;
        for (const auto& [type, value] : options) {
            ScrollStatModel option;
            option.buffTypeId = type;
            option.buffValue = value;
            option.SetToInternalVariables();
            g.enchantOptionList.push_back(option);
        }
        return g;
    };
    const ScrollStatGruopModel gold = group({{"BASE_GOLD", "3.5"}, {"SKILL_1", "2"}, {"FEVER_GOLD", "4"}});
    const ScrollStatGruopModel attacks = group({{"ATTACK", "1.2"}, {"HYPER_ATTACK", "2"}});
    const ScrollStatGruopModel more = group({{"ATTACK", "1.3"}, {"UNLIMITED_ATTACK", "0"}});
    const auto none = UIPopupEnchantConfirm::EnchantFactors({&gold});
    for (double factor : none) EXPECT_EQ(factor, 1.0);
    const auto both = UIPopupEnchantConfirm::EnchantFactors({&gold, &attacks, &more});
    EXPECT_DOUBLE_EQ(both[0], 2.5) << "two ATTACK options add up";
    EXPECT_DOUBLE_EQ(both[4], 2.0);
    EXPECT_EQ(both[6], 1.0) << "a sum of 0 counts 1";
}

} // namespace
