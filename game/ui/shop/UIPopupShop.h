// The shop: real-money packages, gem bundles, gold bundles bought with gems, the VIP-point exchange,
// the kill-count event's exchange and costume packages, each a tab listing what the catalog offers and
// the player may still buy. Every purchase goes through the out-of-battle controller.
#pragma once

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/CatalogModel.h"
#include "game/model/Event_ID.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class GridLayoutGroup;
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

class EventMainInterface;
class ListItemEventItem;
class UITab;

/// A normal package: name, contents, VIP points, price, and for a package sold per period the
/// purchases left.
class ListItemNormalPackage : public engine::Behaviour {
public:
    std::vector<std::string> backgroundSpriteList;
    engine::Ref<engine::ui::Image> packageBackground;
    std::vector<std::string> nameSpriteList;
    engine::Ref<engine::ui::Image> nameBackground;
    std::vector<engine::Ref<engine::ui::Text>> packageNameTextList;
    engine::Ref<engine::ui::Text> purchaseInfoText;
    engine::Ref<engine::SceneObject> nameWithLimit;
    engine::Ref<engine::SceneObject> nameWithoutLimit;
    engine::Ref<engine::ui::Text> vipPointText;
    engine::Ref<engine::ui::Text> packageContentsText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> purchaseButton;
    std::string normalPackageId;
    bool needToCheckAvailablity = false;

    void UpdateEntity(const std::string& id, const std::string& packageValue, int32_t packageBackgroundIndex,
                      int32_t rewardValue0, int32_t rewardValue1, int32_t rewardValue2, int32_t vipReward,
                      int32_t bonusStatReward, const std::string& price, bool isAvailable, int32_t purchasedCount,
                      int32_t allowedPurchaseCount, int32_t rewardEchoStone);
    void SetRepurchasablePackage(int32_t allowedPurchaseCount, int32_t purchasedCount, const std::string& textData1,
                                 const std::string& textData2);
    void SetNameActive(bool valueWithLimit, bool valueWithoutLimit);
    void OnPurchaseButton();
    /// The name background's sprite position for a package background index (3 shares the first).
    static int32_t NameBackgroundIndex(int32_t packageBackgroundIndex) {
        return packageBackgroundIndex == 3 ? 0 : packageBackgroundIndex;
    }
};

class ListItemGem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> vipRewardText;
    engine::Ref<engine::ui::Text> gemAmountText;
    engine::Ref<engine::ui::Image> thumbnailImage;
    engine::Ref<engine::ui::Button> purchaseButton;
    engine::Ref<engine::ui::Text> gemBonusInfoText;
    engine::Ref<engine::SceneObject> gemBonusTag;
    std::string gemPackageId;

    void UpdateEntity(const std::string& id, int32_t givingAmount, int32_t vipReward, const std::string& price,
                      bool isGemBonus);
    void OnPurchaseButton();
};

class ListItemGold : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> goldAmountText;
    engine::Ref<engine::ui::Image> thumbnailImage;
    std::string goldBundleId;

    void UpdateEntity(const std::string& id, int32_t goldWeight, const std::string& price);
    void OnPurchaseButton();
};

/// A costume package, for real money or for gems, with its preview.
class ListItemCostumePackage : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Text>> packageNameTextList;
    engine::Ref<engine::ui::Text> vipPointText;
    engine::Ref<engine::ui::Text> packageContentsText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Button> purchaseButton;
    engine::Ref<engine::ui::Text> _gemPriceText;
    engine::Ref<engine::ui::Button> _gemPurchaseButton;
    engine::Ref<engine::ui::Button> _previewButton;
    CostumePackageModel _costumePackage;

    void UpdateEntity(const CostumePackageModel& costumePackage);
    void OnPurchaseButton();
    void OnPreviewButtonClicked();
    /// The item ids of the package's bundle.
    static std::vector<std::string> BundledItemIds(const CostumePackageModel& package);
};

class UIPopupShop : public UIPopup {
public:
    enum TAB_IDX { PACKAGE = 0, GEM = 1, GOLD = 2, KEY = 3, EVENT = 4, COSTUME = 5 };
    static constexpr const char* kPackageRowTemplate = "List Item Normal Package";
    static constexpr const char* kGemRowTemplate = "List Item Gem";
    static constexpr const char* kGoldRowTemplate = "List Item Gold";
    static constexpr const char* kCostumeRowTemplate = "List Item Costume Package";
    static constexpr const char* kEventRowTemplate = "List Item Event Item";

    /// The event kind whose exchange the EVENT tab offers.
    EVENT_TYPE _eventType = EVENT_TYPE::MonsterKillCountEvent;
    Event_ID _eventID = Event_ID::None;

