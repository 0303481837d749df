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
    SetLabel(battleCountText, Format("GAMES {0}", series.ArenaBattleCount));
    SetLabel(winDefeatText, Format("{0} W  {1} L", series.WinCount, series.DefeatCount));
    SetLabel(pointText, Format(series.AddPoint >= 0 ? "+{0}" : "{0}", series.AddPoint));
    SetLabel(streakText, Format("BEST STREAK {0}  +{1}", series.HightContinueWinCount, series.continue_Win_Point));
}

void UIPopupArenaContinueResultInfo::OnPopupCloseCompleted() {
    ConstantBattleData& series = ConstantBattleData::Instance();
    series.IsEndArena = false;
    series.IsConstantBattle = false;
}

} // namespace game
