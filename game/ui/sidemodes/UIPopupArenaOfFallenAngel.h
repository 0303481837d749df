// The fallen-angel arena's lobby: the two bosses' tabs, the chosen boss's picture, score grade, pending
// reward and entries (free ones plus keys), its leaderboard in a recycling list with the player's own
// row, and the start, sweep (through the sweep dialog, one entry a run) and rules buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/ui/list/ScrollItemInfo.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ScrollViewAdapter;

/// One leaderboard row of the boss.
class ListItemArenaOfFallenAngelRanking : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> _rankText, _nameText, _scoreText;
    std::array<Ref<engine::SceneObject>, 3> _rankIconList;
    Ref<engine::SceneObject> _myBackGround, _otherBackGround;

    void UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t score);
};

class UIPopupArenaOfFallenAngel : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    bool _isChanged = false;
    Ref<engine::ui::Image> _mainIllustrate, _rewardImage, _michaelTabImage, _urielTabImage, _enterCurrencyImage;
    Ref<engine::ui::Text> _scoreRankText, _rewardCountText, _requireText;
    Ref<engine::ui::Button> _startButton, _sweepButton;
    Ref<engine::ui::RectTransform> _rowTemplate;
    Ref<ScrollViewAdapter> _rankingList;
    Ref<ListItemArenaOfFallenAngelRanking> _myRankProfile;
    engine::Color _michaelIllustrate{0.75f, 0.8f, 0.95f, 1}, _UrielIllustrate{0.95f, 0.55f, 0.35f, 1};
    engine::Color _skyStoneIcon{0.6f, 0.85f, 1, 1}, _skyEmberIcon{1, 0.5f, 0.25f, 1};
    engine::Color _tabActive{0.85f, 0.62f, 0.2f, 1}, _tabDeactive{0.3f, 0.3f, 0.36f, 1};
    engine::Color _mechaelEnterKey{0.8f, 0.85f, 1, 1}, _urielEnterKey{1, 0.65f, 0.4f, 1};

    /// Opens with the state already refreshed: the chosen boss's view.
    void OpenWithoutServerAPI();
    /// Opens and refreshes the state from the backend.
    void Open() override;
    void Refresh() override;
    void RefreshByMichaelUI();
    void RefreshByUrielUI();
    void Close() override;
    void CloseWithOutShowRightTopContent(std::function<void()> onSuccess = {});

    void OnMichaelTabClicked();
    void OnUrielTabClicked();
    void OnStartClicked();
    void OnSweepClicked();
    void OnInfoButtonClicked();

    void InitializeMyRank();
    void InitializeScrollView();
    std::pair<std::optional<ScrollItemInfo>, engine::ui::RectTransform*> CreateScrollItem(int index);
    std::optional<ScrollItemInfo> UpdateScrollItem(int index, ScrollItemInfo& info, engine::ui::RectTransform& row);

    /// Free entries left plus the boss's keys.
    int32_t EntriesLeft() const;
    /// The chosen boss's score grade; 0 for none.
    int32_t ScoreRank() const;

private:
    UIViewMain* MainView();
    void RefreshBoss(int32_t type);
    void OnTabClicked(int32_t type);
    engine::Ref<UIViewMain> _uiViewMain;
};

} // namespace game
