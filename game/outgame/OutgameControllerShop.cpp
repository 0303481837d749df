// The shop's side of the out-of-battle controller (OutgameShop.h): the checks before a purchase, the store road of the
// real-money products (the store's sheet, the backend's confirmation of the order, then the grant), the
// grant of every product family, the gold bundles paid with gems on the device, the raid tickets paid with gems on the server, the
// time-limited packages' offer and free claim, and the shop's openers.
#include <algorithm>
#include <initializer_list>

#include "engine/Scene.h"
#include "game/backend/RaidRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ShopRequests.h"
#include "game/battle/NumberMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameEvents.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameRewards.h"
#include "game/ui/reward/UIPopupNewDailyReward.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/reward/UIPopupGrowthSupport2.h"
#include "game/ui/reward/UIPopupGrowthSupportPurchase.h"
#include "game/ui/raid/UIPopupRaidTicketPurchase.h"
#include "game/ui/shop/UIPopupPreview.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/ui/shop/UIPopupTimePackage.h"
#include "game/outgame/SyncGemsFirst.h"
#include "services/StoreService.h"

namespace game {

namespace {

// Carries a purchase from its check to its grant. A Purchase method looks its product up with
// OfferedRow, StorePurchase then goes through the store and the backend's confirmation, and
// OnPurchseShopItem picks the grant by matching the product id. Most grants end in
// ReloadInventoryThen, which redraws the screens from fresh data before the success alert. The
// loading overlay is shared along the way: one step may raise it and a later one take it down, so
// an early exit in between has to hide it. Gold bundles and raid tickets skip the store and are
// paid with gems.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Compares whole ids, unlike Contains, which also accepts a part of one.
bool Listed(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives a pointer into the list itself, or null when nothing matches. The pointer lasts as long as
// the list is not changed or replaced, so code that runs later has to copy what it needs from the
// row.
template <class List, class Key> auto FindIn(List& list, const std::string& id, Key key) -> decltype(&*list.begin()) {
    for (auto& entry : list)
        if (key(entry) == id) return &entry;
    return nullptr;
}

ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }
CatalogModel* LiveCatalog() {
    ServerNetworkManager* live = Live();
    return live ? live->Catalog() : nullptr;
}

// The catalog row of a product the player may still buy: in the catalog list (first match by its key),
// in none of the bought lists; null when it is not, or when the controller or the catalog is missing.
template <class Row, class Key>
const Row* OfferedRow(std::vector<Row> CatalogModel::*list, Key key, const std::string& id,
                      std::initializer_list<std::vector<std::string> ServerNetworkManager::*> bought = {}) {
    ServerNetworkManager* live = Live();
    CatalogModel* catalog = live ? live->Catalog() : nullptr;
    // The controller is checked here although the lookup does not use it. Callers rely on that:
    // after a non-null row they use Live() and the controller without testing them again.
    if (!catalog || !OutgameController::Instance()) return nullptr;
    const Row* row = FindIn(catalog->*list, id, [key](const Row& r) { return r.*key; });
    if (!row) return nullptr;
    // The lists are passed as pointers to members, so each caller names the ones that block its
    // product. With none named, the product can be bought any number of times.
    for (auto owned : bought)
        if (Listed(live->*owned, id)) return nullptr;
    return row;
}

void Alert(const std::string& text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(text);
}

void AlertPurchaseSuccess(const std::string& name) { Alert(Format(UiText("message_purchase_success"), name)); }

// The basic packages' buff tiers by exact id.
std::optional<BuffTier> BasicTier(const std::string& id) {
    // An id outside the table, such as one ending in "_06", gives nullopt. The caller then applies
    // no buff but still reloads the inventory.
    static constexpr std::pair<const char*, BuffTier> kTiers[] = {
        {"bundle_package_basic_01", BuffTier::BUFF_TIER_1}, {"bundle_package_basic_02", BuffTier::BUFF_TIER_2},
        {"bundle_package_basic_03", BuffTier::BUFF_TIER_3}, {"bundle_package_basic_04", BuffTier::BUFF_TIER_4},
        {"bundle_package_basic_05", BuffTier::BUFF_TIER_5}};
    for (const auto& [name, tier] : kTiers)
        if (id == name) return tier;
    return std::nullopt;
}

bool IsPeriodPackage(const std::string& id) {
    // Matches parts of ids, so a numbered id like "bundle_package_weekly_01" counts as well. The
    // weekly ids are accepted in two spellings, with underscores and with dots.
    return Contains(id, "bundle_package_daily") || Contains(id, "bundle_package_weekly") ||
           Contains(id, "bundle.package.weekly");
}

void RefreshShopScreens() {
    outgame::RefreshStats();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    // The shop may exist while it is closed; it is redrawn just when it is active on screen.
    if (UIPopupShop* shop = OutgameShop::uiPopupShop.get(); shop && shop->gameObject().activeInHierarchy()) shop->Refresh();
}

// Reloads the inventory; the overlay hides with the answer, and a reload that worked goes on with `then`.
void ReloadInventoryThen(std::function<void(OutgameController&)> then) {
    // Expects the overlay to be up already. With the controller present, it goes down even if the
    // backend is missing or the reload fails. On a failed reload `then` is skipped, so no success
    // alert appears.
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    ServerNetworkManager* live = Live();
    if (!live) return controller->HideLoading();
    engine::Ref<OutgameController> self(*controller);
    live->GetInventory([self, then](bool ok) {
        OutgameController* c = self.get();
        if (!c) return;
        c->HideLoading();
        if (ok && then) then(*c);
    });
}

} // namespace

std::string OutgameShop::ProductName(const std::string& itemId) {
    // The text table is asked first. If it has no entry, a costume package can supply another text
    // key through its DisplayName; failing that, the empty name is returned.
    std::string name = TableText(LanguageDataType::ENTITY, itemId);
    if (!name.empty()) return name;
    if (CatalogModel* catalog = LiveCatalog()) {
        if (auto* package = FindIn(catalog->PackageCostumeBundleList, itemId, [](const CostumePackageModel& p) { return p.ItemId; });
            package && package->catalogItem.is_object()) {
            // Both the presence and the type of the field are tested, because get<std::string>()
            // throws on a JSON value that is not a string.
            auto display = package->catalogItem.find("DisplayName");
            if (display != package->catalogItem.end() && display->is_string())
                return TableText(LanguageDataType::ENTITY, display->get<std::string>());
        }
    }
    return name;
}

// --- openers -------------------------------------------------------------------------------------------

void OutgameShop::ShowShopPopup(int32_t tabId, bool showLastItems) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    if (UIPopupShop* shop = uiPopupShop.get()) shop->OpenWithValues(tabId, showLastItems);
}

