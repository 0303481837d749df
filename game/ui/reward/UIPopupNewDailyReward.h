// The daily calendars, one popup per kind: the backend's table of days with the claimed days marked,
// the one claimable day open while a claim waits, and a countdown to the next UTC midnight while none
// does. UIPopupNewDailyReward does the work; the other three only fix their kind.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/model/DailyRewardListModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class GridLayoutGroup;
class Text;
} // namespace engine::ui

namespace game {

/// One day of a calendar.
class ListItemDailyReward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> indexText, itemIdText, itemCountText;
    engine::Ref<engine::ui::Button> getButton;
    engine::Ref<engine::SceneObject> blockPanelReceived, blockPanelLocked, outlineObject;
    DailyRewardType _type = DailyRewardType::Daily;
    double lastClickTimeStampMilliseconds = 0;

    void UpdateEntity(DailyRewardType type, int32_t index, const DailyRewardModel& day, bool isReceived, bool isLocked);
    /// The claim; a tap within 500 ms of the last accepted one is dropped.
    void OnDailyRewardClicked();
    /// The count from which a day is highlighted.
    static int64_t HighlightThreshold(DailyRewardType type, const std::string& itemId, int32_t highlightValue);
};

class UIPopupNewDailyReward : public UIPopup {
public:
    engine::Ref<engine::ui::RectTransform> dailyRewardListParentTransform;
    engine::Ref<engine::ui::GridLayoutGroup> _dailyRewardList;
    engine::Ref<engine::ui::Text> nextRewardTimeText;
    std::vector<DailyRewardModel> DailyRewardList;
    DailyRewardType _type = DailyRewardType::NewUser;
    bool needUpdateNextRewardTimeCoolDown = false;
    float nextRewardTimeCoolDownPassed = 0;
    int32_t nextRewardLeftTime = 0;
    engine::Vector2 originalSize;

    virtual void OpenWithValues();
    void OpenWithValuesAfter();
    void Refresh() override;
    void Close() override;
    void UpdateNextRewardTimeCoolDown();
    /// "time_hours" from an hour on, "time_get_soon" below a minute of the hour, else "time_mins".
    static std::string TimeFormatConverter(int32_t seconds);
    /// Whether day i (1-based) is received and whether it is locked, for claimed counter c.
    struct DayState {
        bool received = false;
        bool locked = true;
    };
    static DayState StateOfDay(int32_t i, int32_t claimed, int32_t tickets, bool allLocked);
    /// Seconds from the server clock's now to the next UTC midnight.
    static int32_t SecondsToMidnight();

    static constexpr const char* kNewbiePackage = "bundle_package_newbie";

protected:
    void Awake() override;
    void Update() override;
    /// Every day not received is locked (the newbie calendar before the package is bought).
    virtual bool AllLocked() const { return false; }
    void StartCountdown();
};

class UIPopupDailyReward : public UIPopupNewDailyReward {
public:
    UIPopupDailyReward() { _type = DailyRewardType::Daily; }
};
class UIPopupSpecialDailyReward : public UIPopupNewDailyReward {
public:
    UIPopupSpecialDailyReward() { _type = DailyRewardType::Special; }
};
/// The newbie package's calendar: its days unlock once the package is bought, which its purchase area
/// (the package's VIP points, the buy button with the store price, the refund link) offers.
class UIPopupNewbiePackageDailyReward : public UIPopupNewDailyReward {
public:
    static constexpr const char* NEWBIE_PACKAGE_NAME = kNewbiePackage;

    UIPopupNewbiePackageDailyReward() { _type = DailyRewardType::NewbiePackage; }

    engine::Ref<engine::ui::Text> _buyButtonText;
    engine::Ref<engine::ui::Button> _purchaseButton;
    engine::Ref<engine::ui::Text> _vipText;
    /// Each day's label and name label, in day order, found on the day rows at every refresh.
    std::vector<engine::Ref<engine::ui::Text>> dayTexts, nameTexts;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color receivedColor{0.55f, 0.55f, 0.55f, 1};
    engine::Ref<engine::SceneObject> refundObj;

    void Refresh() override;
    /// The buy button: disabled until the next refresh, and the package goes to the store.
    void OnPurchaseButtonClicked();
    void OnRefundLink();

protected:
    bool AllLocked() const override;
};

} // namespace game
