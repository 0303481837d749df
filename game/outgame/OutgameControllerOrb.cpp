// Orbs through the backend: the gem summon with its summon-level progress, promotions and merge locks
// decided by the backend, and level-ups paid in gold on the device, queued per orb and confirmed by one
// request once the player pauses. A batch the backend refuses gives the gold back and restores each
// orb's level from before the batch.
#include <algorithm>

#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GuideMissionController.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Sends orb requests through GearRequests under the loading cover and settles local state in their
// replies. A level-up starts in AddUpgradeOrb, which lets a hook apply the step at once;
// LevelUpReinforceCoroutine waits for a quiet second, LevelUpOrbReinforce_Request sends the batch,
// and NetRequestOrbLevelUp_Fail undoes it on failure. These methods share the request list, the
// gold spent so far and two flags: _orbUpgradePrc from the start of the routine until the batch is
// settled, _isOrbLevelUpNet while the request is out.
constexpr float kOrbPause = 1.f;
// Counted from the start of the routine and not reset by further steps, so steady tapping still
// sends a batch after about 30 seconds.
constexpr float kOrbLongest = 30.f;
constexpr float kOrbBatchDelay = 1.f;
constexpr int32_t kOrbSummonFailure = 160;

// Does nothing without a controller, so reply handlers can call it without a check of their own.
void ShowLoading(bool show) {
    if (OutgameController* controller = OutgameController::Instance()) show ? controller->ShowLoading() : controller->HideLoading();
}

} // namespace

void OutgameGearBackend::SummonOrb(const std::string& gachaId) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Catalog() || !backend->Inventory() || !backend->User()) return;
    const CatalogModel& catalog = *backend->Catalog();
    // Any other bundle goes out with no price to check.
    const int32_t price = std::max(gear::SummonPrice(gachaId, "orb", catalog.OrbGachaPrice, catalog.OrbGacha11Price, catalog.OrbGacha55Price), 0);
    // the gems changed since the last sync reach the balance before the backend prices the summon
    if (backend->TotalGem() < price) return;
    // The summon level is padded to two digits: level 3 adds _03 to the gacha id, level 12 adds
    // _12.
    const std::string bundle = gachaId + "_" + Format("{0:D2}", backend->User()->OrbGachaLevel);
    ShowLoading(true);
    SyncGemsThen(
        "SummonOrb",
        [bundle, price] {
            // Fetched again because this runs after the sync; the pointer from the outer call may
            // no longer hold.
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            if (!backend) return gear::HideLoading();
            GearRequests::SummonOrb(
                *backend, bundle, price,
                [](const std::vector<std::string>& orbIds, const std::vector<bool>& newFlags) {
                    OutgameController* controller = OutgameController::Instance();
                    ServerNetworkManager* live = ServerNetworkManager::Instance();
                    if (!controller || !live || !live->User()) return;
                    controller->HideLoading();
                    live->isOrbServerDataChanged = true;
                    // Stats are recomputed only when at least one orb of the summon is new.
                    if (std::find(newFlags.begin(), newFlags.end(), true) != newFlags.end())
                        outgame::RefreshStats();
                    UserModel& user = *live->User();
                    const int32_t count = static_cast<int32_t>(orbIds.size());
                    user.OrbGachaExp += count;
                    // At most one summon level per summon.
                    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
                    // Without settings the limit is 0, so a positive summon level does not rise.
                    const int32_t maxLevel = live->Setting() ? live->Setting()->MaxSummonLevel : 0;
                    if (balance && user.OrbGachaLevel < maxLevel)
                        if (const SummonInfoModel* row = balance->SummonInfoList.At(user.OrbGachaLevel))
                            if (auto need = ParseInt32(row->SummonExp); need && user.OrbGachaExp >= *need) {
                                // The surplus is carried over: with 95 points, 11 orbs and a need
                                // of 100, the total of 106 becomes one level and 6 points. If the
                                // rest also covers the next level, that one waits for the next
                                // summon. A missing row or unreadable need leaves the points to
                                // add up.
                                user.OrbGachaExp -= *need;
                                user.OrbGachaLevel += 1;
                            }
                    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
                    OutgameSummon::RefreshSummonPopup();
                    gear::CountSummon(*controller, *live, "ORB", count);
                    std::vector<bool> highlight;
                    for (const std::string& id : orbIds) {
                        const bool known = balance && balance->OrbInfo.FindFirst(
                                                          [&](const OrbInfoModel& o) { return o.Id == id; });
                        // Kept in step with orbIds, one flag per orb: item number 10 of a listed
                        // orb is highlighted, 9 is not. An id without a number counts as 0, and
                        // without balance data no orb is highlighted.
                        highlight.push_back(known && SummonController::ItemNumber(id).value_or(0) > 9);
                    }
                    GuideMissionController::Report(GuideMissionType::SUMMON, SummonType::ORB,
                                                   static_cast<int32_t>(orbIds.size()));
                    OutgameSummon::ShowSummonResult(SummonType::ORB, orbIds, newFlags, highlight);
                },
                gear::Failed(kOrbSummonFailure));
        },
        [] { gear::HideLoading(); });
}

