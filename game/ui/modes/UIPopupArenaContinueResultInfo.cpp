/*
 * Shows the totals of a finished arena series from ConstantBattleData and resets the series flags
 * once the popup has closed.
 */
#include "game/ui/modes/UIPopupArenaContinueResultInfo.h"

#include "engine/ui/Text.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

void UIPopupArenaContinueResultInfo::Open() {
    UIPopup::Open();
    Refresh();
}

void UIPopupArenaContinueResultInfo::Refresh() {
    const ConstantBattleData& series = ConstantBattleData::Instance();
    SetLabel(_infoText, Format(UiText("desc_arena_continue_battle_result"), series.WinCount, series.HightContinueWinCount,
                               series.DefeatCount, series.AddPoint, series.continue_Win_Point));
}

// The flags fall only when closing has completed; from then on ShowContinueInfo does nothing until
// a new series sets IsConstantBattle.
void UIPopupArenaContinueResultInfo::OnPopupCloseCompleted() {
    ConstantBattleData& series = ConstantBattleData::Instance();
    series.IsEndArena = false;
    series.IsConstantBattle = false;
}

} // namespace game
