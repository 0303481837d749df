// Auras through the backend: wearing (local, carried by the next sync), the gem summon, and reinforcement
// rolled on the device and confirmed in batches. Every tap rewrites the whole queue into "UpgradeAura",
// so a run that ends while collecting leaves it for the next sign-in to send.
#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GuideMissionController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Rolls aura reinforcement on the device first and settles it with the backend afterwards. A tap
// goes through AddUpgradeAura, which changes the owned aura, adds to the queue in
// auraUpgradeDataList and its stored copy, and starts AuraFlushRoutine if none runs. The routine
// waits for a pause in the taps, then NetRequestUgradeAura takes the stored queue and sends it as
// one batch. IsAuraUpgradeNet blocks new taps from that moment until NetRequestUgradeAura_Finish
// clears it. Wearing an aura and the gem summon stand apart from this queue and share only the
// stat refresh with it.
constexpr float kAuraPause = 0.3f;
// The pause restarts with each tap, this limit does not: a player who keeps tapping faster than
// every 0.3 seconds still has the batch sent after about 30 seconds.
constexpr float kAuraLongest = 30.f;
constexpr int32_t kAuraSummonFailure = 151;

// Shared by the tap and by the backend's answer, so a level changed on the device and one
// corrected by the backend reach the stats by the same path.
void RefreshAuraBonuses(ServerNetworkManager& backend) {
    backend.GetInventory_Aura();
    outgame::RefreshStats();
}

} // namespace

// The component is created on first use and sits on the controller's game object. Null means there
// is no controller, so callers must check the result.
OutgameGearBackend* OutgameGearBackend::Instance() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return nullptr;
    if (auto* own = controller->GetComponent<OutgameGearBackend>()) return own;
    return &controller->gameObject().AddComponent<OutgameGearBackend>();
}

// Works as a toggle on the one worn aura: with "a" worn, a call for "a" leaves the id empty and a
// call for "b" replaces it. An id without a balance row changes nothing and does not reach
// onSuccess.
void OutgameGearBackend::EquipAura(const std::string& itemId, std::function<void()> onSuccess) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    if (!balance || !inventory || !balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& a) { return a.ItemId == itemId; }))
        return;
    inventory->AuraId = inventory->AuraId != itemId ? itemId : std::string();
    outgame::RefreshStats();
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(false);
    if (onSuccess) onSuccess();
}

void OutgameGearBackend::SummonAura(const std::string& gachaId) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Catalog() || !backend->Inventory()) return;
    const CatalogModel& catalog = *backend->Catalog();
    // A negative price stops the summon below, so an id that gets no price must come back
    // negative; a price of 0 would pass.
    const int32_t price = gear::SummonPrice(gachaId, "aura", catalog.AuraGachaPrice, catalog.AuraGacha11Price, catalog.AuraGacha55Price);
    // the gems changed since the last sync reach the balance before the backend prices the summon
    if (price < 0 || backend->TotalGem() < price) return;
    OutgameController* controller = OutgameController::Instance();
    controller->ShowLoading();
    SyncGemsThen(
        "SummonAura",
        [gachaId, price] {
            // The sync answers later, so the backend is looked up again instead of keeping the
            // outer pointer. Without one the overlay still has to come down.
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            if (!backend) return gear::HideLoading();
            GearRequests::SummonAura(
                *backend, gachaId, price,
                [](const std::vector<std::string>& auraIds, const std::vector<bool>& newFlags) {
                    OutgameController* controller = OutgameController::Instance();
                    ServerNetworkManager* live = ServerNetworkManager::Instance();
                    if (!controller || !live || !live->User()) return;
                    controller->HideLoading();
                    // Stats are recalculated only when at least one aura is new; a summon of
                    // nothing but known auras skips the work.
                    if (std::find(newFlags.begin(), newFlags.end(), true) != newFlags.end())
                        outgame::RefreshStats();
                    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
                    OutgameSummon::RefreshSummonPopup();
                    gear::CountSummon(*controller, *live, "AURA", static_cast<int32_t>(auraIds.size()));
                    // the cards in a random order; an aura new to the player is new on its first card only
                    std::vector<size_t> order(auraIds.size());
                    for (size_t i = 0; i < order.size(); ++i)
                        order[i] = i;
                    std::vector<std::string> shown;
                    std::vector<bool> shownNew;
                    std::vector<bool> highlight;
                    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
                    // Positions are shuffled, not ids, so that each id keeps its own entry in
                    // newFlags. With ids A, B, A, flags true, false, true and the order 2, 0, 1,
                    // the cards are A, A, B and only the first is marked new.
                    for (size_t i : ListExtensions::Shuffle(order)) {
                        const std::string& id = auraIds[i];
                        const bool seen = std::find(shown.begin(), shown.end(), id) != shown.end();
                        // The bound check treats a missing flag as not new, should the backend
                        // send fewer flags than ids. The seen test must come before the id is
                        // added to shown, or no card would ever be new.
                        shownNew.push_back(i < newFlags.size() && newFlags[i] && !seen);
                        shown.push_back(id);
                        const auto row = balance ? balance->AuraBalanceInfo.FindFirst(
                                                       [&](const AuraBalance& a) { return a.ItemId == id; })
                                                 : nullptr;
                        // Rank 13 and above is highlighted, rank 12 is not, and an id without a
                        // balance row gets false so that the three lists keep the same length.
                        highlight.push_back(row && row->Rank > 12);
                    }
                    GuideMissionController::Report(GuideMissionType::SUMMON, SummonType::AURA,
                                                   static_cast<int32_t>(shown.size()));
                    OutgameSummon::ShowSummonResult(SummonType::AURA, shown, shownNew, highlight);
                },
                gear::Failed(kAuraSummonFailure));
        },
        [] { gear::HideLoading(); });
}

