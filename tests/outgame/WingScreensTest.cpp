// The wing, costume and accessory screens as a player reaches them from the main screen's more menu, on
// the built-in server: buying and wearing, the held rerolls and body upgrades sent in batches the server
// rolls again (the device taking its answer), the journals that keep unconfirmed steps through a lost
// answer, a killed game and the next sign-in, two owners of one journal, and the accessories.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/PendingOperationJournal.h"
#include "game/model/AccessoryModel.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/WingBodyInstanceModel.h"
#include "game/outgame/OutgameEvents.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/OutgameSummon.h"
#include "game/ui/summon/UIPopupGachaInfo.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/shell/Format.h"
#include "game/ui/growth/UIPopupUpgrade.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupCostume.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"
#include "game/ui/gear/WingScreens.h"
#include "GearScreenWorld.h"
#include "support/ServerItems.h"

namespace {

using namespace game;

// Fixture for the tests below. It puts a filter in front of the built-in server and adds helpers
// that set money and items up on the server and, where needed, on the device's `live` model as
// well. A test drives a screen by taps or a held button, then compares what the server stored,
// what the device shows and what the journal in Prefs still holds.
class WingScreensTest : public testsupport::GearScreenWorld {
protected:
    void SetUp() override {
        GearScreenWorld::SetUp();
        // from the next sign-in on, this title replays the journals a run left behind
        InstallAnswers();
    }
    // `localCacheUsed` is static and outlives a test. The killed-game test turns it on, so it is
    // cleared here; otherwise the next test's sign-in would start with the local cache in use.
    void TearDown() override {
        ServerNetworkManager::localCacheUsed = false;
        GearScreenWorld::TearDown();
    }
    // Puts a filter before each backend request. Returning nullopt leaves the request to the
    // normal server path, and a returned reply replaces it. The lambda captures `this` and looks
    // into `lost` at each request, so a test can lose and restore a function halfway through
    // without installing anything again.
    void InstallAnswers() {
        backend->answerInstead = [this](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
            // The sign-in is really handled by the server, and its reply is then altered on the
            // way back. `setting_json` is JSON text inside JSON, so it is parsed, given the flag
            // and dumped to text again. A refused sign-in is passed on untouched, before the
            // payload is looked at.
            if (endpoint.starts_with("/Client/LoginWith")) {
                services::BackendReply reply = backend->server().Handle(endpoint, request, "");
                if (!reply.ok) return reply;
                json& titleData = reply.data["InfoResultPayload"]["TitleData"];
                json settings = json::parse(titleData.value("setting_json", "{}"));
                settings["IsBackUpHistoryUpload"] = true;
                titleData["setting_json"] = settings.dump();
                return reply;
            }
            // A lost call is answered with a 503 without being handed to the server, so the server
            // neither rolls nor charges for it. The tests rely on this: after a lost batch the
            // server's balance must be unchanged, while the steps wait in the journal.
            if (endpoint == "/Client/ExecuteCloudScript" && lost.contains(request.value("FunctionName", ""))) {
                services::BackendReply reply;
                reply.ok = false;
                reply.error = {503, "ServiceUnavailable", "no answer"};
                return reply;
            }
            return std::nullopt;
        };
    }

