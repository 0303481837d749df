// The costume screen: a tab per costume kind, the kind's costumes as a grid of cells, a preview of the
// hero wearing the selection, and the selection's buttons (buy with gems, in the shop or at its event;
// equip, unequip) with its base and extra buff. The extra buff is rerolled held to repeat; the rerolls
// are rolled again by the server, which answers the buffs the costume keeps. The costume row
// (ListItemCostume) carries the same information and runs the same reroll for its own costume.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/CostumeDataModel.h"
#include "game/shell/Enum.h"
#include "game/ui/gear/HoldBatch.h"
#include "game/ui/list/ListItemBase.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class CostumeInstanceModel;
class GridViewAdapter;
class PreviewCharactor;

/// What list rows and grid cells send their screen.
class UITouchEvent {
public:
    virtual ~UITouchEvent() = default;
    virtual void OnTouchEvent(const std::string& id, int32_t value, int32_t value1, const std::string& value2) = 0;
};

/// The purchase buttons of a costume not owned, by the costume's price.
struct CostumePurchaseButtons {
    std::shared_ptr<const CostumeData> _costumeData;
    bool _owned = false;
    engine::Ref<engine::SceneObject> mainObject, package, gem, eventButton, event4th;
    engine::Ref<engine::ui::Text> packageText, gemPriceText;

    void Setting(std::shared_ptr<const CostumeData> costumeData, bool owned);
    void Refresh();
    bool IsEventPurchaseActive() const;
};

class ListItemCostumeNew : public engine::Behaviour {
public:
    using PurchaseObject = CostumePurchaseButtons;
    engine::Ref<engine::ui::Image> _costumeImage, _buffIcon;
    engine::Ref<engine::ui::Text> _costumeTitleText, _buffRankText;
    engine::Ref<engine::SceneObject> _buffOption, _buffUnset, _lockCover, _selectedFrame, _redDot;
    PurchaseObject _purchaseObject;

    void UpdateEntity(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel* costumeInstanceModel,
                      UITouchEvent* uITouchEvent);
    void Refresh();
    void OnCostumeSelected();
    const CostumeData* CurrentCostumeData() const { return _costumeData.get(); }
    const std::shared_ptr<const CostumeData>& CurrentCostumeRow() const { return _costumeData; }
    /// The owned costume of the cell's row, looked up in the live lists; null when not owned.
    CostumeInstanceModel* CurrentCostumeInstanceModel() const;

protected:
    void Update() override;

private:
    std::shared_ptr<const CostumeData> _costumeData;
    UITouchEvent* _uITouchEvent = nullptr;
};

class ListItemCostume : public ListItemBase {
public:
    using BuyButtonObject = CostumePurchaseButtons;
    engine::Ref<engine::ui::Image> _thumbnailImage, _addBuffCostSimbol;
    engine::Ref<engine::ui::Text> _itemNameText, _baseBuffInfoText, _addBuffInfoText, _addBuffRefreshCostValue;
    engine::Ref<engine::SceneObject> _lockCover;
    engine::Ref<engine::ui::Button> _equipButton, _equipedButton, _addBuffRefreshButton, _buyButton;
    BuyButtonObject _buyButtonObject;

    ListItemCostume();
    void UpdateEntity(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel* costumeInstanceModel,
                      UITouchEvent* uITouchEvent);
    void Refresh();
    void RefreshButtons();
    void BuyButton();
    void OnEquipButton();
    void OnEquipedButton();
    void OnAddButtonDown();
    void OnAddButtonUp();
    HoldBatch& Reroll() { return _reroll; }
    CostumeInstanceModel* CurrentCostumeInstanceModel() const;

protected:
    void Update() override;

private:
    std::shared_ptr<const CostumeData> _costumeData;
    UITouchEvent* _uITouchEvent = nullptr;
    HoldBatch _reroll;
};

class UIPopupCostume : public UIPopup, public UITouchEvent {
public:
    template <class T> using Ref = engine::Ref<T>;
    enum class TouchEvent { NONE = 0, Slot_AddBuffRefresh = 1, Slot_Equip = 2, Slot_Equiped = 3, Slot_BuyButton = 4 };

