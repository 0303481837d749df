// What the player just received: one row per reward with a count other than 0 (its item and count).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/model/ArenaRecords.h"
#include "game/model/PostListModel.h"
#include "game/model/RewardListModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemReceivedReward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> itemNameText, itemCountText;
    void UpdateEntity(const std::string& itemId, const std::string& itemCount);
};

class UIPopupReceivedReward : public UIPopup {
public:
    engine::Ref<engine::ui::RectTransform> listParentTransform;
    RewardListModel receivedInfo;
    std::function<void()> onClose;

    /// The rewards replace the list.
    void OpenWithValues(const std::vector<RewardModel>& rewards);
    /// The mails' attachments replace the list.
    void OpenWithValues(const PostRewardListModel& received);
    /// Rewards by kind and count (the naming titles') replace the list.
    void OpenWithValues(const std::vector<GameItemType>& rewardItemTypes, const std::vector<int64_t>& counts);
    /// The rewards of a list replace the list; an empty one opens nothing.
    void OpenWithValues(const RewardListModel& rewards);
    /// The list back at its top.
    void FocusItems();
    /// One row of that id and count text; `close` runs once the popup has closed.
    void OpenWithValues(const std::string& itemId, const std::string& count, std::function<void()> close = {});
    /// The rewards are needed: this only warns.
    void Open() override;
    void Close() override;
    void ItemsReset() { receivedInfo.ItemList.clear(); }
    /// The arena's star, daily and top-rank rewards, appended in the order they are added.
    void AddArenaStarItem(const EventRewardItem& item) { AddArenaItem(item); }
    void AddArenaDayItem(const EventRewardItem& item) { AddArenaItem(item); }
    void AddArenaHighRankItem(const EventRewardItem& item) { AddArenaItem(item); }
    /// The arena's rewards gathered by the adders: an empty list opens nothing and answers false; otherwise
    /// a running arena series stops and the popup opens.
    bool OpenWithValues();
    bool IsReceivedInfo() const { return !receivedInfo.ItemList.empty(); }
    /// The rows shown: the rewards whose count is not 0.
    std::vector<engine::Ref<ListItemReceivedReward>> Rows() const;

private:
    void AddArenaItem(const EventRewardItem& item) { receivedInfo.ItemList.push_back(RewardModel::FromEventRewardItem(item)); }
    void Rebuild();
    ListItemReceivedReward& AddRow();
};

} // namespace game
