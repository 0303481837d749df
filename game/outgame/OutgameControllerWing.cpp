// Wings through the backend: wearing (on the device), buying, the backend's stat rerolls and the wing
// body. Every change ends in the wing bonus refresh, the totals the inventory load works out.
#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

constexpr int32_t kPurchaseFailure = 139, kRerollFailure = 140, kUpgradeFailure = 141;

// Returns the shared record itself, so a change made through it reaches the live list. Null
// entries are skipped, and null comes back for a wing the player does not own.
std::shared_ptr<WingInstanceModel> OwnedWing(const ServerNetworkManager& backend, const std::string& id) {
    for (const auto& wing : backend.PurchasedWingList())
        if (wing && wing->WingId == id) return wing;
    return nullptr;
}

// The body's owned-stat multiplier (1 without a body) and equipment-stat bonus (0 without one).
std::pair<int64_t, int32_t> BodyBonus(const ServerNetworkManager& backend) {
    const WingBodyInstanceModel* body = backend.WingBodyInfo();
    // A body that exists but is not open counts as none, so its values have no effect before it is
    // opened.
    if (!body || !body->IsOpen) return {1, 0};
    return {body->OwnedStatBonusValue(), body->EquipmentStatBonusValue()};
}

// Sums the owned stats over all purchased wings, worn or not, and multiplies by the body. Wings
// giving 10 and 20 with a multiplier of 2 make 60. The totals are assigned, not added to, so
// running this again does no harm.
void WingTotals(ServerNetworkManager& backend) {
    UserModel* user = backend.User();
    if (!user) return;
    int64_t s1 = 0, s2 = 0;
    for (const auto& wing : backend.PurchasedWingList())
        if (wing) {
            s1 += wing->OwnedStatBonus1Value();
            s2 += wing->OwnedStatBonus2Value();
        }
    const int64_t m = BodyBonus(backend).first;
    user->TotalWingAttackBonus = m * s1;
    user->TotalWingGoldBonus = m * s2;
}

// The equipped wing's three equipment stats, each with the body's bonus, become the first three skills'
// bonus levels.
void WingSkillLevels(ServerNetworkManager& backend, const WingInstanceModel& wing) {
    UserModel* user = backend.User();
    if (!user) return;
    // With a body bonus of 5 and wing stats 1, 2 and 3, the skills get bonus levels 6, 7 and 8.
    // These are assigned too, so the previous wing's levels do not linger.
    const int32_t e = BodyBonus(backend).second;
    const int32_t stats[] = {wing.EquipmentStatBonus1Value(), wing.EquipmentStatBonus2Value(), wing.EquipmentStatBonus3Value()};
    // Bounded by the skill list as well, because a user may have fewer than three skill records.
    for (size_t i = 0; i < std::min<size_t>(3, user->SkillInfo.size()); ++i)
        if (user->SkillInfo[i]) user->SkillInfo[i]->BonusLevel = e + stats[i];
}

// The stat refresh comes last, after the totals and skill levels it should take into account have
// been written. Without an equipped wing the bonus levels are left untouched.
void FullWingRefresh(ServerNetworkManager& backend) {
    WingTotals(backend);
    for (const auto& wing : backend.PurchasedWingList())
        if (wing && wing->IsEquipment) WingSkillLevels(backend, *wing);
    outgame::RefreshStats();
}

void RefreshTopbar() {
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshTopbar();
}

// Shared by opening and upgrading the body, which cost the same price. Hot time feathers count as
// well: 80 plus 30 covers a price of 100. The sum is made in 64 bits so it cannot overflow.
// Callers must have checked Inventory and Setting, which are used here without a test.
bool CoversWingPrice(const ServerNetworkManager& backend) {
    const InventoryModel* inventory = backend.Inventory();
    const int64_t hotTime = inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeFeather : 0;
    if (int64_t{inventory->Feather} + hotTime >= backend.Setting()->WingUpgradePrice) return true;
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_not_enough_feather");
    return false;
}

} // namespace

void OutgameGearBackend::EquipWing(const std::string& wingId, std::function<void()> onSucces) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Inventory()) return;
    // Looked up before any flag is touched, so an unknown id leaves the current wing on.
    auto chosen = OwnedWing(*backend, wingId);
    if (!chosen) return;
    // One pass sets the chosen wing and clears all others, which keeps at most one wing id
    // equipped.
    for (const auto& wing : backend->PurchasedWingList())
        if (wing) wing->IsEquipment = wing->WingId == wingId;
    // The stored index starts at 0 while the id's number starts at 1: number 3 is stored as 2, and
    // an id without a number as -1.
    backend->Inventory()->WingIndex = outgame::ItemIndex(wingId).value_or(0) - 1;
    // The owned totals need no new sum here, because changing the worn wing does not change which
    // wings are owned.
    WingSkillLevels(*backend, *chosen);
    outgame::RefreshStats();
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(true);
    if (onSucces) onSucces();
}