    UIPopupCostume();

    // --- bound by the builder
    Ref<GridViewAdapter> _costumeBodyGrid;
    Ref<engine::ui::RectTransform> _costumeCellTemplate;
    Ref<engine::SceneObject> _costumeView;
    Ref<engine::ui::Text> _costumeTitleText, _purchasePackageText, _purchaseWithGemText, _baseBuffInfoText, _addBuffInfoText,
        _addBuffRefreshCostValue, _addBuffLimitMaxCountInfoText;
    Ref<engine::ui::Button> _equipButton, _unequipButton, _addBuffButton, _purchasePackageButton, _purchaseWithGemButton,
        _eventPurchaseButton, _event4thButton;
    Ref<engine::SceneObject> _lockCover, _costumeBodyRedDot, _costumeWeaponRedDot, _previewParent;
    /// Shown only where the edition has the odds page (the rating button shows the table's odds).
    Ref<engine::SceneObject> _chanceInfoLinkButton;
    Ref<engine::ui::Image> _addBuffCostSimbol;

    // --- state
    int32_t _currentTabId = 0;
    bool _isChanged = false;
    float passedLocalCacheForceSave = 0;
    double lastCheck = -3.4028235e38;

    void Open() override;
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();
    void Refresh_DataChange();
    void OnTabButtonClicked(int32_t tabID);
    void SetSelectedCostume(std::shared_ptr<const CostumeData> costumeData, CostumeInstanceModel* costumeInstanceModel);
    void RefreshUi();
    void RefreshThumbnail();
    void ResetPreviewCharacterData();
    void OnTouchEvent(const std::string& id, int32_t value, int32_t value1, const std::string& value2) override;

    void OnEquipButtonClick();
    void OnUnequipButtonClick();
    void OnEventOrGemPurchaseClicked();
    void OnPurchasePackageClicked();
    void OnChanceInfoLinkButtonClicked();
    void OnAddBuffRaingView();
    void OnBuffInfoButton();
    void OnAddBuffButtonDown();
    void OnAddBuffButtonUp();

    const CostumeData* SelectedCostumeData() const { return _selectedCostumeData.get(); }
    /// The owned costume of the selection, looked up in the live lists; null when not owned.
    CostumeInstanceModel* SelectedCostumeInstanceModel() const;
    /// The tab's rows as the grid shows them (last table row first, events not started left out).
    std::vector<std::shared_ptr<const CostumeData>> GetCurrentTabData() const;
    HoldBatch& Reroll() { return _reroll; }
    PreviewCharactor* Preview() const { return _previewCharactor.get(); }

protected:
    void Update() override;

private:
    void OnSlotBuyButton(COSTUMETYPE costumeType, const std::string& id);
    void OnSlotEquipButton(COSTUMETYPE costumeType, const std::string& id);
    void SetCostumeCtrlBtns();
    void SelectDefault();
    void BindGrid();
    void SetPreviewCharacter(std::string bodyId, std::string weaponId);
    void CloseSteps();

    std::shared_ptr<const CostumeData> _selectedCostumeData;
    Ref<PreviewCharactor> _previewCharactor;
    HoldBatch _reroll;
};

HALBERD_ENUM_NAMES(UIPopupCostume::TouchEvent, NONE, Slot_AddBuffRefresh, Slot_Equip, Slot_Equiped, Slot_BuyButton)

/// The owned costume of a row in the live lists; null when not owned.
CostumeInstanceModel* OwnedCostume(const CostumeData& row);
/// The reroll's price can be paid: latent stones (hot-time ones counted) above 0 and at the price, or gems.
bool CanPayCostumeAddBuff(const CostumeData& row);
/// The base-buff and extra-buff texts of a costume, as the screen and the row write them.
std::string CostumeBaseBuffText(const CostumeData& row);
std::string CostumeAddBuffText(const CostumeData& row, const CostumeInstanceModel* owned);

} // namespace game
