// The rune screen: four tabs over the owned runes. Equipment (tab 0) edits the six rune slots that the
// rune-dungeon floors unlock and saves them on the backend; merge (tab 1) puts five copies of one rank
// into the merge slots for the backend's merge, or runs an automatic merge through the auto-merge dialog
// with its pauses; upgrade (tab 2) and convert (tab 3) pick one rune for the backend's upgrade or
// conversion paid in rune dust. Every tab lists the owned runes by rank, then type, under its rank
// filter; every action is the out-of-battle controller's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Dropdown;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

class ListItemRune;
class ListItemRuneConvert;
class ListItemRuneMerge;
class ListItemRuneMergeSlot;
class ListItemRuneSlot;
class ListItemRuneUpgrade;
class RuneInstanceModel;
class UIPopupAutoMerge;
class UITab;

class UIPopupRune : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr int kTabCount = 4;
    static constexpr int kRuneSlots = 6;
    static constexpr int kMergeSlots = 5;

    // --- scene references (set by the builder)
    Ref<UITab> uiTab;
    std::vector<Ref<engine::ui::Text>> runeOwnedInfoTextList;
    std::vector<Ref<ListItemRuneSlot>> runeSlotList;
    std::vector<Ref<ListItemRuneMergeSlot>> runeMergeSlotList;
    /// The list parent of each tab (equipment, merge, upgrade, convert) and its row template.
    std::array<Ref<engine::ui::RectTransform>, kTabCount> listParents;
    std::array<Ref<engine::ui::RectTransform>, kTabCount> rowTemplates;
    std::array<Ref<engine::ui::Dropdown>, kTabCount> dropDowns;
    Ref<engine::ui::Button> slotSaveButton;
    // merge
    Ref<engine::SceneObject> mergePercentageInfo;
    Ref<engine::ui::Text> mergePercentageText, mergeInfoText;
    Ref<engine::ui::Button> mergeButton;
    // upgrade
    Ref<engine::ui::Text> targetRuneNameAndLevelText, targetRuneRankText, targetRuneStatValueText;
    Ref<engine::ui::Image> targetRuneIcon;
    Ref<engine::SceneObject> upgradePercentageInfo;
    Ref<engine::ui::Text> upgradePercentageText, upgradePriceText;
    Ref<engine::ui::Button> upgradeButton;
    // convert
    Ref<engine::ui::Text> convertTargetRuneNameAndLevelText, convertTargetRuneRankText, convertTargetRuneStatValueText;
    Ref<engine::ui::Image> convertTargetRuneIcon;
    Ref<engine::ui::Text> convertPriceText;
    Ref<engine::ui::Button> convertButton;
    /// Shown only where the edition has the synthesis odds page (the info button gives the merge chances).
    Ref<engine::SceneObject> chanceInfoLinkButton;

    void Open() override;
    void OpenWithValues(int32_t tabId);
    void Close() override;
    void CloseWithOutShowRightTopContent(std::function<void()> onSuccess);

    void OnTabButtonClicked(int32_t tabId);
    void OnSlotDropDown(int32_t index);
    void OnMergeDropDown(int32_t index);
    void OnUpgradeDropDown(int32_t index);
    void OnConvertDropDown(int32_t index);
    void OnInfoButtonClicked();
    void OnChanceInfoLinkButtonClicked();

    // equipment
    void AddRuneToEquipSlot(const std::string& runeId);
    void RemoveRuneFromEquipSlot(const std::string& runeId);
    void OnSaveRuneSlotButtonClicked();
    void RefreshRuneEquipment();
    int32_t GetAvailableRuneSlotCount() const;
    bool IsRuneSlotEdit() const;
    void RefreshRuneOwnedBonusInfo();
    void FocusItems();

    // merge
    void RefreshRuneMerge();
    void AddRuneToMergeSlot(const std::string& runeId);
    void RemoveRuneFromMergeSlot(const std::string& runeId);
    void OnMergeButtonClicked(bool isMergeAvailChecked) { OnMergeButtonClicked(false, isMergeAvailChecked, {}); }
    void OnMergeButtonClicked(bool isAuto, bool isMergeAvailChecked, std::function<void()> onComplete);
    void OnAutoMergeButtonClicked();
    void AutoMerge();
    bool CheckRuneMergeAvailable() const;
    void CleanRuneMergeSlot();
    bool IsAutoMergeInProgress() const { return isAutoMergeInProgress; }
    void IsAutoMergeInProgress(bool value) { isAutoMergeInProgress = value; }
    /// The pause before the auto-merge step after `count` merges, in seconds; 0 for none.
    static int32_t AutoMergePause(int32_t count);

    // upgrade and convert
    void RefreshRuneUpgrade();
    void RefreshRuneConvert();
    void SelectForRuneUpgrade(const std::string& runeId);
    void SelectForRuneConvert(const std::string& runeId);
    void OnUpgradeButtonClicked();
    void OnConvertButtonClicked();

    // what a test reads
    int32_t CurrentTabId() const { return currentTabId; }
    const std::vector<std::string>& SelectedRuneForEquipList() const { return selectedRuneForEquipList; }
    const std::vector<std::string>& SelectedRuneForMergeList() const { return selectedRuneForMergeList; }
    const std::string& SelectedRuneIdForUpgrade() const { return selectedRuneIdForUpgrade; }
    const std::string& SelectedRuneIdForConvert() const { return selectedRuneIdForConvert; }
    bool IsChanged() const { return isChanged; }
    int32_t AutoMergeCount() const { return idxAutoMergeCount; }
    UIPopupAutoMerge* AutoMergeDialog() const { return uIPopupAutoMerge.get(); }
    std::vector<ListItemRune*> EquipmentRows() const;
    std::vector<ListItemRuneMerge*> MergeRows() const;
    std::vector<ListItemRuneUpgrade*> UpgradeRows() const;
    std::vector<ListItemRuneConvert*> ConvertRows() const;
    /// The floor that unlocks slot i; a slot the remote list names no floor for stays locked.
    static bool SlotFloor(int32_t slot, int32_t& floor);

