// The shop as a player uses it, against the real server: the main screen's shop button, the tabs and
// rows, the store's sheet, the backend's confirmation and the grant of each family, and what the main
// screen shows after; the time-package offer with its timer and free claim.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battle/NumberMainController.h"
#include "game/live/GameEventController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/backend/ShopRequests.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/outgame/OutgameShop.h"
#include "game/ui/orb/UIPopupOrb.h"
#include "game/ui/pet/UIPopupPet.h"
#include "game/ui/rune/UIPopupRune.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/Timer.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/shop/ListItemEventItem.h"
#include "game/ui/shop/ListItemWallet.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/shop/UIPopupShop.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/ui/shop/UIPopupTimePackage.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "services/LocalStoreService.h"
#include "support/InlineServerBackend.h"
#include "support/PopupWorld.h"
#include "support/ServerWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;

// Runs the shop's purchases end to end inside one process: a tap starts the store's sheet, the
// store's receipt goes to the backend, the backend grants, and the shop and the main screen
// redraw. The constructor wires the backend, the store and the managers together, and SetUp signs
// a player in before each test body. Tests then compare the amount in the server's store, the
// amount on the device and the text on the screen, which can differ until an answer arrives. The
// server's time moves only when a test changes serverNow.
class ShopTest : public testsupport::PopupWorld {
protected:
    ShopTest()
        : backend(services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; })),
          store(backend.IssueStoreReceipts()) {
        auto& managers = engine::SceneObject::Create("Managers");
        managers.AddComponent<LanguageManager>();
        client = &managers.AddComponent<ServerNetworkManager>();
        engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>();
        numbers = &engine::SceneObject::Create("Numbers").AddComponent<NumberMainController>();
        // The store has to know a product before the shop can show its price. The price is given
        // in cents: 499 appears on the rows as $4.99.
        for (const char* id : {"bundle_gem_01", "bundle_gem_02", "bundle_package_basic_01", "bundle_package_basic_02",
                               "bundle_package_daily", "bundle_package_daily_2", "bundle_package_weekly",
                               "bundle_package_time_limit_01"})
            store.SetProduct(id, 499);
        Frame();
    }
    // The sign-in is here and not in the constructor because ASSERT macros need a function that
    // returns void. A fatal failure here also keeps the test body from running.
    void SetUp() override {
        client->AuthKey = "shop-device";
        ASSERT_EQ(testsupport::ServerWorld::RunLogin(*client, [this] { Frame(); }), std::nullopt);
        // The numbers are tied to the signed-in player's user and inventory, so this has to follow
        // the login.
        numbers->Setting(client->user, client->inventory);
        numbers->Refresh();
        Advance(0.5);
    }
    // The credentials are held statically and would outlive the fixture, so they are dropped for
    // the next test's sign-in.
    ~ShopTest() override { BackendClient::ForgetAllCredentials(); }

    UIPopupShop& Shop() { return *OutgameShop::uiPopupShop; }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = engine::SceneObject::Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    void TapShopButton() {
        engine::SceneObject* button = engine::SceneObject::Find("Shop Button");
        ASSERT_NE(button, nullptr);
        Advance(0.2); // past the main screen's tap guard
        testsupport::Tap(*button);
        Advance(0.3);
    }
    void TapTab(const std::string& name) {
        testsupport::Tap(*Shop().gameObject().FindChild("Tab Buttons/" + name + " Tab Button"));
        Advance(0.3);
    }
    // Children already marked as destroyed are skipped, because a rebuilt list can still hold its
    // old rows. The result keeps the order of the children, so tests can use the index as the
    // place in the list. Fetch the rows again after a purchase, which rebuilds them.
    template <class Row> std::vector<Row*> Rows(const engine::Ref<engine::ui::RectTransform>& parent) {
        std::vector<Row*> out;
        for (const auto& child : parent->gameObject().children())
            if (Row* row = child->IsDestroyed() ? nullptr : child->template GetComponent<Row>()) out.push_back(row);
        return out;
    }
    /// Taps a row's button and lets the store's sheet, the backend and the grant run.
    void Buy(engine::ui::Button& button) {
        // The two seconds cover the whole chain of sheet, confirmation and grant, so callers can
        // check amounts straight away.
        testsupport::Tap(button.gameObject());
        Advance(2);
    }
    /// The newest alert's text, and it closed with its OK.
    std::string TakeAlert() {
        // With no alert open the result is an empty string, which tests use to show that nothing
        // was said. Pressing OK also runs the action behind a question, so taking "Buy ...?"
        // starts the purchase. The text is copied before the alert is closed.
        auto alerts = AlertsUnder(UIManager::kPopupCanvas);
        if (alerts.empty()) return "";
        auto* alert = alerts.back()->template GetComponent<UIPopupAlert>();
        const std::string text = alert->contentText->text;
        alert->OnAcceptButton();
        Advance(0.3);
        return text;
    }
    // Reads the balance in the server's store directly, so it shows what was really granted even
    // when the device has not heard of it or counts unsynced gems on top.
    std::int64_t BackendGems() {
        const std::string playerId = client->User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, "GE"); });
    }
    std::string MainScreenGems() { return UIViewMain::Instance()->gemAmountText->text; }

    // Declared ahead of backend and store because members are initialised in this order: the
    // backend's clock reads serverNow, and the store comes from the backend. The time is one hour
    // past midnight UTC, so adding an hour stays within the day and adding 24 reaches the next
    // one.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend& backend;
    services::LocalStoreService& store;
    ServerNetworkManager* client = nullptr;
    NumberMainController* numbers = nullptr;
};

