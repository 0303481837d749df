// The equipment screen as a player reaches it on the built-in server: the main screen's gear button, the
// tabs, the rows' equip, merge, upgrade and refund buttons, the batch merge and batch refund, and what
// the server keeps afterwards.
#include <string>

#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/backend/GearRequests.h"
#include "game/battle/NumberMainController.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/RelicModel.h"
#include "game/model/SettingModel.h"
#include "game/model/WeaponModel.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/ListItemEquipment.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "support/ServerItems.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;
using nlohmann::json;
using Tab = UIPopupEquipment::TabContent;

// Plays the equipment popup against the built-in server and compares the device's models, the
// alerts and the server's record after each action. Most tests stock the device's lists, let
// KeepOnServer give the server the same start, open the screen and tap its rows. Auras go the
// other way: they are written into the server's store and read back by the device. Much depends on
// timing, since changes reach the server by syncs with a waiting period between them. A test
// therefore takes its sync count before the action it measures.
class EquipmentScreenTest : public testsupport::GearScreenWorld {
protected:
    static UIPopupEquipment* Popup() { return OutgameGearScreens::uiPopupEquipment.get(); }
    static bool Shown() {
        const UIPopupEquipment* popup = Popup();
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening();
    }
    /// Opens the screen the way a player does, with its gear button.
    void OpenFromMainScreen() {
        TapMainScreen("Equipment Button");
        ASSERT_TRUE(RunUntil(Shown, 2));
        Advance(0.2); // the list starts and binds its rows
    }
    // EXPECT_NE only records the path that was not found; the dereference follows either way, so
    // the path must exist under the popup.
    engine::SceneObject& InPopup(const std::string& path) {
        engine::SceneObject* found = Popup()->gameObject().FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    void TapTab(Tab tab) {
        // The tab's numeric value is the index, so the names must keep the order of TabContent,
        // and a new tab needs its name at the same place.
        static const char* names[] = {"Weapon", "Class", "Relic", "Legendary Relic", "Mercenary", "Aura"};
        testsupport::Tap(InPopup(std::string(names[static_cast<int>(tab)]) + " Tab Button"));
        // Gives the tab's list time to bind its rows, which RowOf needs to find them.
        Advance(0.2);
    }
    /// The visible row of a tab that shows the item, of the row kind.
    template <class Row> Row* RowOf(Tab tab, const std::string& id) {
        // Only rows the list currently shows are searched, so an item scrolled out of view counts
        // as missing. A holder without a component of the asked row kind is passed over, and a
        // null list skips the loop.
        ScrollViewAdapter* list = Popup()->listAdapters[static_cast<size_t>(tab)].get();
        for (int k = 0; list && k < list->visibleItemsCount(); ++k)
            if (auto* row = list->GetItemViewsHolder(k)->root->template GetComponent<Row>(); row && row->Id() == id) return row;
        ADD_FAILURE() << "no visible row of " << id;
        return nullptr;
    }
    size_t SyncsFromScreen() const { return SyncsFrom("UIPopupEquipment"); }
    /// Waits for the screen's next forced sync to be answered.
    void AwaitSync(size_t before) {
        // Any sync above the given count ends the wait, so the count has to be taken before the
        // tap that causes the sync.
        ASSERT_TRUE(RunUntil([&] { return SyncsFromScreen() > before; }, 3));
        // The count rises when the sync goes out; the extra second lets its answer arrive before
        // the server's record is read.
        Advance(1);
    }
    // The balance on the server's side. It differs from live->TotalGem(), which already includes a
    // refund the device has made but not yet synced.
    int64_t Gems() { return Currency("GE"); }
    // Puts an aura into the server's store and has the device read its inventory again, so both
    // sides start from the same copies and level.
    void OwnAuraOnServer(const std::string& id, int64_t copies, int32_t deviceLevel) {
        backend->server().WithStore([&](server::Store& st) {
            // The server stores the level one lower than the device shows it: a device level of 10
            // is written as "9", and level 1 as "0".
            testsupport::InsertOwnedItem(st, live->user->PlayerId, "test-" + id, id, "Aura", copies,
                                         json{{"ReinforceLevel", std::to_string(deviceLevel - 1)}});
            return 0;
        });
        bool done = false;
        // The callback's flag is ignored: done says that an answer came, not that it was a good
        // one.
        live->GetInventory([&](bool) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }, 3));
    }
};