    // --- money and items on both sides
    void Money(const char* code, int64_t amount) {
        // The server's balance is written for whatever code is passed. The device's copy follows
        // just for GE and FE below; with another code the two sides would differ until the device
        // reloads.
        backend->server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, live->user->PlayerId, code, amount);
            return 0;
        });
        if (std::string(code) == "GE") live->inventory->Gem(static_cast<int32_t>(amount));
        if (std::string(code) == "FE") live->inventory->Feather = static_cast<int32_t>(amount);
    }
    // Sky stones are not a currency on the server but a number inside the player's read-only
    // `important_item_inventory` value. The JSON written here holds SkyStone and nothing else. The
    // device's count is set to match, so no reload is needed.
    void SkyStones(int64_t amount) {
        backend->server().WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, live->user->PlayerId, "important_item_inventory", json{{"SkyStone", amount}}.dump(), 0);
            return 0;
        });
        live->inventory->SkyStone = static_cast<int32_t>(amount);
    }
    // Gives the item to the player on the server alone, with empty custom data. The device does
    // not know of it until ReloadInventory has run, so call that before opening a screen that
    // should show the item as owned.
    void OwnOnServer(const std::string& id, const char* itemClass) {
        backend->server().WithStore([&](server::Store& st) {
            testsupport::InsertOwnedItem(st, live->user->PlayerId, "test-" + id, id, itemClass, 1, json::object());
            return 0;
        });
    }
    // Waits for the answer but does not look at its success flag. As in the other void helpers, a
    // failed ASSERT leaves just this helper and the test itself goes on.
    void ReloadInventory() {
        bool done = false;
        live->GetInventory([&](bool) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }, 3));
    }
    // Reads the item's custom data straight from the server's table, past any copy on the device.
    // The query goes by item id without the player, so it expects a single owner of the item. With
    // no row it returns a null json. Some values inside, such as `OwnedStatInfo`, are JSON text
    // again and need a second parse.
    json StoredCustom(const std::string& itemId) {
        return backend->server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT custom_data FROM items WHERE item_id = ?");
            q.Bind(1, itemId);
            return q.Step() ? json::parse(q.Text(0)) : json();
        });
    }

    // --- the screens
    void OpenMore() {
        // The button is tapped just when the menu is hidden, so that a test opening a second
        // screen can call this again while the menu is still out.
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
    }
    // Opens a screen by its button in the more menu. The popup comes as a reference to the static
    // Ref, because it may be filled in only after the tap; the wait below reads it anew each time.
    // A function that returns a value cannot use ASSERT, so a failure is recorded with EXPECT and
    // the caller checks the result for null.
    template <class Popup> Popup* OpenFromMore(const std::string& button, const engine::Ref<Popup>& popup) {
        // the shipped settings close the wings; these players have them open and are past every open stage
        live->setting->IsWingAndroidOpen = true;
        // Wings and accessories have separate open stages. Passing the later of the two lets one
        // helper open either screen.
        PastOpenStage(std::max(live->setting->WingOpenStageProgress, live->setting->AccessoryOpenStageProgress));
        OpenMore();
        TapMainScreen("More Menu Group/" + button);
        EXPECT_TRUE(RunUntil([&] { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }, 3)) << button;
        Advance(0.6);
        return popup.get();
    }
    static UIPopupWing* Wing() { return OutgameWingScreens::uiPopupWing.get(); }
    static UIPopupCostume* Costume() { return OutgameWingScreens::uiPopupCostume.get(); }
    static UIPopupAccessories* Accessories() { return OutgameWingScreens::uiPopupAccessory.get(); }

    // Press and Release are separate so that frames can run while the pointer stays down. Both use
    // pointer id 0, which is what makes the release end that same press.
    static void Press(engine::SceneObject& widget) { engine::ui::EventSystem::Ensure().PointerDown(0, testsupport::CentreOf(widget)); }
    static void Release(engine::SceneObject& widget) { engine::ui::EventSystem::Ensure().PointerUp(0, testsupport::CentreOf(widget)); }
    /// Holds the button for `seconds` of frames, turning down every warning the hold raises (or taking
    /// it, so that a step the server's earlier rolls put behind a warning is still made and paid), then
    /// waits until the hold has ended.
    void Hold(engine::Component& owner, const std::string& button, HoldBatch& batch, double seconds,
              bool takeWarnings = false) {
        // The button is looked up by its path under the owner, which may be a whole screen or a
        // single row.
        engine::SceneObject* widget = owner.gameObject().FindChild(button);
        ASSERT_NE(widget, nullptr) << button;
        // while held only the warnings are answered; after the release every other alert is closed too
        auto answer = [&](bool closeOthers) {
            for (UIPopupAlert* alert : Alerts()) {
                const bool warning = alert->contentText->text == UiText("message_wing_warning") ||
                                     alert->contentText->text == UiText("message_costume_alertHightRank");
                // Accepting a warning lets the risky step be made and paid; cancelling it turns
                // the step down. An alert that is no warning is left standing during the hold and
                // is cancelled once `closeOthers` is set.
                if (warning && takeWarnings)
                    alert->OnAcceptButton();
                else if (warning || closeOthers)
                    alert->OnCancelButton();
            }
        };
        Press(*widget);
        // Counts frames at 60 a second: 3 seconds are 180 frames, and 0.05 seconds are 3, the
        // short press the tests use to get a single step. Warnings are answered after each frame,
        // so the hold is not left waiting on one.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame();
            answer(false);
        }
        Release(*widget);
        // The release does not end the hold at once, since steps may still have to be sent and
        // answered. Up to 600 frames, ten seconds, are allowed for that, and failure alerts raised
        // meanwhile are closed.
        for (int i = 0; i < 600 && batch.IsRunning(); ++i) {
            Frame();
            answer(true);
        }
        ASSERT_FALSE(batch.IsRunning());
        Advance(0.3);
    }
    /// The number of steps in each batch sent to the function.
    std::vector<size_t> Batches(const char* function) {
        // Counts every send since the test began, in order. Sends that were lost are included, so
        // a failed batch takes its place in the list too.
        std::vector<size_t> sizes;
        for (const json& request : backend->Sent(function)) sizes.push_back(request["FunctionParameter"]["history"].size());
        return sizes;
    }
    /// Batches go out one step, one step, then up to four, then up to five each; a batch shorter than its
    /// share ends a hold.
    static void ExpectCadence(const std::vector<size_t>& sizes) {
        // Example: 1, 1, 4, 5, 2 passes, and 1, 2 fails at the second batch. Just the upper share
        // and a minimum of one step are checked, so the exact timing of the hold does not matter.
        // The shares count from the first batch of one hold; call this before a second hold adds
        // its own sends.
        for (size_t i = 0; i < sizes.size(); ++i) {
            const size_t share = i < 2 ? 1 : i == 2 ? 4 : 5;
            EXPECT_GE(sizes[i], 1u) << i;
            EXPECT_LE(sizes[i], share) << "batch " << i;
        }
    }
    /// The game ends without a word (nothing of the screens is sent) and starts again: a new sign-in.
    void RestartGame() {
        Advance(3); // the sign-in's own requests have landed
        ServerNetworkManager::Instance()->Logout();
        // Loading the main scene begins a new sign-in, and the wait ends when the battle runs. A
        // caller that goes on using `live` should fetch it from the manager again afterwards.
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        Advance(3);
    }
    // A missing key gives a null json, whose size is 0, so a test can ask for the size without
    // first checking that the journal exists.
    static json Journal(const char* key) {
        return engine::Prefs::HasKey(key) ? json::parse(engine::Prefs::GetString(key)) : json();
    }

    // Names of cloud script functions whose calls get no proper answer. Tests fill and clear it
    // between holds to break and mend the connection for those functions alone.
    std::set<std::string> lost;
};