TEST_F(ShopTest, AGemBundleBoughtInTheStoreBringsItsFirstPurchaseBonusOnceAndTheMainScreenShowsIt) {
    TapShopButton();
    ASSERT_TRUE(Shop().gameObject().activeInHierarchy());
    TapTab("GEM");
    auto rows = Rows<ListItemGem>(Shop().gemListParentTransform);
    // The list holds the two gem bundles among the eight products the store knows; the packages
    // belong to another tab.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->gemPackageId, "bundle_gem_01") << "the smallest first";
    EXPECT_EQ(rows[0]->priceText->text, "$4.99");
    EXPECT_TRUE(rows[0]->gemBonusTag->activeSelf());

    Buy(*rows[0]->purchaseButton);
    EXPECT_EQ(TakeAlert(), "Gem Pouch: thank you for your purchase!");
    EXPECT_EQ(BackendGems(), 200) << "100 and the first purchase's 100";
    EXPECT_EQ(client->TotalGem(), 200);
    EXPECT_EQ(MainScreenGems(), "200");
    // The purchase rebuilt the list, so the tag is checked on the new row and not on the one that
    // was tapped.
    rows = Rows<ListItemGem>(Shop().gemListParentTransform);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->gemBonusTag->activeSelf()) << "the bonus is taken";

    Buy(*rows[0]->purchaseButton);
    EXPECT_EQ(TakeAlert(), "Gem Pouch: thank you for your purchase!");
    // The second purchase adds the plain 100: 200 + 100 = 300. Exactly one bonus request over both
    // purchases shows that the device did not even ask again.
    EXPECT_EQ(BackendGems(), 300);
    EXPECT_EQ(backend.Sent("requestGemBonus").size(), 1u) << "the second purchase asks for no bonus";

    // The outcome applies to the sheet opened next. The loading cover must also go away after a
    // cancelled sheet, or the player would be stuck behind it.
    store.SetOutcome(services::StorePurchaseStatus::Cancelled);
    rows = Rows<ListItemGem>(Shop().gemListParentTransform); // rebuilt by the purchase
    Buy(*rows[1]->purchaseButton);
    EXPECT_EQ(BackendGems(), 300) << "a cancelled sheet buys nothing";
    EXPECT_FALSE(controller->IsShowLoading());
}

TEST_F(ShopTest, TheSameStoreReceiptHandedInTwiceIsGrantedOnce) {
    OutgameShop::ShowShopPopup(UIPopupShop::GEM, false);
    Advance(0.3);
    Buy(*Rows<ListItemGem>(Shop().gemListParentTransform)[1]->purchaseButton);
    TakeAlert();
    ASSERT_EQ(BackendGems(), 1100);
    // the store hands the same order in again, as a store does after a lost answer
    bool granted = false;
    std::string refusal;
    // Goes straight to the confirmation with the receipt of the purchase above, without a new
    // sheet. The backend has to recognise the used receipt: it answers through the failure
    // callback, and the balance stays at 1100.
    ShopRequests::ConfirmStorePurchase(*client, "bundle_gem_02", store.lastReceipt(), [&] { granted = true; },
                                 [&](const std::string& reason) { refusal = reason; });
    Advance(0.5);
    EXPECT_FALSE(granted);
    EXPECT_EQ(refusal, "receipt_used");
    EXPECT_EQ(BackendGems(), 1100);
}