void OutgameShop::ShowTimePackagePopup() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    if (UIPopupTimePackage* popup = uiPopupTimePackage.get()) popup->OpenWithValues();
}

void OutgameShop::ShowPreviewPopup(const std::string& headlineText, const std::vector<std::string>& costumeIds) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    if (UIPopupPreview* popup = uiPopupPreview.get()) popup->OpenWithValues(headlineText, costumeIds);
}

// --- real-money purchases ------------------------------------------------------------------------------

void OutgameShop::StorePurchase(const std::string& productId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    services::StoreService& store = services::StoreRegistry::Store();
    // The overlay is hidden even though this method has not raised it yet, because
    // CheckLimitedPackageAvailable leaves it up on the way here.
    if (!store.IsAvailable()) {
        controller->HideLoading();
        return;
    }
    controller->ShowLoading();
    engine::Ref<OutgameController> self(*controller);
    // The store answers later, so the product id is captured by value and the controller through a
    // Ref that is checked again.
    store.Purchase(productId, [self, productId](const services::StorePurchaseResult& result) {
        OutgameController* c = self.get();
        if (!c) return;
        if (result.status != services::StorePurchaseStatus::Purchased) {
            // a cancelled sheet is the player's choice; a failed one is the store's and says so
            c->HideLoading();
            if (result.status == services::StorePurchaseStatus::Failed) Debug::LogWarning("store: " + result.message);
            return;
        }
        ServerNetworkManager* live = Live();
        if (!live) return c->HideLoading();
        // Nothing is granted on the store's word alone: the receipt goes to the backend first, and
        // OnPurchseShopItem runs when the backend has confirmed it. The overlay stays up through
        // both steps.
        ShopRequests::ConfirmStorePurchase(*live, productId, result.receipt,
            [self, productId] {
                if (self.get()) OnPurchseShopItem(productId);
            },
            [self](const std::string& reason) {
                OutgameController* c = self.get();
                if (!c) return;
                c->HideLoading();
                // The backend's reason is the tail of the text key, so each reason it can send
                // needs a "message_purchase_refused_" entry.
                if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_purchase_refused_" + reason);
            });
    });
}