private:
    void CloseNow(bool showMainScreen);
    void BuildTab(int32_t tabId);
    /// The owned runes by rank, then type, keeping their order within equal keys; those the filter passes.
    std::vector<RuneInstanceModel*> ListedRunes(int32_t filter, bool convertRule) const;
    template <class Row> std::vector<Row*> RowsOf(int32_t tab) const;
    engine::SceneObject* MakeRow(int32_t tab);
    void ClearRows(int32_t tab);
    void OnFilterChanged(int32_t tab, int32_t rank);

    void RefreshRuneEquipSlotList();
    void RefreshRuneEquipmentRows();
    void RefreshRuneEquipmentWithTarget(const std::string& targetId, bool targetIsEquipment);

    void RefreshRuneMergeRows();
    void RefreshRuneMergeSlotList();
    void RefreshMergeInfo();
    void RefreshRuneListForMerge();
    void BindMergeRow(ListItemRuneMerge& row, const RuneInstanceModel& rune) const;
    void OnMergeResult(const std::string& runeId, const std::string& rankText, int32_t rank, bool isSuccess, bool isNew,
                       const std::function<void()>& onComplete);
    void ShowMergeEffect(const std::string& runeId, const std::string& rankText, bool isSuccess);
    engine::Routine AutoMergeStep();
    engine::Routine AutoMergePauseRoutine(int32_t seconds);
    void SetAutoMergeButtonsInteractable(bool interactable);
    void AutoMergeStepEnd();

    void RefreshRuneUpgradeRows();
    void RefreshRuneConvertRows();
    void RefreshRuneUpgradeDetailInfo();
    void RefreshRuneConvertDetailInfo();
    void RefreshRuneListForConvert();
    void BindConvertRow(ListItemRuneConvert& row, const RuneInstanceModel& rune) const;
    bool PassesConvertFilter(const RuneInstanceModel& rune) const;
    void ShowUpgradeEffect(bool isSuccess);
    void ShowConvertEffect(const std::string& runeId, const std::string& rankText, bool isNew);


    int32_t currentTabId = 0;
    std::array<int32_t, kTabCount> filters{};
    std::vector<std::string> selectedRuneForEquipList;
    std::vector<std::string> selectedRuneForMergeList;
    std::string selectedRuneIdForUpgrade;
    std::string selectedRuneIdForConvert;
    double lastResetClickTimeStampMilliseconds = 0;
    double lastMergeClickTimeStampMilliseconds = 0;
    bool isChanged = false;

    Ref<UIPopupAutoMerge> uIPopupAutoMerge;
    bool isAutoMergeInProgress = false;
    bool isAutoMergeAbortRequested = false;
    int32_t idxAutoMergeCount = 0;
};

} // namespace game
