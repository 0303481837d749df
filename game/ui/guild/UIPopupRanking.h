// The rankings opened from the main screen: the stage ranking (tab 0) and the arena's day and all-season
// rankings, each read from the backend when its tab shows, the player's own row over the top rows.
#pragma once

#include <array>
#include <functional>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
} // namespace engine::ui
namespace engine {
class SceneObject;
}

namespace game {

class ListItemRanking;
class UITab;
struct RankingModel;

class UIPopupRanking : public UIPopup {
public:
    /// 0 the stage, 1 the arena's day, 2 the arena's seasons.
    int currentTabId = 0;
    engine::Ref<UITab> uiTab;
    engine::Ref<ListItemRanking> myRankingStage, myRankingArena, myRankingTotalArena;
    engine::Ref<engine::ui::RectTransform> rankingStageListParentTransform, rankingArenaListParentTransform,
        rankingTotalArenaListParentTransform;
    std::function<ListItemRanking&(engine::SceneObject& parent)> rankingRowTemplate;

    void Open() override;
    void OpenWithValues(int tabId);
    void OnTabButtonClicked(int tabId);
    /// Reloads the current tab's leaderboard and rebuilds its rows; a failed load keeps them.
    void Refresh() override;
    void RefreshStageRankingList();
    void RefreshArenaRankingList();
    void RefreshTotalArenaRankingList();
    void FocusItems();
    void Close() override;

    static inline engine::Ref<UIPopupRanking> instance;

private:
    void SelectTab(int tabId);
    /// The arena tabs' own row and rows from that leaderboard.
    void RefreshScoreList(const RankingModel& board, const engine::Ref<ListItemRanking>& own,
                          const engine::Ref<engine::ui::RectTransform>& parent);
};

UIPopupRanking& BuildUIPopupRanking(engine::SceneObject& canvas);
/// The main screen's ranking button: the ranking popup on the stage tab.
void ShowRankingPopup();

} // namespace game