void OutgameGearBackend::LevelUpOrbPromotion(const OrbPromotionLvUpReq& request,
                                             std::function<void(const OrbPromotionLvUpRes&)> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    ShowLoading(true);
    // Set before the request goes out, so the flag is already up whenever the reply comes.
    backend->isOrbServerDataChanging = true;
    GearRequests::LevelUpOrbPromotion(
        *backend, request,
        [onSuccess](const OrbPromotionLvUpRes& reply) {
            // The orb row clears the changing flag once it applied the reply.
            if (onSuccess) onSuccess(reply);
            ShowLoading(false);
        },
        [] {
            // A refusal brings no reply to apply, so the flag has to be cleared here.
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->isOrbServerDataChanging = false;
            ShowLoading(false);
        },
        0);
}

// Neither handler runs when there is no backend. After a refusal, onFailure is called last, once
// the changing flag is cleared and the cover is down.
void OutgameGearBackend::OrbMergeLock(const OrbMergeLockReq& request, std::function<void(const OrbMergeLockRes&)> onSuccess,
                                      std::function<void()> onFailure) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    ShowLoading(true);
    backend->isOrbServerDataChanging = true;
    GearRequests::OrbMergeLock(
        *backend, request,
        [onSuccess](const OrbMergeLockRes& reply) {
            if (onSuccess) onSuccess(reply);
            ShowLoading(false);
        },
        [onFailure] {
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->isOrbServerDataChanging = false;
            ShowLoading(false);
            if (onFailure) onFailure();
        },
        0);
}

void OutgameGearBackend::AddUpgradeOrb(const std::string& orbId, OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess) {
    // Steps are ignored while a batch is out, because its reply clears the whole list and the gold
    // sum, which would swallow a step added in between.
    if (_isOrbLevelUpNet) return;
    auto entry = std::find_if(_orbReinforceLvUpReqList.begin(), _orbReinforceLvUpReqList.end(),
                              [&](const OrbReinforceLvUpReq& r) { return r.id == orbId; });
    if (entry == _orbReinforceLvUpReqList.end()) {
        OrbReinforceLvUpReq made;
        made.id = orbId;
        _orbReinforceLvUpReqList.push_back(std::move(made));
        // push_back may move the vector's storage, so the iterator is taken anew.
        entry = std::prev(_orbReinforceLvUpReqList.end());
    }
    // Each accepted call restarts the pause: steps at 0, 0.6 and 1.2 seconds send the batch
    // shortly after 2.2.
    _orbUpgradeTime = 0;
    if (getInventoryCallbak) getInventoryCallbak(*entry, false);
    // One routine serves the whole batch, with the hook and handler of the call that started it.
    // On failure that hook is called for the other orbs' entries too, so it must go by the entry
    // it is given.
    if (!_orbUpgradePrc && _orbReinforceLvUpReqList.size() <= 1)
        StartCoroutine(LevelUpReinforceCoroutine(std::move(getInventoryCallbak), std::move(onSuccess)));
}

// Takes one level's gold and raises the orb on the device. Three paid steps from level 5 leave
// prevLevel 5 and currLevel 8. A step that can't be paid changes nothing, and a failure call
// returns at once because NetRequestOrbLevelUp_Fail restores gold and levels itself.
void OutgameGearBackend::ApplyOrbLevelUpStep(OrbReinforceLvUpReq& entry, bool isFailure) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (isFailure || !backend || !backend->Inventory()) return;
    auto orb = GearRequests::OwnedOrb(*backend, entry.id);
    if (!orb) return;
    // Read before the level rises, so it is the cost at the present level.
    const BigInteger price = orb->GoldLvUpCost();
    InventoryModel& inventory = *backend->Inventory();
    if (!outgame::CanPay(inventory.Gold, price)) return;
    inventory.Gold -= price;
    // Sums the gold of all orbs in the batch; this is the amount a failure pays back.
    OrbLvUpConsumeGold += price;
    // Zero marks an entry with no paid step yet, so only the first paid step records the level to
    // return to.
    if (entry.prevLevel == 0) entry.prevLevel = orb->Level;
    orb->Level += 1;
    entry.currLevel = orb->Level;
    outgame::RefreshTopbar();
}

