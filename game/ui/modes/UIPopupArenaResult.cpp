/*
 * Shows one arena battle's outcome from a copy of its end result, which OpenWithValues stores
 * before it opens and fills the popup.
 */
#include "game/ui/modes/UIPopupArenaResult.h"

#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

void UIPopupArenaResult::OpenWithValues(const N_ArenaEndResult& endResult) {
    _arenaEndResult = endResult;
    UIPopup::Open();
    Refresh();
}

// Prefers the streak in the live arena record and falls back to the one that came with the result
// when there is no record.
void UIPopupArenaResult::Refresh() {
    // the streak is the arena record's, refreshed after the battle
    const ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    const int32_t streak = live && live->ResultArenaRewardInfo ? live->ResultArenaRewardInfo->arenaPlayingInfo.ContinueWinCount
                                                               : _arenaEndResult.arenaPlayingInfo.ContinueWinCount;
    const N_ArenaEndResult& r = _arenaEndResult;
    SetLabel(resultText, UiText(r.win ? "arena_win" : "arena_lose"));
    if (!r.win) return SetLabel(pointText, Format(UiText("arena_sub_point"), r.point));
    // The bonus and the streak line need at least two wins in a row: a streak of 1 shows plain
    // points, a streak of 2 shows both.
    if (streak > 1)
        return SetLabel(pointText, Format(UiText("arena_add_point2"), r.point, r.continue_Win_Point) + "\n" +
                                       Format(UiText("arena_continue_win_count"), streak));
    SetLabel(pointText, Format(UiText("arena_add_point"), r.point));
}

// Does not call the base Open, so the popup stays closed when no result was given.
void UIPopupArenaResult::Open() { Debug::LogWarning("UIPopupArenaResult shouldn't be open without parameters"); }

} // namespace game