TEST_F(EquipmentScreenTest, TheGearButtonOpensTheWeaponsTabsSwitchAndBackOrCloseShutsIt) {
    OpenFromMainScreen();
    EXPECT_EQ(Popup()->CurrentTab(), Tab::WEAPON);
    ListItemWeapon* first = RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_01");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->nameAndLevelText->text.find(TableText(LanguageDataType::ENTITY, "weapon_name_01")), std::string::npos);
    EXPECT_TRUE(Popup()->_batchMergeButton->gameObject().activeSelf());

    struct Case {
        Tab tab;
        bool sortShown, mergeShown;
    };
    // The weapon tab is left out because the screen opens on it. Auras are the mixed case: they
    // can be sorted but not merged in a batch.
    for (const Case& c : {Case{Tab::CLASS, true, true}, Case{Tab::RELIC, false, false},
                          Case{Tab::LEGENDARY_RELIC, false, false}, Case{Tab::MERCENARY, true, true},
                          Case{Tab::AURA, true, false}}) {
        TapTab(c.tab);
        ConfirmAlerts(); // a tab above the player's stage tells so and opens all the same
        EXPECT_EQ(Popup()->CurrentTab(), c.tab);
        // Checks all the tabs each time, so a content left active behind the new one is caught as
        // well.
        for (int t = 0; t < UIPopupEquipment::kTabCount; ++t)
            EXPECT_EQ(Popup()->tabContents[static_cast<size_t>(t)]->activeSelf(), t == static_cast<int>(c.tab));
        EXPECT_EQ(Popup()->_sortButton->activeSelf(), c.sortShown) << static_cast<int>(c.tab);
        EXPECT_EQ(Popup()->_batchMergeButton->gameObject().activeSelf(), c.mergeShown);
        // A tab offers either the batch merge or the batch refund, so the table needs no flag of
        // its own for the refund button.
        EXPECT_EQ(Popup()->_batchRefundButton->gameObject().activeSelf(), !c.mergeShown);
    }

    PressBack();
    ASSERT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1)) << "the back key closes it";
    Advance(0.6);
    OpenFromMainScreen();
    testsupport::Tap(InPopup("Close Button"));
    EXPECT_TRUE(RunUntil([] { return !Popup()->gameObject().activeSelf(); }, 1)) << "so does its close button";
}

TEST_F(EquipmentScreenTest, TheMercenaryTabOfANewPlayerWhoseMercenaryFightsSaysNothingIsLocked) {
    ASSERT_TRUE(live->inventory->SelectedMercenary()) << "a new player starts with a mercenary at their side";
    ASSERT_EQ(live->user->StageProgress, 1);
    OpenFromMainScreen();
    TapTab(Tab::MERCENARY);
    // An empty text stands for no alert at all.
    EXPECT_EQ(NewestAlert(), "") << "no unlock notice for the content already fighting";
    EXPECT_NE(RowOf<ListItemMercenary>(Tab::MERCENARY, "mercenary_01"), nullptr);
    TapTab(Tab::AURA);
    // The stage named is one below the setting: an AuraOpenStage of 50 would be told as 49.
    EXPECT_EQ(NewestAlert(), Format(UiText("message_unlock_stage_progress"), 1, live->setting->AuraOpenStage - 1))
        << "a tab above the stage still says where it opens";
}

