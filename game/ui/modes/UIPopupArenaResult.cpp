#include "game/ui/modes/UIPopupArenaResult.h"

#include "engine/ui/Text.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

void UIPopupArenaResult::OpenWithValues(const N_ArenaEndResult& endResult) {
    UIPopup::Open();
    SetLabel(resultText, UiText(endResult.win ? "arena_win" : "arena_lose"));
    SetLabel(pointText, Format(endResult.win ? "+{0}" : "-{0}", endResult.point));
    SetLabel(streakText, endResult.win && endResult.arenaPlayingInfo.ContinueWinCount > 1
                             ? Format("STREAK {0}  +{1}", endResult.arenaPlayingInfo.ContinueWinCount,
                                      endResult.continue_Win_Point)
                             : std::string());
}

void UIPopupArenaResult::Open() { Debug::LogWarning("UIPopupArenaResult shouldn't be open without parameters"); }

} // namespace game