void OutgameShop::PurchaseNormalPackage(const std::string& packageId) {
    // Being in either of the two bought lists is enough to stop the purchase. Daily and weekly
    // packages also come through here after their availability check.
    if (!OfferedRow(&CatalogModel::NormalPackageList, &NormalPackageModel::Id, packageId,
                    {&ServerNetworkManager::purchasedBasicPackageList, &ServerNetworkManager::purchasedLimitedPackageList})) {
        // the availability check leaves the overlay up for the purchase
        if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
        return;
    }
    StorePurchase(packageId);
}

void OutgameShop::PurchaseGrowthPackage(const std::string& packageId) {
    if (OfferedRow(&CatalogModel::GrowthPackageList, &GrowthPackageModel::Id, packageId,
                   {&ServerNetworkManager::purchasedGrowthPackageList}))
        StorePurchase(packageId);
}

void OutgameShop::PurchaseGemBundle(const std::string& id) {
    // No bought list is named, so a gem bundle can be bought again. purchasedGemBundleList matters
    // later, when OnPurchseShopItem decides whether to request the bonus.
    if (OfferedRow(&CatalogModel::GemBundleList, &GemBundleModel::ItemId, id)) StorePurchase(id);
}

void OutgameShop::PurchasePackageCostume(const std::string& costumeId) {
    if (!OfferedRow(&CatalogModel::PackageCostumeBundleList, &CostumePackageModel::ItemId, costumeId)) return;
    // Owned costumes are models rather than plain ids, so they cannot be passed to OfferedRow and
    // are checked here. Live() needs no null test because a row was found.
    for (const auto& owned : Live()->OwnedPackageCostume())
        if (owned.ItemId == costumeId) return;
    StorePurchase(costumeId);
}

void OutgameShop::PurchaseDungeonPassBundle(const std::string& bundleId) {
    if (OfferedRow(&CatalogModel::DungeonPassBundleList, &DungeonPassBundleModel::Id, bundleId)) StorePurchase(bundleId);
}

void OutgameShop::CheckLimitedPackageAvailable(const std::string& packageId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    ServerNetworkManager* live = Live();
    if (!live) return;
    controller->ShowLoading();
    engine::Ref<OutgameController> self(*controller);
    // Sent with false before the purchase and with true from OnPurchseShopItem after it. A refusal
    // here stops the player before the store's sheet opens.
    ShopRequests::UseDailyWeeklyPackageIfAvailAndAsked(*live, packageId, false,
        [self, packageId] {
            // the overlay stays until the purchase ends
            if (self.get()) PurchaseNormalPackage(packageId);
        },
        [self] {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 109);
        });
}

void OutgameShop::PurchaseTimeLimitPackage(const std::string& packageId, bool isFreeClient,
                                                 std::function<void()> onSuccess) {
    if (!OfferedRow(&CatalogModel::TimeLimitBundleList, &TimeLimitPackageModel::Id, packageId)) return;
    // Neither pointer is tested, because OfferedRow returns a row just when both exist.
    OutgameController* controller = OutgameController::Instance();
    ServerNetworkManager* live = Live();
    engine::Ref<OutgameController> self(*controller);
    ShopRequests::CheckTimePackageFree(*live, packageId, [self, packageId, isFreeClient, onSuccess](bool isFree) {
        OutgameController* c = self.get();
        ServerNetworkManager* live = Live();
        if (!c || !live) return;
        // The caller says whether the package was offered as free, and the server's answer has to
        // agree. If the client showed it as free and the server says it is not, the player gets an
        // error instead of a payment sheet.
        if (isFree != isFreeClient) return c->MessageBoxNetError(-1);
        if (!isFree) return StorePurchase(packageId);
        c->ShowLoading();
        // The free claim is a catalog purchase at price 0 under the package id plus "_free".
        // SetCurrentProgressTimePackage counts on that suffix when it matches bought ids to
        // packages.
        ShopRequests::PurchaseCatalogItem(
            packageId + "_free", "GE", 0,
            [self, onSuccess] {
                ServerNetworkManager* live = Live();
                if (!live) return;
                // onSuccess waits for the reload, so the caller sees the claimed items in the
                // inventory. The overlay goes down whether or not the reload worked.
                live->GetInventory([self, onSuccess](bool ok) {
                    OutgameController* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    if (ok && onSuccess) onSuccess();
                });
            },
            [self] {
                if (OutgameController* c = self.get()) c->MessageBoxNetError(-1);
            });
    });
}