TEST_F(ShopTest, ADailyPackageIsUsedOnceADayAndAUseRefusedGrantsNothing) {
    TapShopButton();
    // Looks the row up at each call, because the list is rebuilt after a purchase and an old
    // pointer could be stale. Null means the package is no longer listed.
    auto daily = [this] {
        for (auto* row : Rows<ListItemNormalPackage>(Shop().packageListParentTransform))
            if (row->normalPackageId == "bundle_package_daily") return row;
        return static_cast<ListItemNormalPackage*>(nullptr);
    };
    ASSERT_NE(daily(), nullptr);
    // The first number is what is left today and the second the day's limit, so the purchase below
    // turns 1/1 into 0/1.
    EXPECT_EQ(daily()->purchaseInfoText->text, "Today: 1/1");
    EXPECT_TRUE(daily()->needToCheckAvailablity);

    Buy(*daily()->purchaseButton);
    EXPECT_EQ(TakeAlert(), "Daily Package: thank you for your purchase!");
    EXPECT_EQ(BackendGems(), 120);
    EXPECT_EQ(MainScreenGems(), "120");
    Advance(0.5);
    ASSERT_NE(daily(), nullptr) << "still listed, with nothing left today";
    EXPECT_EQ(daily()->purchaseInfoText->text, "Today: 0/1");
    EXPECT_FALSE(daily()->purchaseButton->interactable());

    // the next day the backend refuses the use (the order was not kept): the player sees the refusal
    serverNow += std::chrono::hours(24);
    // Replaces a single kind of answer: the call that asks to use the package. Returning nullopt
    // sends other requests on to the real server, including the same function when askForUsing is
    // false.
    backend.answerInstead = [](const std::string&, const nlohmann::json& request) -> std::optional<services::BackendReply> {
        if (request.value("FunctionName", "") != "useDailyWeeklyPackageIfAvailV2" ||
            !request["FunctionParameter"].value("askForUsing", false))
            return std::nullopt;
        return services::BackendReply{true, {{"FunctionName", "useDailyWeeklyPackageIfAvailV2"},
                                             {"FunctionResult", {{"error", true}, {"reasonOfError", "not_purchased"}}}}, {}};
    };
    OutgameShop::OnPurchseShopItem("bundle_package_daily");
    Advance(0.5);
    const std::string refusal = TakeAlert();
    EXPECT_NE(refusal.find("CODE: 109"), std::string::npos) << refusal;
    // TakeAlert closed the refusal, so a second alert could only be a wrongly shown success. The
    // gems also stay at the 120 of the first day.
    EXPECT_TRUE(TakeAlert().empty()) << "no success alert after a refusal";
    EXPECT_FALSE(controller->IsShowLoading());
    EXPECT_EQ(client->TotalGem(), 120);
}

TEST_F(ShopTest, ABasicPackageSetsTheBuffTiersAndTheNextBasicPackageTakesItsPlace) {
    TapShopButton();
    auto ids = [this] {
        std::vector<std::string> out;
        for (auto* row : Rows<ListItemNormalPackage>(Shop().packageListParentTransform)) out.push_back(row->normalPackageId);
        return out;
    };
    auto listed = ids();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "bundle_package_basic_01"), listed.end());
    // Both basic packages are known to the store, yet the second stays hidden until the first is
    // bought.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "bundle_package_basic_02"), listed.end()) << "one at a time";
    engine::ui::Button* buy = nullptr;
    for (auto* row : Rows<ListItemNormalPackage>(Shop().packageListParentTransform))
        if (row->normalPackageId == "bundle_package_basic_01") buy = row->purchaseButton.get();
    ASSERT_NE(buy, nullptr);
    Buy(*buy);
    EXPECT_EQ(TakeAlert(), "Starter Package: thank you for your purchase!");
    // The purchase has two effects, the buff tier on the device's user and 300 gems on the server,
    // and both are checked because they reach the player by different ways.
    EXPECT_EQ(client->User()->AttackBuffTier, static_cast<int32_t>(BuffTier::BUFF_TIER_1));
    EXPECT_EQ(BackendGems(), 300);
    Advance(0.5);
    listed = ids();
    // The list has changed places: the bought package is gone and its successor is offered.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "bundle_package_basic_01"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "bundle_package_basic_02"), listed.end());
}