TEST_F(EquipmentScreenTest, EquipMergeAndRelicUpgradeChangeTheBattleAndTheServerKeepsThem) {
    // Six copies are one merge with one to spare: 6 - 5 leaves one weapon_01, and weapon_02 goes
    // from one copy to two.
    Own(live->inventory->WeaponList, "weapon_01", 6);
    Own(live->inventory->WeaponList, "weapon_02", 1);
    Own(live->inventory->RelicList, "relic_02", 3);
    KeepOnServer();
    OpenFromMainScreen();
    // Kept as a value before the equip, because the controller's own number changes with the
    // weapon.
    const BigInteger attackBefore = NumberMainController::Instance()->FinalBaseAttackDamage;

    ListItemWeapon* second = RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_02");
    ASSERT_NE(second, nullptr);
    // Taken before the first change, since the equip alone may already send a sync.
    const size_t syncs = SyncsFromScreen();
    TapIn(*second, "Equip Button");
    EXPECT_EQ(live->inventory->SelectedWeapon->Id, "weapon_02");
    EXPECT_GT(NumberMainController::Instance()->FinalBaseAttackDamage, attackBefore) << "the battle hits harder";
    // The row is looked up again rather than reused, as the equip may rebind the list.
    EXPECT_TRUE(RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_02")->equipedButton->activeSelf());

    ListItemWeapon* firstRow = RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_01");
    ASSERT_TRUE(firstRow && firstRow->IsAvailableMerge());
    TapIn(*firstRow, "Merge Button");
    EXPECT_EQ(lookup::FindById(live->inventory->WeaponList, "weapon_01")->Count, 1);
    EXPECT_EQ(lookup::FindById(live->inventory->WeaponList, "weapon_02")->Count, 2);

    TapTab(Tab::RELIC);
    ListItemRelic* relic = RowOf<ListItemRelic>(Tab::RELIC, "relic_02");
    ASSERT_TRUE(relic && relic->IsAvailableUpgrade());
    // On relic rows the upgrade is found under the name "Merge Button", and the same holds for
    // legendary relic and aura rows. It spends a copy of the item itself and makes no next item.
    TapIn(*relic, "Merge Button");
    EXPECT_EQ(lookup::FindById(live->inventory->RelicList, "relic_02")->Count, 2) << "one spare copy spent";

    AwaitSync(syncs);
    Advance(16); // the next forced sync carries the merge and the relic
    const json kept = Kept();
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_01"), 1);
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_02"), 2);
    EXPECT_EQ(KeptCount(kept, "OwnedRelicList", "relic_02"), 2);
    EXPECT_EQ(kept.value("WeaponId", ""), "weapon_02");
}

TEST_F(EquipmentScreenTest, AMergeOfCopiesTheHuntDroppedSinceTheLastSyncIsKept) {
    Own(live->inventory->WeaponList, "weapon_01", 10);
    KeepOnServer();
    // Own sets the total and does not add to it, so 11 means one drop on top of the ten the server
    // knows.
    Own(live->inventory->WeaponList, "weapon_01", 11); // a drop of the stage since
    OpenFromMainScreen();
    const size_t syncs = SyncsFromScreen();
    ListItemWeapon* row = RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_01");
    ASSERT_TRUE(row && row->IsAvailableMerge());
    TapIn(*row, "Merge Button");
    // Ten of the eleven copies merge into two weapon_02, and one stays.
    ASSERT_EQ(lookup::FindById(live->inventory->WeaponList, "weapon_02")->Count, 2);
    // The one copy left by the merge plus 14 new drops. The sync now brings 15 copies where the
    // server last kept ten, together with two merged weapons, and must still be accepted.
    Own(live->inventory->WeaponList, "weapon_01", 1 + 14); // and more drops before the sync
    AwaitSync(syncs);
    Advance(16);
    EXPECT_EQ(NewestAlert(), "") << "the sync is not refused";
    const json kept = Kept();
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_01"), 15);
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_02"), 2);
}

TEST_F(EquipmentScreenTest, BatchMergeLogsOnlyTheMergesMadeWithTheCopiesTheyLeft) {
    // The merges run up the chain: 25 copies make five weapon_02, which with the three owned are
    // eight; five of those make one weapon_03. The equipped weapon_04 has only four to spare and
    // makes nothing, and eleven weapon_05 make two weapon_06.
    Own(live->inventory->WeaponList, "weapon_01", 25);
    Own(live->inventory->WeaponList, "weapon_02", 3);
    live->inventory->SelectedWeapon = Own(live->inventory->WeaponList, "weapon_04", 5); // equipped: keeps one
    Own(live->inventory->WeaponList, "weapon_05", 11);
    KeepOnServer();
    OpenFromMainScreen();
    ASSERT_TRUE(Popup()->_batchMergeButton->IsInteractable());
    const size_t syncs = SyncsFromScreen();
    testsupport::Tap(Popup()->_batchMergeButton->gameObject());

    using Log = UIPopupEquipment::BatchMergeLogData;
    const std::vector<Log>& log = Popup()->LastBatchMergeLog();
    ASSERT_EQ(log.size(), 3u) << "the equipped weapon with five copies could not merge and is not logged";
    // BeforeCount includes the copies made a step earlier in the same batch, which is why
    // weapon_02 starts at 8 and not at 3. A weapon that is not equipped may go down to 0.
    const Log expected[] = {{"weapon_01", 25, 0}, {"weapon_02", 8, 3}, {"weapon_05", 11, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].Id, expected[i].Id);
        EXPECT_EQ(log[i].BeforeCount, expected[i].BeforeCount) << expected[i].Id;
        EXPECT_EQ(log[i].AfterCount, expected[i].AfterCount) << expected[i].Id;
    }
    ASSERT_TRUE(RunUntil([&] { return !backend->Sent("leaveLogBatchMerge").empty(); }, 2));
    // The log sent must be the one the popup remembers, put through the same JSON helper.
    EXPECT_EQ(backend->Sent("leaveLogBatchMerge")[0]["FunctionParameter"], UIPopupEquipment::BatchMergeLogJson(log));
    AwaitSync(syncs);
    EXPECT_EQ(NewestAlert(), UiText("message_complete_upgrade"));
    const json kept = Kept();
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_03"), 1);
    EXPECT_EQ(KeptCount(kept, "OwnedWeaponList", "weapon_06"), 2);
    ConfirmAlerts();

    // a second click within the cooldown only says how long is left
    Popup()->_batchMergeButton->SetInteractable(true);
    // Places the last click 0.4 seconds back on the clock the cooldown is measured with, so the
    // test need not hit the short window by waiting.
    Popup()->_batchMergeLastCheckTime = static_cast<float>(engine::Time::realtimeSinceStartup()) - 0.4f;
    // The handler is called directly, so the cooldown itself is tested and not the guard against
    // quick taps.
    Popup()->OnBatchMergeClicked();
    EXPECT_EQ(Popup()->LastBatchMergeLog().size(), 3u) << "nothing merged again";
}

