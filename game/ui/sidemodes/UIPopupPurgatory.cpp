#include "game/ui/sidemodes/UIPopupPurgatory.h"

#include <string>

#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// The gem price of the next entry: the paid ones are priced by the entries left.
int32_t NextEntryPrice(const ServerNetworkManager& live) {
    const SettingModel* setting = live.Setting();
    const int32_t left = live.PurgatoryUserInfo.leftEnterCount;
    if (!setting || left < 1 || left > setting->PurgatoryExEnterCount) return 0;
    const auto& costs = setting->PurgatoryExEnterCost;
    if (costs.empty()) return 0;
    return costs[std::min(static_cast<size_t>(left - 1), costs.size() - 1)];
}

} // namespace

void UIPopupPurgatory::Open() {
    UIPopup::Open();
    Refresh();
}

bool UIPopupPurgatory::CanBattle() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !live->Inventory()) return false;
    const PurgatoryUserInfoModel& info = live->PurgatoryUserInfo;
    const int32_t floors = balance ? static_cast<int32_t>(balance->PurgatoryStageInfo.size()) : 0;
    return info.leftEnterCount > 0 && info.clearedFloor < floors && live->Inventory()->Gem() >= NextEntryPrice(*live);
}

bool UIPopupPurgatory::CanSweep() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->Inventory()) return false;
    const PurgatoryUserInfoModel& info = live->PurgatoryUserInfo;
    return info.leftEnterCount > 0 && info.clearedFloor > 0 && live->Inventory()->Gem() >= NextEntryPrice(*live);
}

void UIPopupPurgatory::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const PurgatoryUserInfoModel& info = live->PurgatoryUserInfo;
    SetLabel(floorText, Format(UiText("purgatory_floor_text"), info.clearedFloor + 1));
    const int32_t price = NextEntryPrice(*live);
    SetLabel(infoText, "LEFT " + std::to_string(info.leftEnterCount) +
                           (price > 0 ? "   NEXT ENTRY " + std::to_string(price) + " GEMS" : std::string()));
    if (auto* b = battleButton.get()) b->SetInteractable(CanBattle());
    if (auto* b = sweepButton.get()) b->SetInteractable(CanSweep());
}

void UIPopupPurgatory::OnBattleButtonClicked() {
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastBattleClick < 0.5) return;
    lastBattleClick = now;
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->PurgatoryStart();
}

void UIPopupPurgatory::OnSweepButtonClicked() {
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->PurgatorySweep(1);
}

} // namespace game