// The open tab's button stands out from the others' (the flat look has no sprite to mark it), tab after
// tab, from the shop button's opening on.
TEST_F(ShopTest, TheOpenTabsButtonIsMarkedAmongTheOthers) {
    TapShopButton();
    ASSERT_TRUE(Shop().gameObject().activeSelf());
    // Returns the names of the shown tabs whose colour is unique. With one marked tab that is one
    // name; no mark gives an empty list and so does a mark shared by two tabs of several.
    auto marked = [&] {
        std::vector<std::string> tabs;
        engine::SceneObject& row = *Shop().gameObject().FindChild("Tab Buttons");
        std::vector<std::pair<std::string, engine::Color>> shown;
        for (const auto& child : row.children())
            if (!child->IsDestroyed() && child->activeSelf())
                shown.emplace_back(child->name(), child->GetComponent<engine::ui::Image>()->color);
        // the one whose colour no other shown tab shares
        for (const auto& [name, colour] : shown)
            if (std::count_if(shown.begin(), shown.end(), [&](const auto& o) { return o.second == colour; }) == 1)
                tabs.push_back(name);
        // At least three tabs are needed for the method to mean anything: with two tabs of
        // different colours both would count as marked.
        EXPECT_GT(shown.size(), 2u);
        return tabs;
    };
    EXPECT_EQ(marked(), std::vector<std::string>{"PACKAGE Tab Button"}) << "the shop button opens the packages";
    // The round ends on PACKAGE, the tab it began with, to show that the mark also comes back to a
    // tab that lost it.
    for (const char* tab : {"GEM", "GOLD", "VIP", "PACKAGE"}) {
        TapTab(tab);
        EXPECT_EQ(marked(), std::vector<std::string>{std::string(tab) + " Tab Button"});
    }
}

TEST_F(ShopTest, AGoldBundleCostsGemsOnTheDeviceAfterItsQuestion) {
    // The bundle's gold follows from this income: 1000 gives 10,000 gold, which the question
    // writes as 10.00A.
    numbers->FinalBestGoldIncome = BigInteger(1000);
    OutgameShop::ShowShopPopup(UIPopupShop::GOLD, false);
    Advance(0.3);
    auto rows = Rows<ListItemGold>(Shop().goldListParentTransform);
    ASSERT_EQ(rows.size(), 2u);
    testsupport::Tap(*rows[0]->gameObject().FindChild("Purchase Button"));
    Advance(0.3);
    // The player has no gems yet, so the tap is answered by this alert and no purchase question is
    // asked.
    EXPECT_EQ(TakeAlert(), "Not enough gems.");

    // 10 confirmed gems and 50 the device earned since its last sync pay the 50 of the bundle
    const std::string playerId = client->User()->PlayerId;
    // Sets the confirmed balance on the server; the two lines after the block bring the device to
    // the same 10 and add 50 of its own. Together they make 60 gems against a price of 50.
    backend.server().WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, playerId, "GE", 10);
        return 0;
    });
    client->Inventory()->Gem(10);
    client->UnsyncedGem = 50;
    const BigInteger gold = client->Inventory()->Gold;
    testsupport::Tap(*rows[0]->gameObject().FindChild("Purchase Button"));
    Advance(0.3);
    // Raised between the question and the answer. If the gold were worked out again on OK, the
    // player would get 50,000 instead of the 10,000 that were promised.
    numbers->FinalBestGoldIncome = BigInteger(5000); // the gold was fixed when the question was asked
    EXPECT_EQ(TakeAlert(), "Buy 10.00A Gold?");
    Advance(1);
    EXPECT_EQ(TakeAlert(), "Gold Sack: thank you for your purchase!");
    EXPECT_EQ(client->Inventory()->Gold, gold + BigInteger(10000));
    EXPECT_EQ(client->TotalGem(), 10);
    // The unsynced gems are spent first: 50 - 50 = 0, and the 10 confirmed ones remain as the
    // total.
    EXPECT_EQ(client->UnsyncedGem, 0) << "spent on the device, for the next sync";
    EXPECT_EQ(MainScreenGems(), "10");
}