TEST_F(EquipmentScreenTest, RelicBatchRefundPaysTheSpareCopiesOfMaxedRelicsAndTheServerSettlesThem) {
    live->setting->RefundRelicPrice = 100;
    // Own's last number is the level, here the relic's cap. One copy of each relic stays: 3 + 1
    // spare copies at 100 gems make the 400 expected below.
    Own(live->inventory->RelicList, "relic_03", 4, 100);
    Own(live->inventory->RelicList, "relic_04", 2, 100);
    Own(live->inventory->RelicList, "relic_02", 5, 3); // below its cap: not refunded
    KeepOnServer();
    // Read after KeepOnServer, so that only the refund lies between this balance and the one
    // checked at the end.
    const int64_t before = Gems();
    OpenFromMainScreen();
    TapTab(Tab::RELIC);
    ASSERT_TRUE(Popup()->_batchRefundButton->IsInteractable());
    testsupport::Tap(Popup()->_batchRefundButton->gameObject());
    EXPECT_EQ(NewestAlert(), Format(UiText("message_thank_you_with_rewards"), 400));
    ASSERT_TRUE(RunUntil([&] { return !backend->Sent("leaveLogBatchRefund").empty(); }, 3));
    const json log = backend->Sent("leaveLogBatchRefund")[0]["FunctionParameter"];
    EXPECT_EQ(log["totalRefundGem"], 400);
    // One entry for each relic refunded; relic_02 has spare copies but is below its cap and must
    // not appear.
    EXPECT_EQ(log["batchRefundData"].size(), 2u);
    EXPECT_EQ(Gems(), before + 400) << "the sync settled the refund";
    EXPECT_EQ(KeptCount(Kept(), "OwnedRelicList", "relic_02"), 5);
    EXPECT_FALSE(Popup()->_batchRefundButton->IsInteractable()) << "nothing left to refund";
}

