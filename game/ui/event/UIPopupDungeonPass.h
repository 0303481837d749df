// The dungeon pass's screen: the level reached and the points to the next, both paid passes with their
// buffs, VIP points and prices, and a row per level with its normal, special and premium rewards; one
// request claims every reward that can be claimed. Buying a pass goes through the store.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class Event_DungeonPassEvent;

class ListItemDungeonPassReward;

class ListItemDungeonPassRewardSub : public engine::Behaviour {
public:
    struct Data {
        int32_t subId = -1; // the row's position in the event's rows
        EventItemsModel eventItemsModel;
        bool hasPass = false;
        int32_t lastIdx = 0;
    };
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::SceneObject> Lock, Received;
    bool isLock = false;
    Data data;

    void UpdateEntity(const Data& cell, bool locked, bool received);
};

class ListItemDungeonPassReward : public engine::Behaviour {
public:
    std::vector<engine::Ref<ListItemDungeonPassRewardSub>> subList;
    double lastClickTimeStampMilliseconds = -1e18;
    std::function<void()> purchargeAllReward;

    void UpdateEntity(int64_t haveCost, const std::vector<ListItemDungeonPassRewardSub::Data>& datas, std::function<void()> claimAll);
    /// A cell's tap: the claim of everything claimable, at most once in 500 ms.
    void OnPurchargeItem();
};

class UIPopupDungeonPass : public UIPopup {
public:
    static constexpr const char* DungeonPassSpecialPID = "bundle_dungeon_pass_sepcial";
    static constexpr const char* DungeonPassPremiumPID = "bundle_dungeon_pass_premium";
    using RowTemplate = std::function<ListItemDungeonPassReward&(engine::SceneObject& list)>;

    // the design
    RowTemplate _rowTemplate;
    engine::Ref<engine::SceneObject> dungeonPassRewardListParentTransform;
    engine::Ref<engine::ui::Button> getAllButton, specialBuyButton, premiumBuyButton;
    engine::Ref<engine::SceneObject> specialPassText, premiumPassText;
    engine::Ref<engine::ui::Text> durationText, passLevelText, passPointText, specialPriceText, premiumPriceText,
        specialAttackBuffText, specialGoldBuffText, specialVipText, premiumAttackBuffText, premiumGoldBuffText, premiumVipText;
    engine::Ref<engine::ui::Image> passPointSlider; // a bar filled 0 to 1
    /// The refund policy's link, shown in Korean only.
    engine::Ref<engine::SceneObject> refundObj;

    Event_ID eventID = Event_ID::None;
    std::vector<EventItemsModel> premiumDatas, specialDatas, normalDatas;
    bool opened = false;
    int64_t haveCost = 0;
    std::vector<int64_t> pointCounts;
    bool needSync = false;
    std::vector<engine::Ref<ListItemDungeonPassReward>> rows;

    void Open() override;
    void Refresh() override;
    void Close() override;
    /// The positions in the event's rows of every reward claimable now, in row order.
    std::vector<int32_t> GetPurchasableItemIdx() const;
    void OnPurchargeAllItem();
    /// 0 the special pass, any other the premium.
    void OnBuyButtonClicked(int passNo);
    void OnRefundLink();
    /// Back to the first level's row.
    void FocusItems();
    Event_DungeonPassEvent* EventMain() const;

    /// The level shown and the progress to the next, by the thresholds: (level, shown, span, bar);
    /// span 0 at the last level.
    struct Progress {
        int32_t level = 1;
        int64_t shown = 0, span = 0;
        float bar = 0;
    };
    static Progress LevelOf(int64_t points, const std::vector<int64_t>& thresholds);
};

} // namespace game