// Money trace: 20000 gems, less 500 for the wing, gives 19500. Each reset step then costs 50 with
// no lock and 800 with four. The test reads the number of steps from the batches sent, because a
// hold's length does not fix it exactly.
TEST_F(WingScreensTest, ABoughtWingIsWornAndItsHeldResetGoesInBatchesWhoseRollsTheDeviceTakes) {
    Money("GE", 20000);
    UIPopupWing* popup = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(SyncsFrom("ShowWingPopup"), 1u) << "the screen opens after a forced sync";
    EXPECT_EQ(popup->selectedWingId, "wing_01");
    EXPECT_TRUE(popup->isLock) << "no wing owned: the first wing, locked";

    // the gems go only on the player's yes: a no spends nothing
    TapIn(*popup, "Lock Panel/Purchase Button");
    Advance(0.5);
    ASSERT_EQ(Alerts().size(), 1u) << "the buy asks first";
    EXPECT_EQ(Alerts().back()->contentText->text, Format(UiText("message_confirm_purchase"), gear::EntityText("wing_name_01")));
    Alerts().back()->OnCancelButton();
    Advance(1);
    EXPECT_TRUE(popup->isLock);
    // The balance and the list of sent requests are both checked: the first shows that nothing was
    // paid, the second that nothing was even asked of the server.
    EXPECT_EQ(Currency("GE"), 20000);
    EXPECT_TRUE(backend->Sent("/Client/PurchaseItem").empty());
    TapIn(*popup, "Lock Panel/Purchase Button");
    Advance(0.5);
    ASSERT_EQ(Alerts().size(), 1u);
    Alerts().back()->OnAcceptButton();
    // The lock goes when the purchase has been answered, some frames after the yes, so the test
    // waits for it before reading the balance.
    ASSERT_TRUE(RunUntil([&] { return !popup->isLock; }, 3));
    Advance(0.5); // the question's close
    EXPECT_EQ(Currency("GE"), 19500);
    ASSERT_EQ(live->PurchasedWingList().size(), 1u);
    TapIn(*popup, "Owned Panel/Equip Button");
    // The index counts from 0, so the first wing is 0. The wing's own equipment flag is checked
    // beside it, since the two have to agree.
    EXPECT_EQ(live->inventory->WingIndex, 0);
    EXPECT_TRUE(live->PurchasedWingList()[0]->IsEquipment);

    Hold(*popup, "Owned Panel/Stat Reset Button", popup->StatReset(), 3);
    const auto batches = Batches("resetWingStat_Simplify");
    ASSERT_FALSE(batches.empty());
    // This has to come before the second hold below, whose batch would be added to the same list.
    ExpectCadence(batches);
    // The sum starts from a `size_t` zero because accumulate adds in the type of its start value;
    // a plain 0 would add in int.
    const size_t steps = std::accumulate(batches.begin(), batches.end(), size_t{0});
    // Example: batches of 1, 1, 4 and 3 make 9 steps, so 19500 - 450 = 19050 gems.
    EXPECT_EQ(Currency("GE"), 19500 - 50 * static_cast<int64_t>(steps)) << "every step paid once, at the unlocked price";
    EXPECT_EQ(live->inventory->Gem(), Currency("GE"));
    const json owned = json::parse(StoredCustom("wing_01")["OwnedStatInfo"].get<std::string>());
    // The device first shows a roll of its own and then takes the server's. Comparing with the
    // stored rank shows that the answer was applied and not merely received.
    EXPECT_EQ(live->PurchasedWingList()[0]->WingOwnedStatBonusInfo.Stat1Rank, owned["Stat1Rank"]) << "the server's roll";
    // An emptied journal has to lose its key altogether. An empty list left under the key would
    // fail here.
    EXPECT_FALSE(engine::Prefs::HasKey(PendingOperationJournal::kResetWingState)) << "confirmed batches leave the journal";

    // four locks at most; the price follows them and the locked stats keep their ranks on the server
    auto rows = popup->wingStatInfoList;
    // The five rows are tapped from the top, so the first four take their locks and the last one
    // meets the limit.
    for (int i = 0; i < 5; ++i) TapIn(*rows[static_cast<size_t>(i)], "Stat Lock Button");
    EXPECT_EQ(std::count(popup->statLockList.begin(), popup->statLockList.end(), true), 4);
    EXPECT_FALSE(rows[4]->lockPanel->activeSelf()) << "the fifth lock is refused";
    // 800 is sixteen times the 50 paid without a lock.
    EXPECT_EQ(popup->resetPriceText->text, "800");
    // The stored stats and the balance are taken just before the locked step, so what the first
    // hold rolled and cost does not enter the comparison.
    const json before = StoredCustom("wing_01");
    const int64_t gems = Currency("GE");
    // the server's rolls of the first hold may have left the unlocked stat high: its warning is taken
    Hold(*popup, "Owned Panel/Stat Reset Button", popup->StatReset(), 0.05, true);
    // A difference of exactly 800 also shows that the short press made one step and no more.
    EXPECT_EQ(Currency("GE"), gems - 800);
    const json after = StoredCustom("wing_01");
    // Two of the locked stats are compared, one from each of the two stored records. The unlocked
    // stat is left out, as its new rank is up to the server's roll.
    EXPECT_EQ(json::parse(after["OwnedStatInfo"].get<std::string>())["Stat1Rank"],
              json::parse(before["OwnedStatInfo"].get<std::string>())["Stat1Rank"]);
    EXPECT_EQ(json::parse(after["EquipmentStatInfo"].get<std::string>())["Stat2Rank"],
              json::parse(before["EquipmentStatInfo"].get<std::string>())["Stat2Rank"]);

    // The count is taken before closing, because syncs under this name may already have been sent.
    // The check below is for one more, not for a fixed total.
    const size_t syncs = SyncsFrom("UIPopupWing");
    PressBack();
    Advance(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "the back key closes the screen";
    EXPECT_EQ(SyncsFrom("UIPopupWing"), syncs + 1) << "a changed screen syncs when it closes";
}

TEST_F(WingScreensTest, AHeldBodyUpgradeIsRolledByTheServerAndAPackageWingOpensTheShop) {
    // The wings are put on the server first and reach the device with the reload; the popup is
    // opened after that, so it starts out unlocked.
    for (const char* id : {"wing_01", "wing_02", "wing_03"}) OwnOnServer(id, "Wing");
    ReloadInventory();
    // 100000 feathers cover the unlock at 400 and up to 249 steps at 400 each, so the hold is not
    // cut short by lack of money.
    Money("FE", 100000);
    UIPopupWing* popup = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isLock);

    TapIn(*popup, "Wing Body Button");
    ASSERT_TRUE(popup->IsBodyViewShown());
    TapIn(*popup, "Lock Body Content/Unlock Body Button");
    // There may be no body info at all until the unlock is answered, hence the null check before
    // `IsOpen`.
    ASSERT_TRUE(RunUntil([&] { return live->WingBodyInfo() && live->WingBodyInfo()->IsOpen; }, 3));
    Advance(0.5);
    ASSERT_TRUE(popup->unlockBodyContent->activeSelf());

    Hold(*popup, "Unlock Body Content/Upgrade Button", popup->BodyUpgrade(), 4);
    const auto batches = Batches("upgradeWingBody_Simplify");
    // Three batches are the least that take the hold past its two single steps, to the batch that
    // may carry up to four.
    ASSERT_GE(batches.size(), 3u);
    ExpectCadence(batches);
    const int64_t attempts = std::accumulate(batches.begin(), batches.end(), int64_t{0});
    // The server keeps the level as text, and a missing one reads as 0. The level is not compared
    // with the number of attempts, since the server's roll decides what each attempt brings; the
    // test asks just for one level or more.
    const int64_t level = std::stoll(StoredCustom("wing_body").value("Level", "0"));
    EXPECT_EQ(live->WingBodyInfo()->Level, level) << "the device takes the server's level";
    EXPECT_GE(level, 1);
    // The first 400 is the unlock, the rest the attempts. Batches of 1, 1 and 4 would leave 100000
    // - 400 - 2400 = 97200.
    EXPECT_EQ(Currency("FE"), 100000 - 400 - 400 * attempts);
    EXPECT_EQ(live->inventory->Feather, Currency("FE"));
    EXPECT_FALSE(engine::Prefs::HasKey(PendingOperationJournal::kUpgradeWingBody));

    // a wing sold in a package is bought in the shop
    TapIn(*popup, "Wings Button");
    // The player was given wing_03 above, yet this call brings up its lock panel, which holds the
    // purchase button tapped next.
    popup->RefreshSelectedWing("wing_03", true);
    Advance(0.6);
    TapIn(*popup, "Lock Panel/Purchase Button");
    Advance(1);
    ASSERT_TRUE(OutgameShop::uiPopupShop && OutgameShop::uiPopupShop->gameObject().activeSelf());
    EXPECT_TRUE(backend->Sent("/Client/PurchaseItem").empty()) << "no currency purchase of a package wing";
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "the wing screen gives way to the shop";
    UIViewMain* view = UIViewMain::Instance();
    EXPECT_FALSE(view->horizontalMenuList->activeSelf());
    TapIn(*OutgameShop::uiPopupShop, "Close Button");
    Advance(1);
    EXPECT_FALSE(OutgameShop::uiPopupShop->gameObject().activeSelf());
    // Closing the shop does not bring the wing screen back. The costume screen behaves otherwise,
    // as the next test shows, so the two ways must be kept apart.
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(view->horizontalMenuList->activeSelf()) << "the right-top menu over the main screen alone";
}