// --- the grant -----------------------------------------------------------------------------------------

void OutgameShop::OnPurchseShopItem(const std::string& itemId) {
    // Entered after a confirmed store order. The families are tested in turn and each branch
    // returns, so an id is handled by the first one it matches; a new family needs its own test
    // above the final refresh.
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    ServerNetworkManager* live = Live();
    if (!live) return;
    controller->ShowLoading();
    engine::Ref<OutgameController> self(*controller);
    auto refresh = [self, itemId] {
        if (self.get()) RefreshInventoryAfterPurchasShopItem(itemId);
    };

    // A gem bundle not yet in the bought list gets the bonus request first, and the reload follows
    // when that succeeds. With the id already listed, the same bundle drops to the next test and
    // is just reloaded.
    if (Contains(itemId, "bundle_gem_") && !Listed(live->purchasedGemBundleList, itemId)) {
        ShopRequests::RequestGemBonus(*live, itemId, refresh, [self] {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 110);
        });
        return;
    }
    if (Contains(itemId, "bundle_gem_")) return refresh();
    if (Contains(itemId, "bundle_package_basic_")) {
        // The buff is applied before the reload starts, so the stats redrawn afterwards already
        // include it.
        if (auto tier = BasicTier(itemId)) controller->ApplyPackageBuffValue(*tier);
        return refresh();
    }
    if (IsPeriodPackage(itemId)) {
        // a refused use grants nothing: the player sees the refusal instead of a success
        ShopRequests::UseDailyWeeklyPackageIfAvailAndAsked(*live, itemId, true, refresh, [self] {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 109);
        });
        return;
    }
    // Growth and time packages have their own follow-ups, because those also update or close the
    // popups they were bought from.
    if (Contains(itemId, "bundle_package_growth_")) return RefreshInventoryAfterPurchasGrowthSupportItem(itemId);
    if (Contains(itemId, "bundle_package_time_limit")) return RefreshInventoryAfterPurchaseTimePackage(itemId);
    if (Contains(itemId, "bundle_dungeon_pass_")) {
        ShopRequests::UpdatePurchaseDungeonPass(*live, itemId,
            [self, itemId] {
                if (self.get()) RefreshInventoryAfterPurchasDungeonPass(itemId);
            },
            [self] {
                if (OutgameController* c = self.get()) c->HideLoading();
            },
            0);
        return;
    }
    if (itemId == "bundle_package_currencylimited2025") {
        // The stones are added to the local inventory first, then the sync sends it, and the
        // reload waits for the sync. Reloading earlier could read back an inventory without them.
        if (CatalogModel* catalog = live->Catalog())
            if (auto* package = FindIn(catalog->NormalPackageList, itemId, [](const NormalPackageModel& p) { return p.Id; });
                package && live->inventory)
                live->inventory->EchoStone += package->rewardEchoStone;
        controller->SyncPlayerData(true, "bundle_package_currencylimited2025", refresh);
        return;
    }
    // A product of no special family, the newbie package among them, just needs the reload.
    refresh();
}