void OutgameGearBackend::ApplyOrbLevelUpResult(const OrbReinforceLvUpRes& result) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    // The backend's levels replace the local ones, and ids the player doesn't own are skipped.
    // This comes before the refreshes below so that they work from the confirmed levels.
    for (const auto& info : result.orbLvUpInfolist)
        if (auto orb = GearRequests::OwnedOrb(*backend, info.id)) orb->Level = info.currLevel;
    backend->GetInventory_Orb();
    outgame::RefreshStats();
    if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(true, "ListItemOrb");
}

engine::Routine OutgameGearBackend::LevelUpReinforceCoroutine(OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess) {
    float remaining = kOrbLongest;
    _orbUpgradePrc = true;
    while (true) {
        // Tested before each wait, so a list emptied in the meantime ends the routine and frees
        // the flag for the next one.
        if (_orbReinforceLvUpReqList.empty()) {
            _orbUpgradePrc = false;
            co_return;
        }
        co_await engine::NextFrame();
        // Unscaled time keeps both clocks running at real speed when the game's time scale
        // changes.
        remaining -= engine::Time::unscaledDeltaTime();
        _orbUpgradeTime += engine::Time::unscaledDeltaTime();
        if (_orbUpgradeTime > kOrbPause || remaining <= 0) {
            // The routine's flag stays set until the batch is settled.
            LevelUpOrbReinforce_Request(std::move(getInventoryCallbak), std::move(onSuccess));
            _orbUpgradeTime = 0;
            co_return;
        }
    }
}

void OutgameGearBackend::LevelUpOrbReinforce_Request(OrbStepHook getInventoryCallbak, OrbBatchHandler onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) {
        NetRequestOrbLevelUp_Fail(getInventoryCallbak);
        return;
    }
    // Only the steps that were paid for are reported.
    std::vector<OrbReinforceLvUpReq> paid;
    for (const auto& entry : _orbReinforceLvUpReqList)
        if (entry.prevLevel > 0 && entry.currLevel > entry.prevLevel) paid.push_back(entry);
    // With nothing paid there is nothing to confirm or refund; clearing the flag and the list lets
    // the next step start a new routine.
    if (paid.empty()) {
        _orbUpgradePrc = false;
        _orbReinforceLvUpReqList.clear();
        return;
    }
    ShowLoading(true);
    _isOrbLevelUpNet = true;
    engine::Ref<OutgameGearBackend> self(*this);
    GearRequests::LevelUpOrbReinforce(
        *backend, paid,
        [self, onSuccess](const OrbReinforceLvUpRes& reply) {
            OutgameGearBackend* live = self.get();
            if (!live) return;
            live->_isOrbLevelUpNet = false;
            ShowLoading(false);
            // Called while the list and the gold sum still hold the batch; both are cleared only
            // afterwards.
            if (onSuccess) onSuccess(reply);
            live->_orbUpgradePrc = false;
            // Dropped without a refund, as the gold was already taken step by step.
            live->OrbLvUpConsumeGold = BigInteger();
            live->_orbReinforceLvUpReqList.clear();
        },
        [self, getInventoryCallbak] {
            OutgameGearBackend* live = self.get();
            if (!live) return;
            // Undone while _isOrbLevelUpNet is still set, so a hook that calls AddUpgradeOrb can't
            // change the list during the loop over it.
            live->NetRequestOrbLevelUp_Fail(getInventoryCallbak);
            live->_isOrbLevelUpNet = false;
            ShowLoading(false);
        },
        kOrbBatchDelay);
}

void OutgameGearBackend::NetRequestOrbLevelUp_Fail(const OrbStepHook& getInventoryCallbak) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Pays the batch back in one sum: steps of 100, 110 and 120 return 330. The sum is then zeroed
    // so that the same gold can't be returned twice.
    if (backend && backend->Inventory()) backend->Inventory()->Gold += OrbLvUpConsumeGold;
    OrbLvUpConsumeGold = BigInteger();
    for (auto& entry : _orbReinforceLvUpReqList) {
        // An entry whose step was never paid has no level to restore.
        if (auto orb = backend && entry.prevLevel > 0 ? GearRequests::OwnedOrb(*backend, entry.id) : nullptr) orb->Level = entry.prevLevel;
        // Called for unpaid entries as well; true tells the hook that this is the undo and not a
        // new step.
        if (getInventoryCallbak) getInventoryCallbak(entry, true);
    }
    _orbUpgradePrc = false;
    _orbReinforceLvUpReqList.clear();
    if (backend) {
        // Follows the loop so that inventory and stats are refreshed from the restored levels.
        backend->GetInventory_Orb();
        outgame::RefreshStats();
    }
}

} // namespace game