TEST_F(WingScreensTest, TheCostumeScreensPackageButtonOpensTheShopOnItsCostumesAndClosingItBringsTheCostumesBack) {
    // the second coat sold in a package
    const std::shared_ptr<CostumeData> coat = BalanceInfoManager::Instance()->GetCostumeData(COSTUMETYPE::Body, "costume_body_02");
    ASSERT_NE(coat, nullptr);
    // The costume table is shared through a singleton and is changed in place here. The destructor
    // puts the old cost type back even when an ASSERT leaves the test early, so later tests read
    // the table as it was.
    struct Restore {
        std::shared_ptr<CostumeData> coat;
        int32_t cost;
        ~Restore() { coat->CostType = cost; }
    } restore{coat, coat->CostType};
    coat->CostType = static_cast<int32_t>(GameItemType::BUNDLE);
    UIPopupCostume* costume = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(costume, nullptr);
    // A grid cell may hold no costume, so its data is checked for null before the id is compared.
    for (auto* cell : costume->_costumeView->GetComponentsInChildren<ListItemCostumeNew>())
        if (cell->CurrentCostumeData() && cell->CurrentCostumeData()->ItemId == "costume_body_02") testsupport::Tap(cell->gameObject());
    ASSERT_EQ(costume->SelectedCostumeData()->ItemId, "costume_body_02");
    ASSERT_TRUE(costume->_purchasePackageButton->gameObject().activeInHierarchy());
    testsupport::Tap(costume->_purchasePackageButton->gameObject());
    ASSERT_TRUE(RunUntil([] { return OutgameShop::uiPopupShop && OutgameShop::uiPopupShop->gameObject().activeSelf(); }, 3));
    Advance(0.6);
    EXPECT_EQ(OutgameShop::uiPopupShop->currentTabId, UIPopupShop::COSTUME);
    EXPECT_FALSE(costume->gameObject().activeSelf()) << "the shop stands alone";
    TapIn(*OutgameShop::uiPopupShop, "Close Button");
    // The wait also covers the opening itself, because the screen is closed again a few lines
    // down.
    ASSERT_TRUE(RunUntil([&] { return costume->gameObject().activeSelf() && !costume->IsOpening(); }, 3)) << "the costumes are back";
    EXPECT_FALSE(OutgameShop::uiPopupShop->gameObject().activeSelf());
    EXPECT_FALSE(UIViewMain::Instance()->horizontalMenuList->activeSelf()) << "the right-top menu stays hidden under the costumes";
    // a shop opened from the main screen gives nothing back
    costume->Close();
    Advance(0.6);
    // The costume screen has been closed by now. If the shop still remembered it from the first
    // visit, this second close would wrongly open it again.
    OutgameShop::ShowShopPopup(UIPopupShop::PACKAGE, false);
    Advance(0.6);
    TapIn(*OutgameShop::uiPopupShop, "Close Button");
    Advance(0.6);
    EXPECT_FALSE(costume->gameObject().activeSelf());
}

// The course: two short holds are lost and leave two steps in the journal, a restart sends both in
// one batch, and a second restart finds nothing to send. The server's balance falls just once,
// from 5000 to 4900.
TEST_F(WingScreensTest, StepsWithoutAnAnswerStayInTheJournalGoWithTheNextHoldAndAKilledGameReplaysThemOnce) {
    OwnOnServer("wing_01", "Wing");
    ReloadInventory();
    Money("GE", 5000);
    UIPopupWing* popup = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(popup, nullptr);

    // Just this one function is lost. Everything else, the syncs included, still gets its normal
    // answer.
    lost = {"resetWingStat_Simplify"};
    Hold(*popup, "Owned Panel/Stat Reset Button", popup->StatReset(), 0.05);
    EXPECT_EQ(Journal(PendingOperationJournal::kResetWingState).size(), 1u) << "a failed send keeps its step";
    EXPECT_EQ(Currency("GE"), 5000) << "nothing reached the server";
    // The failed send raises an alert, which has to be out of the way before the button can be
    // held again.
    ConfirmAlerts();
    Hold(*popup, "Owned Panel/Stat Reset Button", popup->StatReset(), 0.05);
    const auto batches = Batches("resetWingStat_Simplify");
    ASSERT_EQ(batches.size(), 2u);
    // One step left from the first hold and one from the second make 2. A leftover that was
    // dropped would give 1 here.
    EXPECT_EQ(batches[1], 2u) << "the next hold sends the step left over with its own";
    const json journal = Journal(PendingOperationJournal::kResetWingState);
    ASSERT_EQ(journal.size(), 2u);
    ConfirmAlerts();

    // the game is killed; the next sign-in takes the local cache and replays the journal once
    lost.clear();
    // Set before the restart because the sign-in reads it. TearDown clears it again.
    ServerNetworkManager::localCacheUsed = true;
    RestartGame();
    // The restart signs in anew, so the model is fetched again before it is used.
    live = ServerNetworkManager::Instance();
    // The count is asserted first, so that reading the third entry below stays within the list.
    ASSERT_EQ(Batches("resetWingStat_Simplify").size(), 3u);
    EXPECT_EQ(Batches("resetWingStat_Simplify")[2], 2u);
    EXPECT_EQ(Currency("GE"), 5000 - 2 * 50) << "both steps paid once";
    EXPECT_FALSE(engine::Prefs::HasKey(PendingOperationJournal::kResetWingState));

    // The replay removed the journal, so this sign-in has nothing left to send. Had the key
    // survived, the same two steps would be paid a second time.
    RestartGame();
    EXPECT_EQ(Batches("resetWingStat_Simplify").size(), 3u) << "nothing is sent twice";
    EXPECT_EQ(Currency("GE"), 5000 - 2 * 50);
}