    engine::Ref<UITab> uiTab;
    /// The row of tab buttons; its cells are widened to share the row once the event's tab shows.
    engine::Ref<engine::ui::GridLayoutGroup> _tabButtons;
    engine::Ref<engine::SceneObject> refundPolicy;
    engine::Ref<engine::ui::RectTransform> packageListParentTransform;
    engine::Ref<engine::SceneObject> costumeTabButton;
    engine::Ref<engine::ui::RectTransform> costumeListParentTransform;
    engine::Ref<engine::ui::RectTransform> gemListParentTransform;
    engine::Ref<engine::ui::RectTransform> goldListParentTransform;
    engine::Ref<engine::ui::Text> vipRewardInfo;
    engine::Ref<engine::ui::Text> vipTicketInfo;
    engine::Ref<engine::ui::Button> requestVIPRewardButton;
    engine::Ref<engine::SceneObject> _eventShopTab;
    bool _isJustify = false;
    engine::Ref<engine::SceneObject> _eventShopReddot;
    engine::Ref<engine::ui::Image> _eventImage;
    engine::Ref<engine::ui::Image> _tokenIcon;
    engine::Ref<engine::ui::Text> _tokenCount;
    engine::Ref<engine::ui::Text> _exchangeCount;
    engine::Ref<engine::ui::Text> _info;
    engine::Ref<engine::ui::RectTransform> _eventItemListParentTransform;
    /// Made on the first refresh of the EVENT tab and kept for the popup's life.
    std::optional<std::vector<engine::Ref<ListItemEventItem>>> _eventItemList;
    bool isRefreshFirst = true;
    engine::Ref<engine::ui::ScrollRect> packageRect, gemRect, goldRect;
    engine::Ref<engine::SceneObject> noItemText;
    engine::Ref<engine::SceneObject> costumeList_noItemText;
    int32_t currentTabId = PACKAGE;
    /// Device clock, Unix milliseconds, of the last exchange tap let through.
    int64_t lastVIPRewardClickTimeStampMilliseconds = 0;
    std::vector<int32_t> dailyPacakge1AvailCountList;
    std::vector<int32_t> dailyPackage3AvailCountList;
    std::vector<int32_t> weeklyPackage1AvailCountList;
    std::vector<int32_t> weeklyPackage3AvailCountList;

    /// Refused: the shop opens on a tab only.
    void Open() override;
    void OpenWithValues(int32_t tabID, bool showLastItems);
    void Refresh() override;
    void Close() override;
    void OnTabButtonClicked(int32_t tabID);
    void SetActiveRefundPolicy(int32_t tabID);
    void OnRefreshPackageTab();
    void OnRefreshGemTab();
    void OnRefreshGoldTab();
    void OnRefreshVIPTab();
    void OnRefreshEventTab();
    /// The open event of the tab's kind: the EVENT tab shows while there is one.
    void SetEventShopActive();
    /// With the event's tab shown: every registered tab button takes an equal share of the row, 120 high.
    void SetTabButtonsPosition();
    /// The event whose exchange the tab shows, or null.
    EventMainInterface* EventMain() const;
    /// A kill earned a token: the open shop's EVENT tab follows while the tokens are within the cap.
    static void OnEventTokenEarned();
    void OnRefreshCostumeTab();
    void UpdatePackage(ListItemNormalPackage& row, const NormalPackageModel& package);
    void OnPurchaseLimitedPackage(const std::string& id);
    void OnPurchaseNormalPackage(const std::string& id);
    void OnPurchaseGrowthPackage(const std::string& id);
    void OnPurchaseGemBundle(const std::string& id);
    void OnPurchaseGoldBundle(const std::string& id);
    /// The VIP exchange: whole multiples of the points asked for, after a question; a second tap within
    /// 500 ms is dropped.
    void OnVIPExchangeButtonClicked();
    /// The refund notice's info button: the refund policy's page.
    void OnRefundPolicyInfoButtonClicked();
    /// Scrolls the package list to its last items, or its first.
    void FocusItemsToLastItems(bool isLast);
    engine::Routine FocusItemsCoroutine(bool isLast);
    /// The device clock the exchange guard reads, Unix milliseconds; a test puts in its own.
    static void SetDeviceClock(std::function<int64_t()> clock) { deviceClock_ = std::move(clock); }
    void IsOpenedFromCostumePopup(bool value) { _isOpenedFromCostumePopup = value; }

    /// The packages the PACKAGE tab lists, in its order: available ones, limited ones while not bought,
    /// the basic packages one at a time in id order.
    static std::vector<const NormalPackageModel*> ListedPackages(const std::vector<NormalPackageModel>& packages,
                                                                 const std::vector<std::string>& purchasedBasic,
                                                                 const std::vector<std::string>& purchasedLimited);
    /// The purchases left of a package this period, from the four lists; 1 for a package not sold per period.
    static int32_t RemainingCount(const NormalPackageModel& package, const std::vector<int32_t>& daily1,
                                  const std::vector<int32_t>& daily3, const std::vector<int32_t>& weekly1,
                                  const std::vector<int32_t>& weekly3);

protected:
    void OnOpen() override;

private:
    void ClearRows();
    /// Closes the other full-screen popups that are open, so that only the shop stays.
    static void CloseOtherFullScreenPopups();
    bool _isOpenedFromCostumePopup = false;
    engine::RoutineHandle focusRoutine_;
    static inline std::function<int64_t()> deviceClock_;
};

/// The main screen's shop button: the package tab of the open shop, else the shop opened on it.
void OpenShopFromMainScreen();

/// The popup's widgets under the canvas, and its row templates.
UIPopupShop& BuildUIPopupShop(engine::SceneObject& canvas);

} // namespace game
