// The knight road through the backend: torch level-ups collected while the torch screen is open go out
// in one request when it closes; the promotion is one request. The backend prices both in sky embers and
// holds the caps; the answers set the torches, the promotion and the embers, and the bonuses follow.
#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"

namespace game {

namespace {

// The torch cap of the promotion level; 0 without its row.
int32_t TorchCap(int32_t promotion) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return 0;
    for (const auto& row : balance->KnightRoadInfo.PromotionInfo)
        if (row.Id == promotion) return row.TorchMaxLevel;
    return 0;
}

void RoadChanged(ServerNetworkManager& backend) {
    backend.ApplyKnightRoadBonusStat();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

GearRequests::Action Finished(std::function<void(bool)> callback, bool success) {
    return [callback = std::move(callback), success] {
        gear::HideLoading();
        if (ServerNetworkManager* live = ServerNetworkManager::Instance(); live && success) RoadChanged(*live);
        if (callback) callback(success);
    };
}

} // namespace

bool OutgameGearBackend::AddTorchLevelUp(TorchOption option, int32_t count) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || count < 1 || option == TorchOption::NONE || option == TorchOption::MAX_CNT) return false;
    const std::string name = EnumName(option);
    const auto& torches = backend->OwnedTorchList();
    auto torch = std::find_if(torches.begin(), torches.end(), [&](const auto& t) { return t && t->Option() == option; });
    const int32_t level = torch != torches.end() ? (*torch)->Level() : 1;
    auto pending = std::find_if(torchLevelUps.begin(), torchLevelUps.end(), [&](const TorchReinforceReq& r) { return r.option == name; });
    const int64_t queued = pending != torchLevelUps.end() ? pending->levelUpCount : 0;
    if (int64_t{level} + queued + count > TorchCap(backend->KnightRoadPromotionLevel())) return false;
    if (pending != torchLevelUps.end()) {
        pending->levelUpCount += count;
    } else {
        TorchReinforceReq entry;
        entry.option = name;
        entry.levelUpCount = count;
        torchLevelUps.push_back(std::move(entry));
    }
    return true;
}

void OutgameGearBackend::CloseKnightRoadTorch(std::function<void(bool)> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (torchLevelUps.empty() || !backend) {
        if (callback) callback(torchLevelUps.empty());
        return;
    }
    std::vector<TorchReinforceReq> collected;
    collected.swap(torchLevelUps);
    OutgameController::Instance()->ShowLoading();
    GearRequests::ReinforceKnightRoadTorch(*backend, collected, Finished(callback, true), Finished(callback, false));
}

void OutgameGearBackend::LevelUpKnightRoadPromotion(std::function<void(bool)> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::LevelUpKnightRoadPromotion(*backend, Finished(callback, true), Finished(callback, false));
}

} // namespace game