TEST_F(WingScreensTest, AFailedBodyBatchAtTheReleaseEndsTheHoldWithoutAnotherPaidStep) {
    for (const char* id : {"wing_01", "wing_02", "wing_03"}) OwnOnServer(id, "Wing");
    ReloadInventory();
    Money("FE", 100000);
    UIPopupWing* popup = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(popup, nullptr);
    TapIn(*popup, "Wing Body Button");
    TapIn(*popup, "Lock Body Content/Unlock Body Button");
    ASSERT_TRUE(RunUntil([&] { return live->WingBodyInfo() && live->WingBodyInfo()->IsOpen; }, 3));
    Advance(0.5);
    // The body is unlocked before the connection is broken, so the unlock is stored on the server
    // and just the upgrade goes unanswered.
    lost = {"upgradeWingBody_Simplify"};
    // Read after the unlock was paid, so the difference below is the cost of the step alone.
    const int32_t feathers = live->inventory->Feather;
    Hold(*popup, "Unlock Body Content/Upgrade Button", popup->BodyUpgrade(), 0.05);
    EXPECT_EQ(Batches("upgradeWingBody_Simplify").size(), 1u) << "one step, one batch, then the hold ends";
    const json journal = Journal(PendingOperationJournal::kUpgradeWingBody);
    ASSERT_EQ(journal.size(), 1u);
    // The device keeps the payment even though the send failed: the step is still in the journal
    // and will be sent again. Paying a second step here would take 400 feathers that no journal
    // entry accounts for.
    EXPECT_EQ(live->inventory->Feather, feathers - 400) << "only the step the journal holds was paid on the device";
    // The history held in memory and the journal in Prefs must agree, one step in each.
    EXPECT_EQ(popup->BodyUpgrade().History().size(), 1u);
}

TEST_F(WingScreensTest, ABoughtCostumeIsWornAndItsHeldRerollTakesTheServersBuffs) {
    Money("GE", 20000);
    UIPopupCostume* popup = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->SelectedCostumeData(), nullptr);
    EXPECT_EQ(popup->SelectedCostumeData()->ItemId, "costume_body_02") << "the grid shows the last table row first";
    // the first coat, sold for gems: picked in the grid
    ListItemCostumeNew* cell = nullptr;
    // The cell is picked by the id of the costume it shows now, not by its place in the grid,
    // which lists the last table row first.
    for (auto* c : popup->_costumeView->GetComponentsInChildren<ListItemCostumeNew>())
        if (c->CurrentCostumeData() && c->CurrentCostumeData()->ItemId == "costume_body_01") cell = c;
    ASSERT_NE(cell, nullptr);
    testsupport::Tap(cell->gameObject());
    ASSERT_EQ(popup->SelectedCostumeData()->ItemId, "costume_body_01");
    const std::string id = "costume_body_01";
    // The price comes from the table, so the sums below hold if the costume's cost is changed
    // there.
    const int32_t price = popup->SelectedCostumeData()->CostValue;
    TapIn(*popup, "Purchase With Gem Button");
    ConfirmAlerts();
    // The instance exists only once the purchase has been answered and the costume is owned; until
    // then the pointer is null.
    ASSERT_TRUE(RunUntil([&] { return popup->SelectedCostumeInstanceModel() != nullptr; }, 3));
    Advance(0.5);
    EXPECT_EQ(Currency("GE"), 20000 - price);
    TapIn(*popup, "Equip Button");
    EXPECT_EQ(live->inventory->EquipCostumeBodyIdx, id);
    EXPECT_TRUE(popup->_unequipButton->gameObject().activeSelf());

    Hold(*popup, "Add Buff Button", popup->Reroll(), 3);
    const auto batches = Batches("refreshCostumeAddBuff_Simplify");
    ASSERT_FALSE(batches.empty());
    ExpectCadence(batches);
    const int64_t rolls = std::accumulate(batches.begin(), batches.end(), int64_t{0});
    // Each roll costs 200 gems. With batches of 1, 1 and 4, that is 6 rolls, 1200 gems go on top
    // of the costume's price.
    EXPECT_EQ(Currency("GE"), 20000 - price - 200 * rolls);
    const json custom = StoredCustom(id);
    const CostumeInstanceModel* owned = popup->SelectedCostumeInstanceModel();
    ASSERT_NE(owned, nullptr);
    // The server stores the buff's type and rating as text, so the device's values are turned into
    // text for the comparison. Both are checked: a new type with an old rating would be half an
    // answer.
    EXPECT_EQ(EnumName(owned->AddBuff.AddBuffType), custom.value("AddBuffType", "")) << "the server's roll";
    EXPECT_EQ(std::to_string(owned->AddBuff.AddBuffValueRating), custom.value("AddBuffRating", ""));
    EXPECT_FALSE(engine::Prefs::HasKey(PendingOperationJournal::kCostumeAddBuff));

    PressBack();
    Advance(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// Both owners write to one Prefs key, so each write has to keep the entries of the other, and each
// confirmation may remove just its own. The test lets both fail, then confirms the row's rolls and
// looks at what is left.
TEST_F(WingScreensTest, TheCostumeScreenAndACostumeRowKeepEachOthersRollsInTheirSharedJournal) {
    OwnOnServer("costume_body_02", "Costume_Body");
    OwnOnServer("costume_weapon_02", "Costume_Weapon");
    ReloadInventory();
    Money("GE", 20000);
    UIPopupCostume* popup = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(popup, nullptr);
    // No cell is picked here: the grid starts on costume_body_02, the coat given to the player
    // above.
    ASSERT_NE(popup->SelectedCostumeInstanceModel(), nullptr);
    const std::string bodyInstance = popup->SelectedCostumeInstanceModel()->ItemInstance.ItemInstanceId;

    // a row of the weapon costume, beside the screen
    ListItemCostume& row = BuildListItemCostume(*engine::SceneObject::Find(UIManager::kPopupCanvas));
    // Moved down, clear of the screen's own button. Hold presses at the centre of a widget, so
    // overlapping widgets could take each other's press.
    row.gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition = {0, -380};
    // The row is given the weapon costume's table entry and the open screen. Its rolls therefore
    // belong to another item instance than the screen's.
    row.UpdateEntity(BalanceInfoManager::Instance()->GetCostumeData(COSTUMETYPE::Weapon, "costume_weapon_02"), nullptr, popup);
    Advance(0.2);

    lost = {"refreshCostumeAddBuff_Simplify"};
    Hold(row, "Add Buff Refresh Button", row.Reroll(), 0.05);
    ASSERT_EQ(Journal(PendingOperationJournal::kCostumeAddBuff).size(), 1u);
    Hold(*popup, "Add Buff Button", popup->Reroll(), 0.05);
    const json both = Journal(PendingOperationJournal::kCostumeAddBuff);
    ASSERT_EQ(both.size(), 2u) << "the screen's write keeps the row's roll";
    // The entries are told apart by their instance ids. Which of them comes first is left open, so
    // the next check accepts the body's id in either place.
    EXPECT_NE(both[0]["itemInstanceId"], both[1]["itemInstanceId"]);
    EXPECT_TRUE(both[0]["itemInstanceId"] == bodyInstance || both[1]["itemInstanceId"] == bodyInstance);
    ConfirmAlerts(); // the screen's failure alert closes it

    // the row's batch is confirmed: its rolls leave the journal, the screen's stays
    lost.clear();
    Hold(row, "Add Buff Refresh Button", row.Reroll(), 0.05);
    const auto batches = Batches("refreshCostumeAddBuff_Simplify");
    // The batches so far: the row's lost one, the screen's lost one, and now the row's second.
    ASSERT_EQ(batches.size(), 3u);
    // The journal held two entries before this hold, yet the batch carries the row's old roll and
    // its new one, not the screen's. Sending the whole journal would give 3.
    EXPECT_EQ(batches[2], 2u) << "the row's roll left over goes with its next one";
    const json left = Journal(PendingOperationJournal::kCostumeAddBuff);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["itemInstanceId"], bodyInstance);
    // The row's history in memory is emptied along with its entries in the journal; otherwise its
    // next hold would send them again.
    EXPECT_TRUE(row.Reroll().History().empty());
}

