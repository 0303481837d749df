// The echo screen: every echo of the balance table as a row (ascending or descending, kept in the
// preference "Echo_Popup_Descending_Order"), the slots that open with the best class, the total echo
// attack bonus, the stone gauge with the saved stones to take, and merge-all. Every action is the
// out-of-battle controller's; the screen asks for a sync when it closes after a change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/ui/list/ListItemBase.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class EchoModel;
struct EchoInfoModel;
class UIPopupEcho;
class UIViewMain;

class ListItemEcho : public ListItemBase {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr int32_t FormatChangeNum = 9999999;

    Ref<engine::ui::Text> rankInfoText, countInfoText, echoNameAndLevelText, statValueText, mergeInfoText, setMainEchoText,
        levelUpText;
    Ref<engine::ui::Image> echoIcon;
    Ref<engine::ui::Button> mergeButton, equipButton, setMainEchoButton, levelUpButton;
    Ref<engine::SceneObject> equipedButton, lockPanel;

    void UpdateEntity(const std::string& id, int32_t level, int32_t itemCount, bool isOwned, bool isEquipped, bool isMainEcho);
    void OnEquipButtonClicked();
    void OnMergeButtonClicked() override;
    void OnLevelUpButtonClicked();
    void OnSetMainButtonClicked();

    const std::shared_ptr<EchoModel>& CurEchoModel() const { return _curEchoModel; }
    bool IsAvailableMerge() const { return _isAvailableMerge; }

    /// A number as the rows write it: the whole part's display text above FormatChangeNum, else two decimals.
    static std::string NumberText(double value);
    /// The first level-up's cost shown for an echo not owned: max(1, 2 × v / 5050 rounded half to even).
    static float EstimatedFirstCost(float costBase);

private:
    std::shared_ptr<EchoModel> _curEchoModel;
    const EchoInfoModel* _curEchoInfoModel = nullptr;
    bool _isAvailableUpgrade = true;
    bool _isAvailableMerge = false;
};

class ListItemEchoSlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Image> thumbnailImage;
    Ref<engine::ui::Button> removeButton;
    Ref<engine::SceneObject> lockCover;
    Ref<engine::ui::Text> lockText;

    void UpdateEntity(UIPopupEcho& uiPopupEcho, const std::string& echoId, int32_t slotIndex);
    void OnRemoveButtonClick();
    const std::string& ItemId() const { return itemId; }

private:
    std::string itemId;
};

class UIPopupEcho : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr const char* kOrderKey = "Echo_Popup_Descending_Order";

    // --- scene references (set by the builder)
    Ref<engine::ui::RectTransform> echoParentTransform;
    Ref<engine::ui::RectTransform> listItemPrefab;
    Ref<engine::ui::Text> totalAttackText;
    std::vector<Ref<ListItemEchoSlot>> itemSlotList;
    Ref<engine::ui::Button> allMergeBtn;
    Ref<engine::ui::Slider> echoStoneSlider;
    Ref<engine::ui::Text> echoStoneProgressText, savedEchoStoneText;
    Ref<engine::ui::Button> takeSavedEchoStoneBtn;
    Ref<engine::SceneObject> infoBox;
    Ref<engine::ui::Button> closeInfoBoxBtn;
    Ref<engine::SceneObject> _descendingIcon, _ascendingIcon;

    void Open() override;
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();

    void Init();
    void RefreshSortOrderIcon();
    void RefreshListItem(int32_t index);
    void RefreshSlots();
    void RefreshEchoStoneProgress();
    void RefreshRedDot();
    void RefreshAllMerge();
    void RefreshNonDestructive();
    bool CheckSlotLock(int32_t slotIndex) const;

    void RequestEquipEcho(const std::string& echoId);
    void SetMainEcho(const std::string& id);
    void RemoveEchoFromSlot(const std::string& echoId);
    void RequestMergeEcho(const std::string& id);
    void RequestMergeAllEcho();
    void RequestUpgradeEcho(const std::string& echoId);
    void OnSortOrderChangeClicked();
    void OnTakeSavedEchoStoneClicked();
    void OnInfoBoxClicked();
    void OnInfoBoxCloseClicked();

    bool IsChanged() const { return isChanged; }
    bool IsDescendingOrder() const { return _isDescendingOrder; }
    /// The rows in their order on the screen.
    std::vector<ListItemEcho*> Rows() const;

protected:
    void Update() override;

private:
    void AfterAction();
    UIViewMain* MainView();

    bool isChanged = false;
    bool _isDescendingOrder = false;
    Ref<UIViewMain> _uiVieMain;
    // what the gauge drew last, so that kills redraw it while the screen is shown
    int32_t drawnKills = -1, drawnSaved = -1;
};

} // namespace game
