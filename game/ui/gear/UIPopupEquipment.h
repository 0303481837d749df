// The equipment screen: six tabs of recycled lists (weapons, classes, relics, legendary relics,
// mercenaries, auras), one row per balance row, bound to the owned record when there is one. The rows'
// presses come here and go on to the out-of-battle controller (or the backend for the aura refunds);
// the batch merge and batch refund buttons act on the shown tab. While it is open the screen saves the
// local cache every second and pushes a forced sync every AutoSyncPeriod seconds while changed.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/backend/GearRequests.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ScrollViewAdapter;

class UIPopupEquipment : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    enum class TabContent { WEAPON = 0, CLASS = 1, RELIC = 2, LEGENDARY_RELIC = 3, MERCENARY = 4, AURA = 5 };
    static constexpr int kTabCount = 6;

    /// One merged kind of a batch merge, as "leaveLogBatchMerge" takes it.
    struct BatchMergeLogData {
        std::string Id;
        int32_t BeforeCount = 0;
        int32_t AfterCount = 0;
    };
    using BatchRefundLogData = game::BatchRefundLogData;

    // --- scene references (set by the builder)
    /// The six tab buttons and the six list views, by TabContent.
    std::array<Ref<engine::ui::Button>, kTabCount> tabButtons;
    std::array<Ref<engine::SceneObject>, kTabCount> tabContents;
    std::array<Ref<ScrollViewAdapter>, kTabCount> listAdapters;
    std::array<Ref<engine::ui::RectTransform>, kTabCount> rowTemplates;
    Ref<engine::ui::Button> _batchMergeButton, _batchRefundButton;
    Ref<engine::ui::Text> _batchMergeText, _batchRefundText;
    float _batchMergeDelayTime = 3, _batchRefundDelayTime = 3;
    float _batchMergeLastCheckTime = std::numeric_limits<float>::lowest();
    float _batchRefundLastCheckTime = std::numeric_limits<float>::lowest();
    Ref<engine::SceneObject> _sortButton, _descendingOrderIcon, _ascendingOrderIcon;
    /// Shown only where the edition has the odds page of the tab (the rows show their own chances).
    Ref<engine::SceneObject> _chanceInfoLinkButton;
    Ref<engine::SceneObject> weaponRedDot, classRedDot, relicRedDot, legendaryRelicRedDot, mercenaryRedDot, auraRedDot,
        echoRedDot;

    static constexpr const char* kOrderKey = "Equip_Popup_Descending_Order";

    void Open() override;
    /// Opens on a tab; a value that is no tab opens the weapons.
    void OpenWithValue(int32_t tabId);
    void Refresh() override;
    void Close() override;
    /// Closes without sending the queued aura upgrades and without touching the main screen.
    void CloseWithOutShowRightTopContent();

    void OnTabButtonClicked(int32_t tabID);
    void OnSortButtonClicked();
    void OnChanceInfoLinkButtonClicked();
    void OnBatchMergeClicked();
    void OnBatchRefundClicked();
    void CheckBatchMergePossible();
    void CheckBatchRefundPossible();
    /// The unlock notice of a tab whose stage the player has not reached.
    void CheckContentOpen(int32_t targetStage);

    // --- the rows' actions, by item id
    void RequestWeaponEquip(const std::string& id);
    void RequestClassEquip(const std::string& id);
    void RequestMercenaryEquip(const std::string& id);
    void RequestWeaponMerge(const std::string& id);
    void RequestClassMerge(const std::string& id);
    void RequestMercenaryMerge(const std::string& id);
    void RequestWeaponUpgrade(const std::string& id);
    void RequestClassUpgrade(const std::string& id);
    void RequestMercenarypUpgrade(const std::string& id);
    void SetMainAura(const std::string& itemId);
    void RequestAuraUpgrade(const std::string& itemId);
    void RequestAuraRefund(const std::string& itemId);
    void RequestRelicUpgrade(const std::string& id);
    void RequestRelicRefund(const std::string& id);
    void RequestLegendaryRelicUpgrade(const std::string& id);
    void RequestLegendaryRelicRefund(const std::string& id);

    TabContent CurrentTab() const { return _currTabContent; }
    bool IsChanged() const { return isChanged; }
    bool IsDescendingOrder() const { return _isDescendingOrder; }
    /// The log the last batch merge sent.
    const std::vector<BatchMergeLogData>& LastBatchMergeLog() const { return lastBatchMergeLog; }
    /// The number of list items of a tab.
    int32_t ItemCount(TabContent tab) const;
    /// Binds the visible rows of a tab again.
    void RefreshVisibleRows(TabContent tab);

    /// The tab of a number; none for a number that is no tab.
    static std::optional<TabContent> TabOf(int32_t tabId);
    /// The log's JSON form for "leaveLogBatchMerge".
    static Json BatchMergeLogJson(const std::vector<BatchMergeLogData>& log);

protected:
    void Update() override;

private:
    void BindLists();
    void SelectTab(TabContent tab);
    void UpdateSortToggle();
    void ShowBulkButton();
    void RefreshRedDots();
    void ShowUpgradeEffect(bool success);
    void AfterMerge(TabContent tab);
    void AfterRowAction(TabContent tab);
    void BatchMerge();
    void RelicBatchRefund();
    void LegendaryRelicBatchRefund();
    void RelicLikeBatchRefund(bool legendary);
    engine::Routine AuraBatchRefund();
    /// The balance row index a list item shows on a tab (reversed on the sortable tabs in descending order).
    int32_t RowIndex(TabContent tab, int32_t item) const;
    void BindRow(TabContent tab, int32_t item, engine::ui::RectTransform& row);
    static void SetBulkState(const Ref<engine::ui::Button>& button, const Ref<engine::ui::Text>& label, bool possible,
                             bool dimImage);
    /// Runs the operation when the button's cooldown has passed, else the cooldown toast.
    bool PassCooldown(float& lastTime, float delay);

    TabContent _currTabContent = TabContent::WEAPON;
    bool isChanged = false;
    bool isBatchMerge = false;
    bool _isInit = false;
    bool _isDescendingOrder = false;
    float passedLocalCacheForceSave = 0;
    float lastCheck = std::numeric_limits<float>::lowest();
    std::vector<BatchMergeLogData> lastBatchMergeLog;
};

} // namespace game