TEST_F(WingScreensTest, TheNecklaceIsGrantedAtFirstLookAndLevelsByTheServersRoll) {
    Money("GE", 10000);
    SkyStones(1000);
    UIPopupAccessories* popup = OpenFromMore("Accessory Button", OutgameWingScreens::uiPopupAccessory);
    ASSERT_NE(popup, nullptr);
    // The necklace is granted by the server after the screen has opened, so the test waits until
    // it is selected and stands at level 1.
    ASSERT_TRUE(RunUntil([&] { return popup->_selectedAccessory && popup->_selectedAccessory->Level == 1; }, 3));
    const auto grants = backend->Sent("grantAccessory");
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0]["FunctionParameter"]["openAccessoryId"], "Accessory_Necklace_01");
    EXPECT_EQ(grants[0]["FunctionParameter"]["prevAccessoryId"], "");
    EXPECT_EQ(grants[0]["FunctionParameter"]["isFirstItem"], true);
    EXPECT_TRUE(popup->_upgrade1LvButton->interactable());
    // each price says its currency: sky stones over gems, five levels five times the price
    const AccessoryConfigModel& config = *BalanceInfoManager::Instance()->AccessoryConfig.At(0);
    // Both buttons go through the same checks with 1 and 5 as the factor. The prices come from the
    // table's first accessory row, the labels from the game's texts.
    for (const auto& [button, times] : {std::pair{popup->_upgrade1LvButton.get(), 1}, std::pair{popup->_upgrade5LvButton.get(), 5}}) {
        engine::SceneObject& o = button->gameObject();
        // A label that is missing reads as "(none)", so the comparison fails with a clear message
        // instead of following a null pointer.
        const auto text = [&o](const char* name) -> std::string {
            engine::SceneObject* label = o.FindChild(name);
            return label ? label->GetComponent<engine::ui::Text>()->text.get() : "(none)";
        };
        EXPECT_EQ(text("Sky Stone Label"), UiText("Currency_15")) << times;
        EXPECT_EQ(text("Sky Stone Price"), std::to_string(config.CostItem1Count * times)) << times;
        EXPECT_EQ(text("Gem Label"), UiText("Currency_02")) << times;
        EXPECT_EQ(text("Gem Price"), std::to_string(config.CostItem2Count * times)) << times;
    }
    // the odds as the table gives them, not as a float holds them
    const std::string& odds = popup->_probabilityInfo->text;
    // The four chances add up to 100%. From level 1 a single upgrade therefore ends at level 2, 3,
    // 4 or 6.
    for (const char* shown : {"Lv +1 : 70%", "Lv +2 : 20%", "Lv +3 : 8%", "Lv +5 : 2%"})
        EXPECT_NE(odds.find(shown), std::string::npos) << shown << " in " << odds;

    engine::ui::RectTransform& image = *popup->_selectedAccessoryImage->rectTransform();
    // A copy of the resting position, taken before the upgrade starts. `image` is a reference and
    // moves with the shaking.
    const engine::Vector2 stood = image.anchoredPosition;
    TapIn(*popup, "Upgrade 1 Lv Button");
    // the accessory shakes with its glow while the points count up, then settles with the burst
    ASSERT_TRUE(RunUntil([&] { return popup->_upgradeEffect_01->isPlaying(); }, 3));
    Advance(0.5);
    const engine::Vector2 shaken = image.anchoredPosition;
    // One axis is enough, since the offset on the other may happen to be zero at the frame looked
    // at.
    EXPECT_TRUE(shaken.x != stood.x || shaken.y != stood.y) << "shaking";
    // The shake may not carry the image further than `strenght` from where it stood, on either
    // axis.
    EXPECT_LE(std::abs(shaken.x - stood.x), popup->strenght);
    EXPECT_LE(std::abs(shaken.y - stood.y), popup->strenght);
    // The burst belongs to the end of the upgrade, so it must not have played while the image is
    // still shaking.
    EXPECT_EQ(popup->_upgradeEffect_02->playCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return !popup->_isUpgrading; }, 20));
    // Compared exactly: the image has to be put back where it stood. A small rest left over would
    // add up and shift it a little with each upgrade.
    EXPECT_EQ(image.anchoredPosition.x, stood.x);
    EXPECT_EQ(image.anchoredPosition.y, stood.y);
    EXPECT_FALSE(popup->_upgradeEffect_01->isEmitting());
    EXPECT_EQ(popup->_upgradeEffect_02->playCount(), 1);
    const int32_t level = popup->_selectedAccessory->Level;
    // The server picks the gain, so the exact level is not known here. The texts and points below
    // are checked against whatever level came out.
    EXPECT_GT(level, 1);
    EXPECT_EQ(popup->_accessoryLv->text, "Lv. " + std::to_string(level));
    int shown = 0;
    // Counts the points that are lit, whichever they are, and compares the number with
    // ShownPoints, whose own rule has a separate test below.
    for (const auto& point : popup->_upgradePoint) shown += point->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, UIPopupAccessories::ShownPoints(level));
    // One level costs 10 sky stones of the 1000.
    EXPECT_EQ(live->inventory->SkyStone, 990) << "the server's remaining sky stones";

    // the bracelet opens at necklace level 10: below it, a preview at level 0
    if (level < 10) {
        // With the odds above, one upgrade from level 1 reaches 6 at the most, so the bracelet is
        // still closed at this point.
        TapIn(*popup, "Bracelet_01");
        ASSERT_NE(popup->_selectedAccessory, nullptr);
        EXPECT_EQ(popup->_selectedAccessory->Level, 0);
        EXPECT_FALSE(popup->_upgrade1LvButton->interactable());
        // Looking at the preview must not ask for a grant: the single request is still the
        // necklace's.
        EXPECT_EQ(backend->Sent("grantAccessory").size(), 1u);
    }
    PressBack();
    Advance(0.5);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// The strip of 30 points: one point a level, starting again after every thirtieth.