void OutgameShop::RefreshInventoryAfterPurchasShopItem(const std::string& itemId) {
    ReloadInventoryThen([itemId](OutgameController&) {
        RefreshShopScreens();
        // the newbie package opens its own calendar of daily rewards
        if (OutgameRewards* rewards = OutgameRewards::Instance(); rewards && itemId == "bundle_package_newbie")
            rewards->RefreshDailyRewardPopup(static_cast<int>(DailyRewardType::NewbiePackage), [] {
                if (UIViewMain* view = UIViewMain::Instance()) view->SetNewbiePackageDailyRewardButtonActive();
                // a calendar open over the purchase shows its days unlocked
                OutgameRewards* live = OutgameRewards::Instance();
                constexpr auto kNewbie = static_cast<size_t>(DailyRewardType::NewbiePackage);
                // Looked up again when the reward data arrives, since the calendar may have been
                // closed or destroyed in the meantime.
                if (UIPopupNewDailyReward* calendar = live ? live->dailyRewardPopups[kNewbie].get() : nullptr;
                    calendar && calendar->gameObject().activeSelf())
                    calendar->OpenWithValuesAfter();
            });
        AlertPurchaseSuccess(ProductName(itemId));
    });
}

void OutgameShop::RefreshInventoryAfterPurchasGrowthSupportItem(const std::string& itemId) {
    ReloadInventoryThen([itemId](OutgameController&) {
        if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
        // the growth-support screen shows the package bought; its purchase screen has done its work
        if (UIPopupGrowthSupport2* growth = engine::FindObjectOfType<UIPopupGrowthSupport2>()) growth->Refresh();
        if (OutgameRewards* rewards = OutgameRewards::Instance())
            if (UIPopupGrowthSupportPurchase* purchase = rewards->uiPopupGrowthSupportPurchase.get();
                purchase && purchase->gameObject().activeInHierarchy())
                purchase->Close();
        AlertPurchaseSuccess(TableText(LanguageDataType::ENTITY, itemId));
    });
}

void OutgameShop::RefreshInventoryAfterPurchaseTimePackage(const std::string& itemId) {
    ReloadInventoryThen([itemId](OutgameController&) {
        // Static members are reachable from the lambda without a capture. The popup pays out its
        // reward items, and the rest of the clean-up waits in the callback it is given.
        if (UIPopupTimePackage* popup = uiPopupTimePackage.get()) {
            popup->PayRewardItem([] {
                ServerNetworkManager* live = Live();
                if (!live) return;
                // The front entry is the offer just bought. Removing it leaves room for the next
                // one, as SetCurrentProgressTimePackage adds an offer when the list is empty. The
                // test is needed because erasing begin() of an empty vector is undefined.
                if (live->TimePackageProgress && !live->TimePackageProgress->empty())
                    live->TimePackageProgress->erase(live->TimePackageProgress->begin());
                if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTimePackageButton();
                if (UIPopupTimePackage* popup = uiPopupTimePackage.get()) popup->Close();
            });
        }
        RefreshShopScreens();
        AlertPurchaseSuccess(ProductName(itemId));
    });
}

void OutgameShop::RefreshInventoryAfterPurchasDungeonPass(const std::string& itemId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    ServerNetworkManager* live = Live();
    if (!live) return controller->HideLoading();
    engine::Ref<OutgameController> self(*controller);
    ShopRequests::UpdatePurchaseDungeonPass(*live, itemId,
        [self, itemId] {
            OutgameController* c = self.get();
            ServerNetworkManager* live = Live();
            if (!c || !live) return;
            // The pass's VIP points go straight into the local inventory, and the stats and main
            // view are drawn from it afterwards; this method does not use ReloadInventoryThen.
            if (CatalogModel* catalog = live->Catalog(); catalog && live->inventory)
                for (const auto& pass : catalog->DungeonPassBundleList)
                    if (pass.Id == itemId) live->inventory->VipPoint += pass.VIPReward;
            c->HideLoading();
            outgame::RefreshStats();
            if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
            AlertPurchaseSuccess(TableText(LanguageDataType::ENTITY, itemId));
            // Comes last so that the pass popup is refreshed after the points have been added.
            OutgameEvents::RefreshDungeonPassPopup();
        },
        [self] {
            if (OutgameController* c = self.get()) c->HideLoading();
        },
        0);
}

// --- paid with gems on the device ----------------------------------------------------------------------