// Books one attempt on both sides: the aura shows the result at once, the queue entry counts what
// the backend must be told. A failed attempt still costs a use and counts as a try; only a success
// raises the two levels.
bool OutgameGearBackend::setReinforceAura(AuraInstanceModel& aura, AuraUpgradeData& entry, int32_t rate) {
    // A reinforceDraw that is set replaces the random number, which makes the result predictable.
    // With a rate of 2500 a draw of 2499 succeeds and 2500 fails.
    const int32_t draw = reinforceDraw ? reinforceDraw() : engine::Random::Range(0, 10000);
    const bool success = draw < rate;
    entry.ReinforceTryCount += 1;
    aura.RemainingUses -= 1;
    if (success) {
        entry.AddReinforceLevel += 1;
        aura.ReinfoceLevel += 1;
    }
    return success;
}

void OutgameGearBackend::AddUpgradeAura(const std::string& itemId, std::function<void(bool)> onSuccess,
                                        std::function<void()> getInventoryCallbak) {
    if (IsAuraUpgradeNet) return;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!backend || !balance) return;
    auto aura = GearRequests::OwnedAura(*backend, itemId);
    if (!aura) return;
    // At least two uses are needed, so an attempt always leaves one behind. An aura that cannot go
    // on sends what is queued right away; a routine still waiting then finds the queue empty and
    // ends.
    if (aura->RemainingUses < 2 || aura->IsMaxLevel()) {
        NetRequestUgradeAura(false, {});
        return;
    }
    // Levels start at 1 and rows at 0, so an aura at level 3 reads row 2. A missing row gives rate
    // 0, and the tap ends before anything is rolled or stored.
    const AuraReinforceRate* row = balance->AuraReinforceRate.At(aura->ReinfoceLevel - 1);
    const int32_t rate = row ? row->reinfoceRate : 0;
    if (rate <= 0) return;
    auto& datas = auraUpgradeDataList.datas;
    // One entry per aura: repeated taps add to its counts. Three tries with one success become a
    // single entry with ReinforceTryCount 3 and AddReinforceLevel 1.
    auto entry = std::find_if(datas.begin(), datas.end(), [&](const AuraUpgradeData& d) { return d.ItemId == itemId; });
    if (entry == datas.end()) {
        datas.push_back(AuraUpgradeData{});
        datas.back().ItemId = itemId;
        // The search left entry at the old end, so it must be pointed at the new element before
        // setReinforceAura writes through it.
        entry = std::prev(datas.end());
    }
    const bool success = setReinforceAura(*aura, *entry, rate);
    // Stored before the callback and the stat refresh run, so whatever these do, the attempt
    // already applied to the aura is on the device's record.
    engine::Prefs::SetString(kUpgradeAuraKey, ToJson(auraUpgradeDataList));
    engine::Prefs::Save();
    // Restarts the pause that AuraFlushRoutine is measuring.
    auraUpgradeTime = 0;
    if (onSuccess) onSuccess(success);
    RefreshAuraBonuses(*backend);
    // One routine serves all taps of a batch, and only the tap that starts it hands over its
    // callback; those of later taps are not kept.
    if (!auraUpgradePrc && datas.size() <= 1) StartCoroutine(AuraFlushRoutine(std::move(getInventoryCallbak)));
}