TEST_F(ShopTest, TheTimePackageOfferCountsDownAndIsClaimedForFreeOnceItsTimeIsOver) {
    ASSERT_TRUE(client->TimePackageProgress);
    ASSERT_EQ(client->TimePackageProgress->size(), 1u) << "the sign-in started the first package";
    EXPECT_EQ(client->TimePackageProgress->front().PackageName, "bundle_package_time_limit_01");
    engine::SceneObject& button = Find("Time Package Button");
    ASSERT_TRUE(button.activeInHierarchy());
    testsupport::Tap(button);
    Advance(0.5);
    UIPopupTimePackage& popup = *OutgameShop::uiPopupTimePackage;
    ASSERT_TRUE(popup.gameObject().activeInHierarchy());
    EXPECT_EQ(popup._headline->text, "Three-Day Pack");
    EXPECT_EQ(popup._info->text, "Free after 72 hours, or yours now");
    // Only the hours are compared. A little of the 72 hours has passed since the sign-in, so the
    // timer stands just below 72:00:00 and the exact seconds are left open.
    EXPECT_EQ(popup._timer->text.substr(0, 3), "71:") << popup._timer->text;
    EXPECT_EQ(popup._buyButtonText->text, "GET\n$4.99");
    // 3661 s is one hour, one minute and one second, each padded to two digits. Hours are not
    // folded into days, so 100 hours take three digits.
    EXPECT_EQ(UIPopupTimePackage::TimerText(std::chrono::seconds(3661)), "01:01:01");
    EXPECT_EQ(UIPopupTimePackage::TimerText(std::chrono::seconds(100 * 3600)), "100:00:00");

    // the player comes back when the time has run out: a new session, the offer still running
    serverNow += std::chrono::hours(73);
    Timer::Setting(Timer::NowUTC() + std::chrono::hours(73));
    client->Logout();
    BackendClient::ForgetAllCredentials();
    ASSERT_EQ(testsupport::ServerWorld::RunLogin(*client, [this] { Frame(); }), std::nullopt);
    // An offer whose time is over must survive the new sign-in, since this is the state in which
    // it can be claimed for free.
    ASSERT_EQ(client->TimePackageProgress->size(), 1u);
    Advance(0.5);
    // The countdown stops at zero instead of going negative an hour past the end, and the price
    // disappears from the button.
    EXPECT_EQ(popup._timer->text, "00:00:00");
    EXPECT_EQ(popup._buyButtonText->text, "GET");
    testsupport::Tap(popup._purchaseButton->gameObject());
    Advance(4);
    EXPECT_TRUE(store.purchaseRequests().empty()) << "free: nothing bought in the store";
    EXPECT_EQ(TakeAlert(), "Three-Day Pack: thank you for your purchase!");
    EXPECT_EQ(BackendGems(), 30);
    // The claim removes the offer from the device's progress, and with it both the popup and the
    // main screen's button go away.
    EXPECT_TRUE(client->TimePackageProgress->empty());
    EXPECT_FALSE(popup.gameObject().activeInHierarchy());
    EXPECT_FALSE(button.activeInHierarchy());
}

TEST_F(ShopTest, TheVipExchangeTurnsWholeMultiplesOfThePointsIntoGemsAndTheShopShowsTheRest) {
    // 25 points at 10 points for 100 gems: two exchanges
    const std::string playerId = client->User()->PlayerId;
    backend.server().WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, playerId, "VP", 25);
        return 0;
    });
    // The points were written behind the device's back, so the inventory is read again before the
    // shop is opened.
    client->GetInventory([](bool) {});
    Advance(0.5);
    ASSERT_EQ(client->Inventory()->VipPoint, 25);
    int64_t deviceNow = 1'000'000;
    // The tap guard measures time on this clock, so the test can place its taps exactly. The
    // lambda refers to a local variable and the clock is static, so it has to be reset before the
    // test ends.
    UIPopupShop::SetDeviceClock([&deviceNow] { return deviceNow; });
    TapShopButton();
    TapTab("VIP");
    EXPECT_EQ(Shop().vipRewardInfo->text, "10 VIP points for 100 gems");
    EXPECT_EQ(Shop().vipTicketInfo->text, "25 / 10");
    ASSERT_TRUE(Shop().requestVIPRewardButton->interactable());

    testsupport::Tap(Shop().requestVIPRewardButton->gameObject());
    Advance(0.1);
    deviceNow += 200; // a second tap within 500 ms asks nothing more
    testsupport::Tap(Shop().requestVIPRewardButton->gameObject());
    Advance(0.1);
    // The second tap came 200 ms after the first, inside the guard, so one question is open and
    // not two.
    EXPECT_EQ(AlertsUnder(UIManager::kPopupCanvas).size(), 1u);
    // Whole exchanges only: 25 / 10 = 2, so 20 points are offered for 2 * 100 gems and 5 points
    // stay.
    EXPECT_EQ(TakeAlert(), "Exchange 20 VIP points for 200 gems?");
    Advance(1);
    EXPECT_EQ(backend.Sent("requestVIPReward").size(), 1u);
    EXPECT_EQ(BackendGems(), 200);
    EXPECT_EQ(client->Inventory()->VipPoint, 5);
    EXPECT_EQ(MainScreenGems(), "200") << "a player who held no gems before";
    EXPECT_EQ(Shop().vipTicketInfo->text, "5 / 10") << "the shop refreshed";
    EXPECT_FALSE(Shop().requestVIPRewardButton->interactable());
    EXPECT_FALSE(controller->IsShowLoading());

    // too few points: the tap (past the guard) asks nothing
    deviceNow += 1000;
    // Called directly because the button is disabled by now. The clock has moved 1000 ms, past the
    // guard, so the missing question is due to the 5 points being too few and not to a quick
    // second tap.
    Shop().OnVIPExchangeButtonClicked();
    Advance(0.3);
    EXPECT_TRUE(AlertsUnder(UIManager::kPopupCanvas).empty());
    // Drops the lambda before deviceNow goes out of scope.
    UIPopupShop::SetDeviceClock({});
}