void OutgameShop::ShowConfirmMessageBeforePurchase(const std::string& givingCreditInfo, std::function<void()> onSuccess) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<OutgameController> self(*controller);
    ui->ShowAlert(
        Format(UiText("message_confirm_purchase"), givingCreditInfo),
        [self, onSuccess] {
            OutgameController* c = self.get();
            if (!c) return;
            // The overlay goes up on OK and is not taken down here: onSuccess has to do that.
            // Declining runs an empty callback, so nothing is spent and no overlay appears.
            c->ShowLoading();
            if (onSuccess) onSuccess();
        },
        [] {});
}

void OutgameShop::PurchaseGoldBundle(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    Debug::Log("OutgameController.PurchaseGoldBundle: " + id);
    ServerNetworkManager* live = Live();
    CatalogModel* catalog = LiveCatalog();
    const auto* bundle =
        catalog ? FindIn(catalog->GoldBundleList, id, [](const GoldBundleModel& b) { return b.ItemId; }) : nullptr;
    if (!live || !bundle) return;
    // A total equal to the price is enough: with a price of 100, 100 gems go on to the question
    // and 99 stop at the alert.
    if (live->TotalGem() < bundle->Price) return Alert(UiText("message_not_enough_gem"));
    // The income is read from this controller and multiplied by the bundle's amount: an income of
    // 500 with GivingAmount 20 gives 10000 gold, and that figure is both shown and granted.
    NumberMainController* numbers = NumberMainController::Instance();
    // the gold is fixed now: an income that changes while the question is open does not change it
    const BigInteger reward = (numbers ? numbers->FinalBestGoldIncome : BigInteger(0)) * BigInteger(bundle->GivingAmount);
    const LanguageManager* language = LanguageManager::Instance();
    const std::string text = Format("{0} ", language ? language->NumberToString(reward) : reward.ToString()) + UiText("item_gold");
    // Id and price are copied because bundle points into the catalog's list, which may have been
    // replaced by the time the player answers.
    const std::string itemId = bundle->ItemId;
    const int32_t price = bundle->Price;
    engine::Ref<OutgameController> self(*controller);
    ShowConfirmMessageBeforePurchase(text, [self, itemId, price, reward] {
        OutgameController* c = self.get();
        ServerNetworkManager* live = Live();
        if (!c || !live || !live->user || !live->inventory) return;
        // Takes down the overlay the confirmation raised. The payment itself is made on the
        // device, and the reload at the end runs without an overlay.
        c->HideLoading();
        // Gems go first, then the gold, then the log, so the log reads UnsyncedGemChangeCount as
        // it stands after the spending.
        outgame::SpendGems(*live, *live->user, price);
        live->inventory->Gold += reward;
        live->PurchaseGoldBundleLog(Format("Gem Price: {0}, GemChangeCount: {1}, Bundle Id: {2}", price,
                                           live->user->UnsyncedGemChangeCount, itemId));
        RefreshInventoryAfterPurchasShopItem(itemId);
    });
}

void OutgameShop::ShowRaidTicketPurchasePopup() {
    if (UIPopupRaidTicketPurchase* popup = uiPopupRaidTicketPurchase.get()) popup->Open();
}

namespace {

void CloseRaidTicketPurchase() {
    if (UIPopupRaidTicketPurchase* popup = OutgameShop::uiPopupRaidTicketPurchase.get()) popup->Close();
}

// Runs after the gem sync. Its callbacks keep no pointers and fetch the backend and controller
// again, because either may be gone when the answer comes.
void SendRaidTicketPurchase(int32_t amount) {
    ServerNetworkManager* live = Live();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    RaidRequests::PurchaseRaidTicket(
        *live, amount,
        [](int32_t granted) {
            ServerNetworkManager* live = Live();
            // Adds the number the server granted, which need not be the amount asked for.
            if (live && live->inventory) live->inventory->TicketRaid += granted;
            OutgameController* controller = OutgameController::Instance();
            if (!live || !controller) return;
            // the gems left are the server's balance: read back with the inventory
            live->GetInventory([](bool ok) {
                if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
                if (ok) {
                    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                    // The search includes inactive objects, so the popup is redrawn just when its
                    // own object is switched on.
                    if (UIPopupRaid* raid = engine::FindObjectOfType<UIPopupRaid>(true); raid && raid->gameObject().activeSelf())
                        raid->Refresh();
                }
                // The purchase popup closes whether or not the reload worked; the success alert
                // follows just when it did, once the popup is out of the way.
                CloseRaidTicketPurchase();
                if (ok) AlertPurchaseSuccess(UiText("item_raid_ticket"));
            });
        },
        [](const std::string& reason) {
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            CloseRaidTicketPurchase();
            Debug::LogWarning("OutgameController.PurchaseRaidTicket refused: " + reason);
            // Lack of gems is the one refusal the player is told about. Other reasons go to the
            // log, and the popup simply closes.
            if (reason == "not_enough_gem") Alert(UiText("message_not_enough_gem"));
        });
}

} // namespace