// Runs once per frame until the queue is sent or found empty. Both ways out reset auraUpgradePrc,
// without which no later tap could start a routine.
engine::Routine OutgameGearBackend::AuraFlushRoutine(std::function<void()> getInventoryCallbak) {
    float remaining = kAuraLongest;
    auraUpgradePrc = true;
    bool first = true;
    while (true) {
        if (auraUpgradeDataList.datas.empty()) {
            auraUpgradePrc = false;
            co_return;
        }
        // The first pass counts no time, since that frame's delta covers time before the routine
        // began.
        if (!first) {
            // Unscaled time keeps the wait the same for the player when the game is slowed, sped
            // up or paused.
            remaining -= engine::Time::unscaledDeltaTime();
            auraUpgradeTime += engine::Time::unscaledDeltaTime();
            if (auraUpgradeTime > kAuraPause || remaining <= 0) {
                NetRequestUgradeAura(false, [getInventoryCallbak](bool success) {
                    if (success && getInventoryCallbak) getInventoryCallbak();
                });
                auraUpgradeTime = 0;
                auraUpgradePrc = false;
                co_return;
            }
        }
        first = false;
        co_await engine::NextFrame();
    }
}

// Applies the tap's own rule to a whole entry: an aura with 5 remaining uses can have at most 4
// queued tries. One entry that fails, or whose aura is not owned, rejects the entire queue; an
// empty queue passes.
bool OutgameGearBackend::CheckInitAuraUpgrade() const {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    for (const auto& entry : auraUpgradeDataList.datas) {
        auto aura = backend ? GearRequests::OwnedAura(*backend, entry.ItemId) : nullptr;
        if (!aura || entry.ReinforceTryCount > aura->RemainingUses - 1) return false;
    }
    return true;
}

// Memory and storage are emptied together; if one stayed, the next tap or send would bring back
// attempts already dealt with.
void OutgameGearBackend::delUpgradeAuraData() {
    engine::Prefs::DeleteKey(kUpgradeAuraKey);
    engine::Prefs::Save();
    auraUpgradeDataList = AuraUpgradeDataList();
}

// The stored copy is what gets sent, not the list in memory. At sign-in the queue must also fit
// the auras just loaded, or it is dropped unsent. Every early exit answers the callback with
// false.
void OutgameGearBackend::NetRequestUgradeAura(bool atSignIn, std::function<void(bool)> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !engine::Prefs::HasKey(kUpgradeAuraKey) || (atSignIn && !CheckInitAuraUpgrade())) {
        delUpgradeAuraData();
        if (callback) callback(false);
        return;
    }
    AuraUpgradeDataList stored;
    const bool read = static_cast<bool>(FromJson(stored, engine::Prefs::GetString(kUpgradeAuraKey)));
    // The queue leaves the device now, before the answer: taps after it start a new one.
    delUpgradeAuraData();
    if (!read || stored.datas.empty()) {
        if (!read) Debug::LogError("UpgradeAura: the stored queue does not read");
        if (callback) callback(false);
        return;
    }
    // Set before the request goes out, because the answer's handler is what clears it again.
    IsAuraUpgradeNet = true;
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowLoading();
    // The component may be destroyed before the backend answers; the handlers then find no object
    // and do nothing.
    engine::Ref<OutgameGearBackend> self(*this);
    GearRequests::MergeAura(
        *backend, stored.datas,
        [self, callback](const std::vector<MergeAuraReqInfo>& merged) {
            if (OutgameGearBackend* live = self.get()) {
                // The confirmed levels are written before the finish step, which lets taps in
                // again and runs the callback.
                live->UpdateInventory_AuraReinforce(merged);
                live->NetRequestUgradeAura_Finish(true, true, callback);
            }
        },
        [self, callback] {
            OutgameGearBackend* live = self.get();
            ServerNetworkManager* network = ServerNetworkManager::Instance();
            if (!live) return;
            // A refused batch leaves the device ahead of the backend: the backend's auras are read back.
            if (!network) {
                live->NetRequestUgradeAura_Finish(false, false, callback);
                return;
            }
            network->GetInventory([self, callback](bool reloaded) {
                if (OutgameGearBackend* again = self.get()) again->NetRequestUgradeAura_Finish(false, reloaded, callback);
            });
        });
}

// The common end of an accepted and a refused batch. The block on taps is lifted before the
// callback, so a callback may queue or send again.
void OutgameGearBackend::NetRequestUgradeAura_Finish(bool isSuccess, bool refreshStats, const std::function<void(bool)>& callback) {
    if (refreshStats) outgame::RefreshStats();
    if (OutgameController* controller = OutgameController::Instance()) controller->HideLoading();
    IsAuraUpgradeNet = false;
    if (callback) callback(isSuccess);
}

void OutgameGearBackend::UpdateInventory_AuraReinforce(const std::vector<MergeAuraReqInfo>& merged) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (merged.empty() || !backend) return;
    for (const auto& info : merged)
        if (auto aura = GearRequests::OwnedAura(*backend, info.ItemId)) {
            // The backend counts levels from 0 and the device from 1: a confirmed 4 is stored as
            // 5. Values are set, not added, so they replace what the taps had already changed.
            aura->ReinfoceLevel = info.ReinforceLevel + 1;
            aura->RemainingUses = info.RemainingUses;
        }
    RefreshAuraBonuses(*backend);
}

} // namespace game