TEST_F(ShopTest, TheShopStandsAloneWhenItOpensAndShowsTheCountersOfItsTab) {
    UIViewMain& view = *UIViewMain::Instance();
    OutgameControllerAccount::Instance()->ShowOptionPopup();
    Advance(0.5);
    UIPopupOption& option = *OutgameControllerAccount::Instance()->uiPopupOption;
    ASSERT_TRUE(option.gameObject().activeInHierarchy());
    UIPopupInbox2* inbox = UIPopupInbox2::Instance();
    ASSERT_NE(inbox, nullptr);
    inbox->OpenWithValues(0);
    Advance(0.5);
    ASSERT_TRUE(inbox->gameObject().activeInHierarchy());
    // Switches on five counters the package tab has no use for, so that finding them hidden later
    // proves that the opening shop hid them.
    for (auto show : {&UIViewMain::SetRuneDustAmountInfoActive, &UIViewMain::SetKeyOfAngelAmountInfoActive,
                      &UIViewMain::SetSkyStoneActive, &UIViewMain::SetSkyEmberActive, &UIViewMain::SetEchoStoneActive})
        (view.*show)(true);

    // the gear growth screens stand under the option screen until the shop opens
    OutgameRuneScreens::ShowRunePopup();
    OutgameGearScreens::ShowPetPopup();
    OutgameGearScreens::ShowOrbPopup();
    Advance(0.5);
    // Held as plain component pointers so that three different screen types fit in one table. The
    // table is used twice: before the shop opens each must be showing, and afterwards each must be
    // closed.
    const std::pair<const char*, engine::Component*> growth[] = {{"rune", OutgameRuneScreens::uiPopupRune.get()},
                                                                 {"pet", OutgameGearScreens::uiPopupPet.get()},
                                                                 {"orb", OutgameGearScreens::uiPopupOrb.get()}};
    for (const auto& [name, screen] : growth) ASSERT_TRUE(screen && screen->gameObject().activeInHierarchy()) << name;

    // The last argument picks the end of the package list to show: true puts pivot and anchor at
    // 1, the list's end, and false at the close of this test puts the pivot back to 0.
    OutgameShop::ShowShopPopup(UIPopupShop::PACKAGE, true);
    Advance(0.5);
    EXPECT_TRUE(Shop().gameObject().activeInHierarchy());
    EXPECT_FALSE(option.gameObject().activeInHierarchy()) << "the other full-screen popups close";
    EXPECT_FALSE(inbox->gameObject().activeInHierarchy());
    for (const auto& [name, screen] : growth) EXPECT_FALSE(screen->gameObject().activeInHierarchy()) << name;
    for (auto box : {&UIViewMain::runeDustAmountInfo, &UIViewMain::keyOfAngelAmountInfo, &UIViewMain::skyStoneAmountInfo,
                     &UIViewMain::skyEmberAmountInfo, &UIViewMain::echoStoneAmountInfo})
        EXPECT_FALSE((view.*box)->activeSelf());
    // opened to show the last packages: the list stands at its end
    EXPECT_FLOAT_EQ(Shop().packageListParentTransform->pivot.x, 1.0f);
    EXPECT_FLOAT_EQ(Shop().packageListParentTransform->anchorMin.x, 1.0f);
    EXPECT_FALSE(view.latentAbilityStoneAmountInfo->activeSelf());

    // A number other than zero shows that the counter reads the inventory and is not just switched
    // on with an empty text.
    client->Inventory()->LatentAbilityStone = 7;
    Shop().OnTabButtonClicked(UIPopupShop::COSTUME);
    Advance(0.5);
    ASSERT_TRUE(view.latentAbilityStoneAmountInfo->activeSelf()) << "the costume tab shows the latent-ability stones";
    EXPECT_EQ(view.latentAbilityStoneAmountInfo->FindChild("Amount Text")->GetComponent<engine::ui::Text>()->text, "7");
    Shop().OnTabButtonClicked(UIPopupShop::GEM);
    // Checked without letting time pass: the tab switch hides the counter at once.
    EXPECT_FALSE(view.latentAbilityStoneAmountInfo->activeSelf());
    Shop().OnTabButtonClicked(UIPopupShop::COSTUME);
    // Closes the shop while the costume tab is open, the case in which no tab switch comes along
    // to hide the counter.
    Shop().Close();
    Advance(0.5);
    EXPECT_FALSE(view.latentAbilityStoneAmountInfo->activeSelf()) << "hidden again when the shop closes";

    OutgameShop::ShowShopPopup(UIPopupShop::PACKAGE, false);
    Advance(0.5);
    EXPECT_FLOAT_EQ(Shop().packageListParentTransform->pivot.x, 0.0f) << "the first packages";
}