void OutgameShop::PurchaseRaidTicket(int32_t amount) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    Debug::Log(Format("OutgameController.PurchaseRaidTicket: {0}", amount));
    ServerNetworkManager* live = Live();
    // A zero or negative amount ends here, before the overlay is raised or a request is sent.
    if (!live || !live->user || !live->inventory || amount <= 0) return;
    // The gem total is compared with the amount itself: asking for 30 with 29 gems stops at the
    // alert.
    if (live->TotalGem() < amount) return Alert(UiText("message_not_enough_gem"));
    controller->ShowLoading();
    // The server takes the gems from its own balance, so changes still waiting on the device are
    // synced before the request. If the sync fails, nothing is bought and both overlay and popup
    // close.
    SyncGemsThen(
        "PurchaseRaidTicket", [amount] { SendRaidTicketPurchase(amount); },
        [] {
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            CloseRaidTicketPurchase();
        });
}

// --- time-limited packages -----------------------------------------------------------------------------

void OutgameShop::SetCurrentProgressTimePackage() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    ServerNetworkManager* live = Live();
    CatalogModel* catalog = LiveCatalog();
    if (!live || !catalog || catalog->TimeLimitBundleList.empty()) return;
    // The list is created on first use so that the reference below has something to bind to.
    if (!live->TimePackageProgress) live->TimePackageProgress = std::make_shared<std::vector<TimePackageProgressModel>>();
    auto& progress = *live->TimePackageProgress;
    // Taken by value on purpose, because the suffix is cut from the copy while the bought list
    // keeps its original ids.
    for (std::string bought : live->purchasedTimeBundleList) {
        // "_free" is five characters long, so an id such as "pkg_a_free" becomes "pkg_a" and
        // matches the PackageName of its offer. An id without the suffix stays as it is.
        if (const size_t free = bought.find("_free"); free != std::string::npos) bought.erase(free, 5);
        auto entry = std::find_if(progress.begin(), progress.end(),
                                  [&](const TimePackageProgressModel& p) { return p.PackageName == bought; });
        if (entry != progress.end()) progress.erase(entry);
    }
    // An offer that is still running blocks a new one.
    if (!progress.empty()) return;
    for (const auto& package : catalog->TimeLimitBundleList) {
        // Searches for the package id inside the bought id, so "pkg_a_free" counts as having
        // bought "pkg_a" and a claimed free package is not offered again.
        const bool bought = std::any_of(live->purchasedTimeBundleList.begin(), live->purchasedTimeBundleList.end(),
                                        [&](const std::string& id) { return Contains(id, package.Id); });
        if (bought) continue;
        // The id is copied because the answer comes later, when the catalog row may no longer
        // exist.
        const std::string packageId = package.Id;
        ShopRequests::AddTimePackageProgress(*live, packageId,
            [packageId](const std::string& targetTime) {
                ServerNetworkManager* live = Live();
                if (!live) return;
                // Tested again because the list may have been reset between the request and its
                // answer.
                if (!live->TimePackageProgress)
                    live->TimePackageProgress = std::make_shared<std::vector<TimePackageProgressModel>>();
                TimePackageProgressModel entry;
                entry.PackageName = packageId;
                // The end time is the one the server sent, so it does not depend on the device's
                // clock. The main view's button is refreshed after the entry is in the list.
                entry._targetTime = targetTime;
                live->TimePackageProgress->push_back(std::move(entry));
                if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTimePackageButton();
            },
            [] { Debug::Log("SetCurrentProgressTimePackage() Error"); });
        // Stops after the first package not yet bought, so the catalog's order decides which offer
        // comes next. When all are bought, the loop ends without a request.
        return;
    }
}

} // namespace game