// The product decides the route: a package wing leads to the shop without a request, and the
// others are bought with the price and currency from the catalog. An id the catalog does not hold
// is ignored.
void OutgameGearBackend::PurchaseWing(const std::string& wingId, std::function<void()> onSucces) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Catalog()) return;
    const auto& products = backend->Catalog()->WingProductList;
    auto product = std::find_if(products.begin(), products.end(), [&](const WingProductModel& p) { return p.Id == wingId; });
    if (product == products.end()) return;
    // a package wing is sold in the shop
    if (product->PriceType == GoodsPriceType::PACKAGE) {
        OutgameShop::ShowShopPopup(UIPopupShop::PACKAGE, false);
        return;
    }
    OutgameController::Instance()->ShowLoading();
    GearRequests::PurchaseWing(
        *backend, wingId, product->PriceType == GoodsPriceType::FEATHER ? "FE" : "GE", product->Price,
        [this, onSucces] {
            gear::HideLoading();
            PurchaseWingAfter();
            RefreshTopbar();
            if (onSucces) onSucces();
        },
        gear::Failed(kPurchaseFailure));
}

// Buying adds to the owned totals but does not put the wing on, so the skills' bonus levels are
// not worked out again.
void OutgameGearBackend::PurchaseWingAfter() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    WingTotals(*backend);
    outgame::RefreshStats();
}

void OutgameGearBackend::ResetWingStat(const std::string& wingId, const std::array<bool, 5>& locks, std::function<void()> onSucces) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !OwnedWing(*backend, wingId)) return;
    // The backend gets the number of locked stats along with the flags; locks on the first and
    // third stat give 2.
    const int32_t locked = static_cast<int32_t>(std::count(locks.begin(), locks.end(), true));
    OutgameController::Instance()->ShowLoading();
    GearRequests::ResetWingStat(
        *backend, wingId, locked, locks,
        [onSucces] {
            gear::HideLoading();
            // Fetched again when the answer arrives instead of keeping the pointer from before the
            // request. The full refresh is needed because a reroll can touch the worn wing, whose
            // stats feed the skills.
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) FullWingRefresh(*live);
            RefreshTopbar();
            if (onSucces) onSucces();
        },
        gear::Failed(kRerollFailure));
}

void OutgameGearBackend::OpenWingBody(std::function<void()> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Inventory() || !backend->Setting()) return;
    // Too few wings ends this silently. The price is tested afterwards, so the feather alert
    // appears only when the price is what stands in the way.
    if (static_cast<int32_t>(backend->PurchasedWingList().size()) < backend->Setting()->WingBodyOpenCount) return;
    if (!CoversWingPrice(*backend)) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::OpenWingBody(
        *backend,
        [onSuccess] {
            gear::HideLoading();
            // Opening brings in both the multiplier and the equipment bonus, so totals and skill
            // levels have to be worked out again.
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) FullWingRefresh(*live);
            RefreshTopbar();
            if (onSuccess) onSuccess();
        },
        [] {
            gear::HideLoading();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_wing_body_open_fail");
        });
}

// Two outcomes are kept apart: the request failing, which shows an alert, and the request going
// through with an upgrade that did not succeed, which reaches onSuccess as false. The refresh runs
// for both values of the flag.
void OutgameGearBackend::UpgradeWingBody(std::function<void(bool)> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Inventory() || !backend->Setting() || !backend->WingBodyInfo() || !backend->WingBodyInfo()->IsOpen) return;
    // At the maximum level nothing is sent and no message is shown.
    if (backend->WingBodyInfo()->Level >= backend->Setting()->WingMaxLevel) return;
    if (!CoversWingPrice(*backend)) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::UpgradeWingBody(
        *backend,
        [onSuccess](bool isUpgradeSuccess) {
            gear::HideLoading();
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) FullWingRefresh(*live);
            RefreshTopbar();
            if (onSuccess) onSuccess(isUpgradeSuccess);
        },
        gear::Failed(kUpgradeFailure));
}

void OutgameWingScreens::RefreshWingBonuses() {
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance()) FullWingRefresh(*backend);
}

// Picks the wing to open on: the worn one, else the first owned one, else wing_01 with the second
// argument true. The worn wing is searched first because it may stand anywhere in the list.
void OutgameGearBackend::ShowWingPopupAfterSync() {
    if (UIViewMain* main = UIViewMain::Instance()) main->SetFeatherAmountInfoActive(true);
    UIPopupWing* popup = OutgameWingScreens::uiPopupWing.get();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!popup || !backend) return;
    const auto& owned = backend->PurchasedWingList();
    for (const auto& wing : owned)
        if (wing && wing->IsEquipment) return popup->OpenWithValues(wing->WingId, false);
    if (owned.empty() || !owned.front()) return popup->OpenWithValues("wing_01", true);
    popup->OpenWithValues(owned.front()->WingId, false);
}

} // namespace game