TEST_F(EquipmentScreenTest, LegendaryRelicBatchRefundPaysMaxedCopiesAndLogsThemWithoutASecondSyncWithinAMinute) {
    live->setting->RefundLegendaryRelicPrice = 500;
    // Three copies at the cap leave two to refund, 2 x 500 = 1000 gems.
    Own(live->inventory->LegendaryRelicList, "legendary_relic_01", 3, 50);
    Own(live->inventory->LegendaryRelicList, "legendary_relic_02", 4, 2); // below its cap: kept
    KeepOnServer();
    live->user->StageProgress = 100;
    OpenFromMainScreen();
    TapTab(Tab::LEGENDARY_RELIC);
    ConfirmAlerts();
    // A sync under another name makes the last sync recent without adding to the screen's own
    // count, which sets up the case of a refund within the minute.
    OutgameController::Instance()->SyncPlayerData(true, "Test");
    Advance(1);
    const size_t syncs = SyncsFromScreen();
    const int32_t gems = live->TotalGem();
    ASSERT_TRUE(Popup()->_batchRefundButton->IsInteractable());
    testsupport::Tap(Popup()->_batchRefundButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !backend->Sent("leaveLogBatchRefund").empty(); }, 3));
    const json log = backend->Sent("leaveLogBatchRefund").back()["FunctionParameter"];
    EXPECT_EQ(log["totalRefundGem"], 1000);
    ASSERT_EQ(log["batchRefundData"].size(), 1u);
    EXPECT_EQ(log["batchRefundData"][0]["Id"], "legendary_relic_01");
    // The device counts the gems at once, although no sync has told the server yet.
    EXPECT_EQ(live->TotalGem(), gems + 1000);
    // The log carries the balance from before the refund, so it has to be noted before the gems
    // are added.
    EXPECT_EQ(log["beforeGem"], gems);
    EXPECT_EQ(SyncsFromScreen(), syncs) << "the last sync is under a minute old: none pushed";
    EXPECT_FALSE(Popup()->_batchRefundButton->IsInteractable());
    // the next forced sync settles the refund with the server
    OutgameController::Instance()->SyncPlayerData(true, "Test");
    Advance(1);
    // The server takes over the one copy left by the refund, and the relic below its cap keeps all
    // four.
    EXPECT_EQ(KeptCount(Kept(), "OwnedLegendaryRelicList", "legendary_relic_01"), 1);
    EXPECT_EQ(KeptCount(Kept(), "OwnedLegendaryRelicList", "legendary_relic_02"), 4);
}