TEST(AccessoryPoints, TheStripStartsAgainAfterEveryThirtiethLevel) {
    // The cases lie on both sides of each turn. At 30 and 60 the strip is full, not empty, which a
    // plain remainder by 30 would get wrong; (level - 1) % 30 + 1 fits the positive levels listed,
    // and level 0 lights nothing.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 1}, {29, 29}, {30, 30}, {31, 1}, {60, 30}, {61, 1}};
    for (const auto& [level, points] : cases) EXPECT_EQ(UIPopupAccessories::ShownPoints(level), points) << level;
}

} // namespace

namespace {

using namespace game;

// The rows' own texts: a stat's roll table over the wing ranks, its line's colour by rank, and an
// accessory option's value as the status rows write it.
TEST_F(WingScreensTest, TheRowsWriteTheRollTableTheRankColourAndTheOptionValues) {
    // The popup is used without being opened: its rows are already built once the world is set up.
    UIPopupWing* wing = OutgameWingScreens::uiPopupWing.get();
    ASSERT_TRUE(wing && wing->wingStatInfoList.size() == 5u);
    ListItemWingStat& attack = *wing->wingStatInfoList[0];
    // the sample ranks weigh E 700, D 250, C 40, A 10 of 1000
    const std::string table = attack.GetDetailInfoText();
    // Each chance is the rank's weight over the total of 1000, so E's 700 gives 70% and A's 10
    // gives 1%. The line break is part of the text searched for, so the chance must end its line.
    for (const char* line : {"E: 1 to 4 (70%)\n", "D: 4 to 10 (25%)\n", "C: 6 to 20 (4%)\n", "A: 10 to 40 (1%)\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line << " in " << table;
    // SS is expected to have the same colour as E, index 5. It stands last on purpose: the text
    // check after the loop reads what this case leaves in the row.
    const std::pair<const char*, size_t> colours[] = {{"S", 0}, {"A", 1}, {"D", 4}, {"E", 5}, {"SS", 5}};
    for (const auto& [rank, colour] : colours) {
        attack.UpdateEntity(rank, 3, false);
        EXPECT_EQ(attack.statText->color, attack.rankColorList[colour]) << rank;
    }
    EXPECT_EQ(attack.statText->text, "[SS] Attack +3%");

    struct Case {
        AccessoryOption option;
        float value;
        const char* text;
    };
    // The options are written in different ways: a percentage added, a factor with its decimals,
    // or a factor in percent. 1.125 is exact in binary, so it is a true tie between 1.12 and 1.13,
    // and the even digit wins.
    const Case cases[] = {
        {AccessoryOption::DOUBLEATTACKRATE, 0.155f, "Double attack +15%"}, // the floor of 15.6
        {AccessoryOption::ATTACK, 1.125f, "Attack x1.12"},                // 112.5 to even
        {AccessoryOption::MONSTER_SPEED, 0.2f, "Monster speed x20%"},
        {AccessoryOption::BASE_GOLD, 2.5f, "Gold x2.5"},
    };
    for (const Case& c : cases) {
        // Built at level 0 with one option, so the value written is the start value and nothing
        // gained by levels.
        AccessoryModel accessory("Accessory_Test_01", 0);
        accessory.Options = {AccessoryOptionModel{}};
        accessory.Options[0].OptionType = c.option;
        accessory.Options[0].StartValue = c.value;
        EXPECT_EQ(ListItemAccessoryStatus::StatusText(accessory, c.option), c.text);
    }
}

TEST_F(WingScreensTest, TheCostumeScreensRatingButtonShowsTheExtraBuffOdds) {
    UIPopupCostume* popup = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(popup, nullptr);
    TapIn(*popup, "Add Buff Rating Button");
    Advance(0.6);
    UIPopupGachaInfo* odds = OutgameSummon::uiPopupGachaInfo.get();
    ASSERT_TRUE(odds && odds->gameObject().activeSelf()) << "the rating odds open over the costume screen";
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // One press of the back key may close just the topmost screen. The odds go and the costume
    // screen below has to stay.
    PressBack();
    Advance(0.5);
    EXPECT_FALSE(odds->gameObject().activeSelf()) << "the back key closes the odds first";
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

// The desktop edition has no odds pages: the ODDS buttons that would open one are not offered there (the
// rows show their own chances, the costume's rating button the table's odds).
TEST_F(WingScreensTest, AnEditionWithoutTheOddsPagesOffersNoOddsButtonThatWouldOpenNothing) {
    // The whole test rests on this edition having no such link. If one were set, the buttons would
    // rightly be shown, so the test stops here.
    ASSERT_FALSE(UrlList::HasLink(UrlList::ProbabilityType::CostumeEffectProbability));
    // Tells whether a button can be seen. A path that is not found is a failure of its own,
    // because a renamed button would otherwise pass as a hidden one. A button under a hidden
    // parent counts as hidden.
    auto shown = [](engine::Component& screen, const std::string& path) {
        engine::SceneObject* button = screen.gameObject().FindChild(path);
        EXPECT_NE(button, nullptr) << path;
        return button && button->activeInHierarchy();
    };
    UIPopupWing* wing = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(wing, nullptr);
    EXPECT_FALSE(shown(*wing, "Chance Info Link Button"));
    // The next screen is opened from the main screen's menu, so this one has to be closed first.
    PressBack();
    Advance(0.6);
    UIPopupCostume* costume = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(costume, nullptr);
    EXPECT_FALSE(shown(*costume, "Chance Info Link Button"));
    // The opposite case on the same screen: this button shows the odds from the table inside the
    // game and needs no link, so it stays.
    EXPECT_TRUE(shown(*costume, "Add Buff Rating Button"));
    PressBack();
    Advance(0.6);

    // The popup is taken by reference to its static Ref, as in OpenFromMore, since it may be set
    // only after the tap.
    auto openFromMainScreen = [&](const char* button, auto& popup) {
        TapMainScreen(button);
        EXPECT_TRUE(RunUntil([&] { return popup && popup->gameObject().activeSelf(); }, 3)) << button;
        Advance(0.6);
    };
    openFromMainScreen("Equipment Button", OutgameGearScreens::uiPopupEquipment);
    ASSERT_TRUE(OutgameGearScreens::uiPopupEquipment);
    UIPopupEquipment& equipment = *OutgameGearScreens::uiPopupEquipment;
    // The tabs are visited out of order, ending on 0, so each call really changes the tab if the
    // screen opened on the first one.
    for (int tab : {1, 2, 0}) {
        equipment.OnTabButtonClicked(tab);
        Advance(0.2);
        EXPECT_FALSE(shown(equipment, "Chance Info Link Button")) << "tab " << tab;
    }
    // Presses the back key until the screen is closed, three times at the most, so a key press
    // spent on something else does not leave it in the way of the next tap.
    for (int i = 0; i < 3 && equipment.gameObject().activeSelf(); ++i) {
        PressBack();
        Advance(0.6);
    }

    openFromMainScreen("Upgrade Button", OutgameGrowthScreens::uiPopupUpgrade);
    ASSERT_TRUE(OutgameGrowthScreens::uiPopupUpgrade);
    UIPopupUpgrade& upgrade = *OutgameGrowthScreens::uiPopupUpgrade;
    TapIn(upgrade, "Tab Button 4");
    Advance(0.3);
    // The tab is confirmed first. On another tab the button might be hidden for a different
    // reason, and the next check would prove nothing.
    EXPECT_EQ(upgrade.currentTabId, UIPopupUpgrade::MERCENARY_SKILL);
    EXPECT_FALSE(upgrade.chanceInfoButton->activeInHierarchy()) << "the mercenary tab's odds page";
}

TEST_F(WingScreensTest, AnEventWingOrCostumesEventButtonClosesItsScreenAndOpensTheEventsScreen) {
    // the second wing is the dice event's to give, the first coat the bingo's
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const std::shared_ptr<CostumeData> coat = balance->GetCostumeData(COSTUMETYPE::Body, "costume_body_01");
    ASSERT_NE(coat, nullptr);
    // Takes the event off the coat again when the test ends, by whichever way it leaves. The coat
    // lives in the shared table, where later tests would find the change.
    struct Restore {
        std::shared_ptr<CostumeData> coat;
        ~Restore() { coat->CostomData.EventId = Event_ID::None; }
    } restore{coat};
    coat->CostomData.EventId = Event_ID::BingoEvent;
    ASSERT_NE(live->Catalog(), nullptr);
    // Taken by reference, so the change is made in the catalogue itself. The wing's event is set
    // there, in the data of the signed-in player's model, while the coat's is in the balance
    // table.
    for (auto& product : live->Catalog()->WingProductList)
        if (product.Id == "wing_02") product.CustomData.EventID = Event_ID::DefaultDiceEvent;

    UIPopupWing* wing = OpenFromMore("Wing Button", OutgameWingScreens::uiPopupWing);
    ASSERT_NE(wing, nullptr);
    // wing_02 is not owned in this test, so the screen shows its lock panel, where the event
    // button takes the player to the dice.
    wing->RefreshSelectedWing("wing_02", true);
    Advance(0.6);
    ASSERT_TRUE(wing->eventShopButton->gameObject().activeSelf()) << "the dice's shop is open";
    TapIn(*wing, "Lock Panel/Event Shop Button");
    ASSERT_TRUE(RunUntil([] { return OutgameEvents::uiPopupDiceEvent && OutgameEvents::uiPopupDiceEvent->gameObject().activeSelf(); }, 3));
    Advance(0.6);
    EXPECT_FALSE(wing->gameObject().activeSelf());
    // The dice screen is closed before the costume part, which starts from the main screen again.
    OutgameEvents::uiPopupDiceEvent->Close();
    Advance(0.6);

    UIPopupCostume* costume = OpenFromMore("Costume Button", OutgameWingScreens::uiPopupCostume);
    ASSERT_NE(costume, nullptr);
    for (auto* cell : costume->_costumeView->GetComponentsInChildren<ListItemCostumeNew>())
        if (cell->CurrentCostumeData() && cell->CurrentCostumeData()->ItemId == "costume_body_01") testsupport::Tap(cell->gameObject());
    ASSERT_EQ(costume->SelectedCostumeData()->ItemId, "costume_body_01");
    // Checked before the tap, because the button is offered just while the event runs.
    ASSERT_TRUE(costume->_eventPurchaseButton->gameObject().activeSelf()) << "the bingo runs";
    testsupport::Tap(costume->_eventPurchaseButton->gameObject());
    ASSERT_TRUE(RunUntil([] { return OutgameEvents::uiPopupBingoEvent && OutgameEvents::uiPopupBingoEvent->gameObject().activeSelf(); }, 3));
    Advance(0.6);
    EXPECT_FALSE(costume->gameObject().activeSelf());
    // Looks over the requests of the whole test, so it covers the wing's event button as well as
    // the coat's.
    EXPECT_TRUE(backend->Sent("/Client/PurchaseItem").empty()) << "an event's costume is not bought for gems";
}

} // namespace
