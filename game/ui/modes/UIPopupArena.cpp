#include "game/ui/modes/UIPopupArena.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

constexpr engine::Vector2 kRowSize{900, 56};

const IN_GetArenaRewardResult* ArenaState() {
    const ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    return live ? live->ResultArenaRewardInfo.get() : nullptr;
}

} // namespace

std::string UIPopupArena::RankLine(const char* board, int32_t position, int32_t value, bool ranked) {
    if (!ranked) return Format("{0}  -", board);
    return Format("{0}  {1}  ({2})", board, UIViewMain::AddOrdinal(position + 1), value);
}

void UIPopupArena::Open() {
    UIPopup::Open(); // raised when shown already
    Refresh();
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes || !modes->arenaLobby.endResult) return;
    // the game just played shows on top once
    const N_ArenaEndResult result = *modes->arenaLobby.endResult;
    modes->arenaLobby.endResult.reset();
    modes->ShowArenaResultPopup(result);
}

void UIPopupArena::Refresh() {
    const OutgameControllerModes* modes = OutgameControllerModes::Instance();
    const IN_GetArenaRewardResult* state = ArenaState();
    const int32_t tickets = state ? state->arenaPlayingInfo.ArenaTicketCount : 0;
    SetLabel(ticketText, Format("TICKETS {0}", tickets));
    if (modes) {
        const auto& star = modes->arenaLobby.MyStarLeaderboardInfo;
        const auto& day = modes->arenaLobby.MyArenaDayLeaderboardInfo;
        SetLabel(myStarRankText, RankLine("SEASON", star ? star->Position : 0, star ? star->StatValue : 0,
                                          star && star->StatValue > 0));
        SetLabel(myDayRankText, RankLine("TODAY", day ? day->Position : 0, day ? day->StatValue : 0,
                                         day && day->StatValue > 0));
    }
    // tickets are bought only when none is left and a purchase is offered at all
    const bool buyable = state && tickets <= 0 && state->arenaData.ticketBuyGemCount > 0;
    if (buyTicketButton) buyTicketButton->gameObject().SetActive(buyable);
    RebuildRows();
}

void UIPopupArena::RebuildRows() {
    engine::ui::RectTransform* parent = listParent.get();
    const OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!parent || !modes) return;
    for (const auto& child : parent->gameObject().children())
        if (!child->IsDestroyed()) engine::Destroy(*child);
    const auto& board = modes->arenaLobby.StarLeaderboard;
    const size_t shown = std::min(board.size(), static_cast<size_t>(kRowsShown));
    for (size_t i = 0; i < shown; ++i) {
        const LeaderboardRow& row = board[i];
        const float y = static_cast<float>(shown - 1) * kRowSize.y / 2 - static_cast<float>(i) * kRowSize.y;
        engine::ui::RectTransform& box = layout::Box("Opponent Row", &parent->gameObject(), kRowSize, {0, y});
        layout::Fill(box, {0.18f, 0.18f, 0.24f, 1}).raycastTarget = false;
        engine::ui::Text& label = layout::Label("Row Text", &box.gameObject(), kRowSize, {}, 28);
        label.raycastTarget = false;
        label.SetText(Format("{0}. {1}  {2}", row.Position + 1, row.DisplayName, row.StatValue));
    }
}

void UIPopupArena::OnBattleButtonClicked() {
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes || modes->IsArenaOffestTime()) return;
    modes->ArenaStart_N();
}

void UIPopupArena::OnContinueBattleButtonClicked() {
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes || modes->IsArenaOffestTime()) return;
    ConstantBattleData::Instance().InitData();
    modes->ArenaStart_N();
}

void UIPopupArena::OnBuyTicketButtonClicked() {
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    engine::Ref<UIPopupArena> self(*this);
    modes->BuyArenaTicketBuyCount([self](bool) {
        if (UIPopupArena* popup = self.get()) popup->Refresh();
    });
}

} // namespace game