TEST_F(EquipmentScreenTest, AuraBatchRefundIsTheServersAndItsRefusalEndsInTheCode166AlertThatQuits) {
    live->user->StageProgress = 100;
    // Four copies at level 10, the aura's cap: one stays and three are paid at 100 gems each.
    OwnAuraOnServer("aura_01", 4, 10);
    OpenFromMainScreen();
    TapTab(Tab::AURA);
    const int64_t gems = Gems();
    ASSERT_TRUE(Popup()->_batchRefundButton->IsInteractable());
    testsupport::Tap(Popup()->_batchRefundButton->gameObject());
    // Unlike the relic refunds, this one waits for the server, and the loading overlay stays up
    // until the answer comes.
    EXPECT_TRUE(OutgameController::Instance()->IsShowLoading());
    ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 5));
    EXPECT_EQ(Gems(), gems + 300) << "three spare copies at the server's price";
    EXPECT_EQ(NewestAlert(), Format(UiText("message_thank_you_with_rewards"), 300));
    ASSERT_FALSE(backend->Sent("leaveLogBatchRefund").empty());
    const json log = backend->Sent("leaveLogBatchRefund").back()["FunctionParameter"];
    EXPECT_EQ(log["totalRefundGem"], 300);
    EXPECT_TRUE(log["batchRefundData"].empty()) << "the server refunded the auras";
    EXPECT_EQ(GearRequests::OwnedAura(*live, "aura_01")->RemainingUses, 1);
    EXPECT_FALSE(Popup()->_batchRefundButton->IsInteractable());
    ConfirmAlerts();

    // a refund the server refuses ends in the alert that quits
    auto aura = GearRequests::OwnedAura(*live, "aura_01");
    // The refund left one copy, which disables the button. More copies are set on the device
    // alone, and CheckBatchRefundPossible then enables it again.
    aura->RemainingUses = 5;
    Popup()->CheckBatchRefundPossible();
    ASSERT_TRUE(Popup()->_batchRefundButton->IsInteractable());
    // Only consumeAllAura gets the made-up answer; nullopt lets the other requests through to the
    // built-in server.
    backend->answerInstead = [](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "consumeAllAura") return std::nullopt;
        services::BackendReply reply;
        // The request itself succeeds and the refusal sits in the function's result, so this is
        // the path of a server that says no, not of a lost connection.
        reply.ok = true;
        reply.data = {{"FunctionName", "consumeAllAura"},
                      {"FunctionResult", {{"error", true}, {"reasonOfError", "not_refundable"}}},
                      {"Logs", json::array()}};
        return reply;
    };
    Advance(3.1); // past the button's pause
    testsupport::Tap(Popup()->_batchRefundButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return NewestAlert().find("CODE: 166") != std::string::npos; }, 5)) << NewestAlert();
    // rfind with position 0 matches only at the start, so the alert must begin with the general
    // message and carry its code after it.
    EXPECT_EQ(NewestAlert().rfind(UiText("message_etc"), 0), 0u);
    EXPECT_EQ(Gems(), gems + 300);
    // Cleared before the alert is confirmed, so a quit request seen afterwards can only come from
    // that confirmation.
    engine::Application::ResetQuit();
    ConfirmAlerts();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // The flag belongs to the whole application and would otherwise still be set for the tests
    // that follow.
    engine::Application::ResetQuit();
    backend->answerInstead = {};
}

