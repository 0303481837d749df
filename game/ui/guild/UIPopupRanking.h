// The rankings opened from the main screen: the stage ranking (tab 0) and the arena's day and all-season
// rankings, each read from the backend when its tab shows, the player's own place at the foot.
#pragma once

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
namespace engine {
class SceneObject;
}

namespace game {

class UIPopupRanking : public UIPopup {
public:
    /// 0 the stage, 1 the arena's day, 2 the arena's seasons.
    int currentTabId = 0;
    engine::Ref<engine::ui::RectTransform> listParent;
    engine::Ref<engine::ui::Text> myRankingText;

    void Open() override;
    void OpenWithValues(int tabId);
    void OnTabButtonClicked(int tabId);
    void Refresh() override;

    static inline engine::Ref<UIPopupRanking> instance;
};

UIPopupRanking& BuildUIPopupRanking(engine::SceneObject& canvas);
/// The main screen's ranking button: the ranking popup on the stage tab.
void ShowRankingPopup();

} // namespace game
