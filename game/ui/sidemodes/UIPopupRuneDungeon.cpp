#include "game/ui/sidemodes/UIPopupRuneDungeon.h"

#include <algorithm>
#include <string>

#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/ui/UiText.h"

namespace game {

int32_t UIPopupRuneDungeon::FloorCount() const { return static_cast<int32_t>(RuneDungeonModel::FloorInfoList().size()); }

void UIPopupRuneDungeon::Open() {
    UIPopup::Open();
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance())
        selectedFloor = std::max(live->BestRuneFloorUnlocked(), 1);
    Refresh();
}

void UIPopupRuneDungeon::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const int32_t unlocked = live->BestRuneFloorUnlocked();
    const int32_t cleared = live->HightestRuneFloorCleareded();
    const int32_t left = live->RuneDungeon().DailyLimitLeft;
    selectedFloor = std::clamp(selectedFloor, 1, std::max(unlocked, 1));
    SetLabel(floorText, UiText("title_rune_dungeon") + " " + std::to_string(selectedFloor) + "F");
    SetLabel(infoText, "LEFT " + std::to_string(left) + "   UNLOCKED " + std::to_string(unlocked) + "F   CLEARED " +
                           std::to_string(cleared) + "F");
    if (auto* b = battleButton.get()) b->SetInteractable(left > 0 && selectedFloor <= unlocked);
    if (auto* b = sweepButton.get()) b->SetInteractable(left > 0 && selectedFloor <= cleared);
    if (auto* b = unlockButton.get()) b->SetInteractable(unlocked < FloorCount() && cleared >= unlocked);
    if (auto* b = previousButton.get()) b->SetInteractable(selectedFloor > 1);
    if (auto* b = nextButton.get()) b->SetInteractable(selectedFloor < unlocked);
}

void UIPopupRuneDungeon::OnPreviousFloorButtonClicked() {
    --selectedFloor;
    Refresh();
}

void UIPopupRuneDungeon::OnNextFloorButtonClicked() {
    ++selectedFloor;
    Refresh();
}

void UIPopupRuneDungeon::OnBattleButtonClicked() {
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastBattleClick < 0.5) return;
    lastBattleClick = now;
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->OnRuneDungeonBattle(selectedFloor);
}

void UIPopupRuneDungeon::OnSweepButtonClicked() {
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->SweepRuneDungeon(selectedFloor, 1);
}

void UIPopupRuneDungeon::OnUnlockButtonClicked() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
    if (live && flows) flows->UnlockRuneDungeonFloor(live->BestRuneFloorUnlocked() + 1);
}

} // namespace game