TEST_F(EquipmentScreenTest, WhileOpenTheScreenSavesTheLocalCacheEverySecondAndSyncsAChangeAfterTheAutoSyncPeriod) {
    Own(live->inventory->WeaponList, "weapon_02", 1);
    KeepOnServer();
    OpenFromMainScreen();
    // A running total that other screens may have raised already, so only its growth is compared.
    const uint64_t saves = OutgameController::LocalCacheSaveCount();
    // A little over three seconds, so that the third save is not missed by a fraction.
    Advance(3.05);
    EXPECT_GE(OutgameController::LocalCacheSaveCount(), saves + 3) << "a save a second while the screen is shown";
    const size_t syncs = SyncsFromScreen();
    // the visit's first change goes at once; the next waits out the period since that sync
    TapIn(*RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_02"), "Equip Button");
    Advance(1.5);
    EXPECT_EQ(SyncsFromScreen(), syncs + 1);
    EXPECT_FALSE(Popup()->IsChanged());
    // The weapon goes away and back, so the selection ends as it was last synced. The screen still
    // counts as changed, because it notes the actions and not the difference.
    TapIn(*RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_01"), "Equip Button");
    TapIn(*RowOf<ListItemWeapon>(Tab::WEAPON, "weapon_02"), "Equip Button");
    ASSERT_TRUE(Popup()->IsChanged());
    const int period = live->setting->AutoSyncPeriod;
    // Up to three seconds pass between the first equip and the next check, 1.5 before and 1.5
    // after the second change. A shorter period would let the second sync out before that check.
    ASSERT_GT(period, 3);
    Advance(1.5);
    const auto cached = LocalServerCache::ReadInventory(live->user->PlayerId);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->WeaponId, std::optional<std::string>("weapon_02")) << "the change is in the local cache within the second";
    EXPECT_EQ(SyncsFromScreen(), syncs + 1) << "within the period";
    Advance(period);
    // Exactly one more: the two equips made within the period share a single sync.
    EXPECT_EQ(SyncsFromScreen(), syncs + 2) << "one forced sync once the period has passed";
    EXPECT_FALSE(Popup()->IsChanged());
    // Another full period goes by, long enough for a sync to show up if the changed flag had not
    // been cleared.
    Advance(period + 1);
    EXPECT_EQ(SyncsFromScreen(), syncs + 2) << "nothing changed since: no more";
    EXPECT_EQ(Kept().value("WeaponId", std::string()), "weapon_02") << "the server keeps what the sync brought";
}

TEST_F(EquipmentScreenTest, AnAuraRefundTheServerRefusesHidesTheOverlayAndShowsTheServersCopies) {
    live->user->StageProgress = 100;
    OwnAuraOnServer("aura_01", 3, 4); // below its cap of 10: the server refunds nothing
    OpenFromMainScreen();
    TapTab(Tab::AURA);
    // the device believes the aura is maxed with more copies than the server holds
    auto aura = GearRequests::OwnedAura(*live, "aura_01");
    ASSERT_TRUE(aura);
    // Set on the device only. The row offers its refund by what the device believes, while the
    // server still holds three copies at level 4.
    aura->ReinfoceLevel = 10;
    aura->RemainingUses = 7;
    // The model was changed directly, without any button, so the visible rows have to be told to
    // show it.
    Popup()->RefreshVisibleRows(Tab::AURA);
    Frame();
    ListItemAura* row = RowOf<ListItemAura>(Tab::AURA, "aura_01");
    ASSERT_TRUE(row && row->IsAvailableRefund());
    const int64_t gems = Gems();
    TapIn(*row, "Refund Button");
    EXPECT_TRUE(OutgameController::Instance()->IsShowLoading());
    ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 3)) << "the overlay goes";
    EXPECT_EQ(Gems(), gems);
    // Fetched again so the check reads the aura the device holds after the answer, not the one
    // edited above.
    aura = GearRequests::OwnedAura(*live, "aura_01");
    ASSERT_TRUE(aura);
    EXPECT_EQ(aura->RemainingUses, 3) << "the server's copies";
    // The row must go from the 7 copies set above to the server's 3, which shows that it was
    // rebound and not only the model corrected.
    EXPECT_EQ(RowOf<ListItemAura>(Tab::AURA, "aura_01")->countInfoText->text, "x3");
}

TEST_F(EquipmentScreenTest, AMaxedAuraRefundPaysItsSpareCopies) {
    live->user->StageProgress = 100;
    OwnAuraOnServer("aura_01", 4, 10);
    OpenFromMainScreen();
    TapTab(Tab::AURA);
    ListItemAura* row = RowOf<ListItemAura>(Tab::AURA, "aura_01");
    ASSERT_TRUE(row && row->IsAvailableRefund());
    const int64_t gems = Gems();
    TapIn(*row, "Refund Button");
    ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 3));
    // The server keeps one copy and pays for the other three; the alert must name the same sum.
    EXPECT_EQ(Gems(), gems + 3 * 100);
    EXPECT_EQ(NewestAlert(), Format(UiText("message_thank_you_with_rewards"), 300));
    EXPECT_EQ(GearRequests::OwnedAura(*live, "aura_01")->RemainingUses, 1);
    EXPECT_EQ(RowOf<ListItemAura>(Tab::AURA, "aura_01")->countInfoText->text, "x1");
}

} // namespace