TEST_F(ShopTest, AWalletCounterKeepsItsAmountUpToDateWhileShown) {
    InventoryModel& inventory = *client->Inventory();
    inventory.RuneDust = 1234;
    inventory.HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
    inventory.HotTimeItemContainer->HotTimeRuneDust = 6;
    inventory.HotTimeItemContainer->HotTimeLatentAbilityStone = 2;
    inventory.LatentAbilityStone = 3;
    inventory.EnhanceStone = 5'000'000'000;
    inventory.KeyOfAngel = 4;
    inventory.SkyStone = 5;
    inventory.SkyEmber = 6;
    inventory.EchoStone = 8;
    // Two kinds add the hot-time container's share: 1234 + 6 = 1240 rune dust and 3 + 2 = 5
    // latent-ability stones. The enhance stones are above the 32-bit range, so the amount has to
    // stay 64 bits wide. Gems have no wallet amount here, which is nullopt and not 0.
    const std::pair<GameItemType, std::optional<int64_t>> kCases[] = {
        {GameItemType::RUNEDUST, 1240},          {GameItemType::LATENT_ABILITY_STONE, 5},
        {GameItemType::ENHANCE_STONE, 5'000'000'000}, {GameItemType::KEY_OF_ANGEL, 4},
        {GameItemType::SKY_STONE, 5},            {GameItemType::SKY_EMBER, 6},
        {GameItemType::ECHO_STONE, 8},           {GameItemType::GEM, std::nullopt},
    };
    for (const auto& [type, amount] : kCases) EXPECT_EQ(ListItemWallet::Amount(type, inventory), amount) << EnumName(type);

    UIViewMain& view = *UIViewMain::Instance();
    view.SetRuneDustAmountInfoActive(true);
    Advance(0.5);
    engine::ui::Text& text = *view.runeDustAmountInfo->FindChild("Amount Text")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(text.text, "1,240");
    inventory.RuneDust = 2000;
    Advance(0.5);
    // The hot-time share is still added: 2000 + 6.
    EXPECT_EQ(text.text, "2,006") << "the counter follows the inventory";
    view.SetRuneDustAmountInfoActive(false);
    // Changed while the counter is hidden. The text must keep its old value, which shows that a
    // hidden counter does no work.
    inventory.RuneDust = 9000;
    Advance(0.5);
    EXPECT_EQ(text.text, "2,006") << "a hidden counter does not run";

    // a counter left without a code never starts
    ListItemWallet& wallet = *view.runeDustAmountInfo->GetComponent<ListItemWallet>();
    // Set while the counter is hidden, so the next activation already finds no code. A running
    // counter would have shown 9,006 by now.
    wallet._itemCode = -1;
    view.SetRuneDustAmountInfoActive(true);
    Advance(0.5);
    EXPECT_EQ(text.text, "2,006");
}


TEST_F(ShopTest, TheTabButtonsShareTheirRowWhileTheEventsTabShows) {
    engine::ui::GridLayoutGroup& row = *Shop()._tabButtons;
    // Read before the shop is opened for the first time, so this is the layout's starting size,
    // which the opening then replaces.
    EXPECT_EQ(row.cellSize, (engine::Vector2{270, 90})) << "the row before any event is found";
    TapShopButton();
    ASSERT_TRUE(Shop()._eventShopTab->activeSelf()) << "the hunt is on";
    // six registered tabs in a 1760-wide row, 10 apart and 10 in from its left edge
    EXPECT_FLOAT_EQ(row.cellSize.x, (1760.0f - 10 * 7 - 10) / 6);
    EXPECT_FLOAT_EQ(row.cellSize.y, 120);
}

TEST_F(ShopTest, TheKillCountTabTradesTheHuntsTokensForGemsWithinTheDaysAllowance) {
    GameEventController& events = *GameEventController::Instance();
    // Called for its effect, not its result: points set or added afterwards are then kept for this
    // currency.
    events.GetPoint(EVENT_COST::MonKillCount); // the running event's currency is held from now on
    events.SetPoint(EVENT_COST::MonKillCount, 700);
    serverNow += std::chrono::hours(1); // an hour of hunting: the server counts the tokens it could give
    TapShopButton();
    engine::SceneObject& tab = *Shop().gameObject().FindChild("Tab Buttons/EVENT Tab Button");
    ASSERT_TRUE(tab.activeSelf()) << "the hunt is on: its exchange is offered";
    TapTab("EVENT");
    EXPECT_EQ(Shop()._tokenCount->text, "700");
    EXPECT_EQ(Shop()._exchangeCount->text, "Exchanges left today: 100 / 100");
    EXPECT_EQ(Shop()._info->text.substr(0, Shop()._info->text.find('\n')), "Hunt monsters to earn tokens (up to 5,000).");
    ASSERT_TRUE(Shop()._eventItemList);
    ASSERT_EQ(Shop()._eventItemList->size(), 4u) << "gems, feathers, a costume and scrolls";
    ListItemEventItem& gems = *(*Shop()._eventItemList)[0];
    ListItemEventItem& feathers = *(*Shop()._eventItemList)[1];
    EXPECT_EQ(gems._priceText->text, "500");
    EXPECT_TRUE(gems._purchaseButton->interactable());
    // 700 tokens pay the 500 of the gems but not the 2,000 of the feathers. The row that is too
    // dear also has its price drawn at half opacity.
    EXPECT_FALSE(feathers._purchaseButton->interactable()) << "2,000 tokens are not held";
    EXPECT_FLOAT_EQ(feathers._priceText->color.a, 0.5f);
    EXPECT_TRUE(Shop()._eventShopReddot->activeSelf());

    // a kill while the tab is shown counts at once
    UIPopupShop::OnEventTokenEarned();
    events.AddPoint(EVENT_COST::MonKillCount, 1);
    UIPopupShop::OnEventTokenEarned();
    EXPECT_EQ(Shop()._tokenCount->text, "701");

    testsupport::Tap(gems._purchaseButton->gameObject());
    Advance(0.3);
    UIPopupToast* toast = engine::FindObjectOfType<UIPopupToast>(true);
    ASSERT_NE(toast, nullptr);
    const std::string thanks = ListItemEventItem::ToastText(gems.EventItem().ItemDatas[0]);
    // An empty text could match a toast with nothing in it, and the check for the thanks below
    // would then prove nothing.
    ASSERT_FALSE(thanks.empty());
    // Needs a toast that is showing as well as the right text, because the text can remain on a
    // toast that has already gone.
    auto thanked = [&] { return toast->isToastShowing && toast->toastText->text == thanks; };
    auto alerts = AlertsUnder(UIManager::kPopupCanvas);
    ASSERT_FALSE(alerts.empty());
    UIPopupAlert* question = alerts.back()->GetComponent<UIPopupAlert>();
    EXPECT_EQ(question->contentText->text, "Trade for 100 gems?");
    question->OnAcceptButton();
    // the thanks come in the frame of the backend's answer, which set the tokens it left
    for (int frame = 0; frame < 300 && !thanked(); ++frame) Frame();
    ASSERT_TRUE(thanked()) << "the thanks once the exchange went through";
    EXPECT_EQ(events.GetPoint(EVENT_COST::MonKillCount), 201) << "no thanks before the backend's answer";
    Advance(3);
    EXPECT_EQ(backend.Sent("purchargeEventItem").size(), 1u);
    EXPECT_EQ(BackendGems(), 100);
    EXPECT_EQ(client->TotalGem(), 100);
    EXPECT_EQ(MainScreenGems(), "100");
    EXPECT_EQ(events.GetPoint(EVENT_COST::MonKillCount), 201) << "the backend's count of the tokens left";
    EXPECT_EQ(Shop()._tokenCount->text, "201") << "the shop refreshed";
    EXPECT_EQ(Shop()._exchangeCount->text, "Exchanges left today: 99 / 100");
    EXPECT_FALSE(gems._purchaseButton->interactable());
    EXPECT_FALSE(controller->IsShowLoading());

    // tokens the backend does not agree were held: refused, nothing changes
    events.SetPoint(EVENT_COST::MonKillCount, 600);
    backend.server().WithStore([&](server::Store& st) {
        // Writes the server's own record for the running event. 20814 is the day of serverNow
        // counted from the Unix epoch, and a count of 100 equals the day's allowance of 100, so no
        // exchange is left today.
        server::SetReadOnlyValue(st, client->User()->PlayerId, "event_kill_count_exchanges",
                                 R"({"event": "DefaultEventKillCount", "day": 20814, "count": 100})", 0);
        return 0;
    });
    Advance(3); // the thanks of the exchange before have gone
    // Calls the exchange itself, without the tap and its question, so the alert taken below is the
    // refusal.
    gems.purchargEventItem();
    Advance(3);
    EXPECT_FALSE(thanked()) << "a refusal is thanked for nothing";
    const std::string refusal = TakeAlert();
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(BackendGems(), 100);
    // The device takes no tokens in advance, so a refusal leaves the full 600 and the server's
    // gems stay at 100.
    EXPECT_EQ(events.GetPoint(EVENT_COST::MonKillCount), 600);
}

} // namespace
