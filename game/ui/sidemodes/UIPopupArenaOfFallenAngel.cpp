#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

struct BossState {
    int32_t left = 0, keys = 0, rank = 0, reward = 0, currency = 0;
};

BossState Selected(const ServerNetworkManager& live) {
    const InventoryModel* inventory = live.Inventory();
    if (live.fallenAngelType == 1)
        return {live.urielLeftEnterCount, inventory ? inventory->KeyOfUriel : 0, live.urielScoreRank,
                live.urielRewardCount, inventory ? inventory->SkyEmber : 0};
    return {live.michaelLeftEnterCount, inventory ? inventory->KeyOfAngel : 0, live.michaelScoreRank,
            live.michaelRewardCount, inventory ? inventory->SkyStone : 0};
}

} // namespace

void UIPopupArenaOfFallenAngel::OpenWithoutServerAPI() {
    if (!gameObject().activeSelf()) UIPopup::Open();
    Refresh();
}

int32_t UIPopupArenaOfFallenAngel::EntriesLeft() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return 0;
    const BossState state = Selected(*live);
    return state.left + state.keys;
}

void UIPopupArenaOfFallenAngel::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const BossState state = Selected(*live);
    SetLabel(bossText, live->fallenAngelType == 1 ? "URIEL" : "MICHAEL");
    SetLabel(infoText, "FREE " + std::to_string(state.left) + "   KEYS " + std::to_string(state.keys) + "   RANK " +
                           std::to_string(state.rank) + "   REWARD " + std::to_string(state.reward) + "   HELD " +
                           std::to_string(state.currency));
    if (auto* b = startButton.get()) b->SetInteractable(EntriesLeft() > 0);
    if (auto* b = sweepButton.get()) b->SetInteractable(EntriesLeft() > 0 && state.rank > 0);
    if (auto* b = michaelTab.get()) b->SetInteractable(live->fallenAngelType != 0);
    if (auto* b = urielTab.get()) b->SetInteractable(live->fallenAngelType != 1);
}

void UIPopupArenaOfFallenAngel::InitializeMyRank() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    const ArenaRankModel& mine = live->fallenAngelRank.MyRankingModel;
    SetLabel(myRankText, mine.position > 0 ? "#" + std::to_string(mine.position) + " " + mine.name + "  " +
                                                 std::to_string(mine.score)
                                           : std::string("-"));
}

void UIPopupArenaOfFallenAngel::InitializeScrollView() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    std::string lines;
    const auto& list = live->fallenAngelRank.RankingList;
    for (size_t i = 0; i < std::min<size_t>(list.size(), 10); ++i)
        lines += "#" + std::to_string(list[i].position) + " " + list[i].name + "  " + std::to_string(list[i].score) + "\n";
    SetLabel(rankingText, lines);
}

void UIPopupArenaOfFallenAngel::OnTabButtonClicked(int32_t fallenAngelType) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    live->fallenAngelType = fallenAngelType;
    Refresh();
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->InitArenaOfFallenAngel(std::nullopt);
}

void UIPopupArenaOfFallenAngel::OnStartButtonClicked() {
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->ArenaOfFallenAngelStart();
}

void UIPopupArenaOfFallenAngel::OnSweepButtonClicked() {
    if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) flows->SweepArenaOfFallenAngel(1);
}

} // namespace game