namespace {

TEST_F(EquipmentScreenTest, EveryRowKindActsThroughItsButtons) {
    live->user->StageProgress = 100; // every tab open
    // The equipped copy cannot be used up, so six is the smallest count that still allows a merge
    // of five.
    auto starterClass = Own(live->inventory->ClassList, "class_01", 6); // equipped: five spare copies
    auto mercenary = Own(live->inventory->MercenaryList, "mercenary_01", 1);
    auto grown = Own(live->inventory->LegendaryRelicList, "legendary_relic_02", 3);
    auto maxed = Own(live->inventory->LegendaryRelicList, "legendary_relic_01", 3, 50);
    // Far more than one upgrade should need, so the tap cannot fail for want of hearts.
    live->inventory->Heart = BigInteger(1000000000);
    live->setting->RefundLegendaryRelicPrice = 500;
    KeepOnServer();
    // Level 1 with three copies leaves the aura below its cap with copies to spend, so its row
    // offers the upgrade and not the refund.
    OwnAuraOnServer("aura_02", 3, 1);
    OpenFromMainScreen();

    TapTab(Tab::CLASS);
    ListItemClass* classRow = RowOf<ListItemClass>(Tab::CLASS, "class_01");
    ASSERT_TRUE(classRow && classRow->IsAvailableMerge());
    TapIn(*classRow, "Merge Button");
    EXPECT_EQ(starterClass->Count, 1) << "the equipped copy stays";
    ListItemClass* nextClass = RowOf<ListItemClass>(Tab::CLASS, "class_02");
    ASSERT_NE(nextClass, nullptr);
    // The player owned no class_02 until the merge just above made one, so the order of these
    // steps matters.
    TapIn(*nextClass, "Equip Button");
    EXPECT_EQ(live->inventory->SelectedClass->Id, "class_02");

    TapTab(Tab::MERCENARY);
    const int32_t level = mercenary->Level;
    const BigInteger hearts = live->inventory->Heart;
    TapIn(*RowOf<ListItemMercenary>(Tab::MERCENARY, "mercenary_01"), "Heart Upgrade Button");
    EXPECT_EQ(mercenary->Level, level + 1) << "hearts at a chance of 100 %";
    EXPECT_LT(live->inventory->Heart, hearts);

    TapTab(Tab::LEGENDARY_RELIC);
    TapIn(*RowOf<ListItemLegendaryRelic>(Tab::LEGENDARY_RELIC, "legendary_relic_02"), "Merge Button");
    EXPECT_EQ(grown->Level, 2);
    // The upgrade to level 2 spends one of the three copies.
    EXPECT_EQ(grown->Count, 2);
    ListItemLegendaryRelic* maxedRow = RowOf<ListItemLegendaryRelic>(Tab::LEGENDARY_RELIC, "legendary_relic_01");
    ASSERT_TRUE(maxedRow && maxedRow->IsAvailableRefund());
    TapIn(*maxedRow, "Refund Button");
    EXPECT_EQ(maxed->Count, 1);
    // Two spare copies at the price of 500 set above.
    EXPECT_EQ(NewestAlert(), Format(UiText("message_thank_you_with_rewards"), 1000));
    ConfirmAlerts();

    TapTab(Tab::AURA);
    ListItemAura* aura = RowOf<ListItemAura>(Tab::AURA, "aura_02");
    ASSERT_TRUE(aura && aura->IsAvailableUpgrade());
    TapIn(*aura, "Merge Button");
    // Only the spent copy is checked, not the level, because the attempt may fail.
    EXPECT_EQ(GearRequests::OwnedAura(*live, "aura_02")->RemainingUses, 2) << "one copy spent on the attempt";
    TapIn(*RowOf<ListItemAura>(Tab::AURA, "aura_02"), "Display Button");
    EXPECT_EQ(live->inventory->AuraId, "aura_02");
    EXPECT_EQ(RowOf<ListItemAura>(Tab::AURA, "aura_02")->displayText->text, UiText("button_aura_display"));
    // Either one will do: a sync that has already gone out clears the changed flag, so the flag
    // alone would depend on the timing.
    EXPECT_TRUE(Popup()->IsChanged() || SyncsFromScreen() > 0) << "the screen has changes to sync";
}

} // namespace
