// The orb screen: every orb of the orb table as a row (owned or locked; ascending or descending, kept in
// the preference "Orb_Popup_Descending_Order"), the equipped-orb slots that open with the best class, and
// the orb totals. The rows choose the main orb, equip orbs, lock them against merges, promote them on the
// backend and pay their gold level-ups, which the controller confirms in batches. The screen merges five
// spare copies into the next rank, one orb or all ranks at once, on the backend.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/OrbRequestModels.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

class OrbModel;
class UIPopupOrb;

class ListItemOrb : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> _nameAndLvText, _rankText, _countText, _powerText, _lvUpPriceText;
    Ref<engine::ui::Image> _thumbnail;
    Ref<engine::ui::Button> _mainOrbOnButton, _mainOrbOffButton, _equipButton, _lvUpButton, _mergeButton, _promotionButton;
    Ref<engine::SceneObject> _equipedButton, _promotionStarIcon, _lockImg;
    Ref<engine::ui::Text> _mergeInfoText, _promotionInfoText, _promotionCountText, _promotionMaxLevelText;
    Ref<engine::ui::RectTransform> _starIcons;
    Ref<engine::ui::Toggle> _mergeLockToggle;

    void UpdateEntity(const std::string& id, bool isChangeOrbData);
    void OnMainOrbOnClicked();
    void OnMainOrbOffClicked();
    void OnEquipOrbClicked();
    void OnMergeClicked();
    void OnPromotionClicked();
    void OnLvUpClicked();
    void OnMergeLockToggled(bool isOn);
    void LevelUpAndPayCost(OrbReinforceLvUpReq& request);
    /// One rank's share of a merge: the carried copies join the spare ones; unless last, every five go
    /// on as the carry. None when the spare copies do not change.
    std::optional<OrbUpdateInfo> CalcMerge(int32_t& addCount, bool isLastNum) const;
    void LevelUpPromotionAfter(const OrbPromotionLvUpRes& result);
    void OrbMergeLockAfter(const OrbMergeLockRes& result);

    const std::string& Id() const { return _id; }
    bool IsLock() const { return _isLock; }
    bool IsAvailableMerge() const;
    bool IsAvailablePromotion() const { return _isAvailablePromotion; }
    const std::shared_ptr<OrbModel>& Orb() const { return _orb; }

private:
    UIPopupOrb* Popup() const;

    std::shared_ptr<OrbModel> _orb;
    bool _isInit = false;
    bool _isLock = true;
    std::string _id;
    bool _isEquip = false;
    bool _isAvailableMerge = false;
    bool _isAvailablePromotion = false;
};

class ListItemOrbSlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Image> _orbImage;
    Ref<engine::ui::Button> _removeButton;
    Ref<engine::SceneObject> _lockImage;
    Ref<engine::ui::Text> _lockText;

    void UpdateEntity(const std::string& id, int32_t slotIndex);
    void OnRemoveOrbClicked();
    bool IsEquipedOrb() const { return !_orbId.empty(); }
    const std::string& OrbId() const { return _orbId; }

private:
    std::string _orbId;
};

class UIPopupOrb : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr const char* kOrderKey = "Orb_Popup_Descending_Order";
    static constexpr int32_t FormatChangeNum = 9999999;
    static constexpr size_t kMergeRequestSize = 10;

    Ref<engine::ui::Text> _attackBonusInfoText, _promotionInfoText, _skillInfoText;
    Ref<engine::ui::Button> _batchMergeButton;
    Ref<engine::ui::RectTransform> _contents, orbRowTemplate;
    std::vector<Ref<ListItemOrbSlot>> _listItemOrbSlots;
    Ref<engine::SceneObject> _descendingIcon, _ascendingIcon;

    void Open() override;
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();

    void RefreshOrbSlotUI();
    void RefreshOrbPopupUI();
    void RefreshOrbItem(const std::string& id, bool isChangeOrbData);
    bool CheckSlotLock(int32_t slotIndex) const;
    void MergeOrb(const std::string& id);
    void LevelUpOrbReinforceLevel(const std::string& id);
    bool CheckAvailavleBatchMerge() const;
    void OnBatchMergeClicked();
    void BatchMergeOrb(int32_t carry);
    void MergeOrbAfter();
    void RefreshLevelUpReinforce(OrbReinforceLvUpReq& request, bool isFailure);
    void LevelUpReinforceAfter(const OrbReinforceLvUpRes& result);
    void OnSortOrderChangeClicked();

    bool IsChange() const { return _isChange; }
    void IsChange(bool value) { _isChange = value; }
    /// A value as the screen writes it: the whole part's display text above FormatChangeNum, else two decimals.
    static std::string NumberText(double value);
    /// The rows in their order on the screen.
    const std::vector<ListItemOrb*>& Rows() const { return _orbList; }
    /// The row of the rank (0 the lowest), whatever the order.
    ListItemOrb* RowOfRank(size_t rank) const;

protected:
    void Update() override;

private:
    /// The changes as the backend counts them: each orb's copies after the merge.
    static std::vector<OrbUpdateInfo> AsStoredCounts(const std::vector<OrbUpdateInfo>& changes);
    void RefreshAfterChange();

    bool _isInit = false;
    bool _isChange = false;
    std::vector<ListItemOrb*> _orbList;
    bool _isDescendingOrder = false;
    double lastCheck = -1e30;
    int32_t _batchMergeProgress = 0;
};

} // namespace game
