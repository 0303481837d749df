// Today's playtime and its rewards: one row per reward of the table, claimed, claimable or still ahead,
// refreshed every frame while open; the claim button takes every reached reward at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/shell/Timer.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemPlaytimeReward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> _timeText, _rewardCount, _itemText;
    engine::Ref<engine::SceneObject> _redDot, _blockPanel;
    int32_t targetTime = 0;

    void UpdateEntity(const std::string& itemType, int32_t time, int32_t rewardCount);
    void SetReceivedReward();
    void SetReceivableReward();
};

class UIPopupPlaytimeReward : public UIPopup {
public:
    engine::Ref<engine::ui::RectTransform> _listParent;
    engine::Ref<engine::ui::Text> _playtimeText;
    engine::Ref<engine::ui::Button> _receiveButton;
    std::vector<engine::Ref<ListItemPlaytimeReward>> _playtimeRewardList;
    /// Server time of the last accepted claim tap.
    UtcTime lastClickTime = UtcTime::min();

    void Open() override;
    void Refresh() override;
    void OnReceivePlaytimeRewardClicked();
    /// The indexes a claim takes: from the next one while its target is reached.
    static std::vector<int32_t> ReachedIndexes(const DailyPlaytimeInfo& playtime, const PlaytimeRewardListModel& table);

protected:
    void Update() override;
};

} // namespace game
