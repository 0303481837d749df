// The wing screen: the catalog's wings as rows, the selected wing locked (its price and buy button, or
// its live event's shop) or owned (its five stats with their locks, the reset price, equip), the owned-
// stat totals of every wing, the wing body's view (unlock, level, upgrade) and the switch that shows
// the worn wing on the hero. The stat reset and the body upgrade are held to repeat: each step is
// decided on the device, journalled at once and sent in batches the server rolls again and answers.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/WingInstanceModel.h"
#include "game/ui/gear/HoldBatch.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

enum class WingStatInfoType { ATTACK = 0, GOLD = 1, SKILL_1 = 2, SKILL_2 = 3, SKILL_3 = 4 };

class ListItemWing : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> wingNameText;
    engine::Ref<engine::ui::Image> wingIcon;
    engine::Ref<engine::SceneObject> equipmentDisplay, lockPanel;
    std::string wingId;
    bool isLock = false;

    void UpdateEntity(const std::string& id, bool isLocked, bool isEquipment);
    void OnButtonClicked();
};

class ListItemWingStat : public engine::Behaviour {
public:
    WingStatInfoType wingStatType = WingStatInfoType::ATTACK;
    /// S, A, B, C, D, any other rank.
    std::array<engine::Color, 6> rankColorList{};
    engine::Ref<engine::ui::Text> statText;
    engine::Ref<engine::SceneObject> lockPanel;

    void UpdateEntity(const std::string& rank, int32_t totalStatValue, bool isLock);
    void OnStatLockButtonClicked();
    void OnStatUnLockButtonClicked();
    void OnStatInfoButtonClicked();
    /// The roll table of this stat over the wing ranks; empty for no stat.
    std::string GetDetailInfoText() const;
};

class UIPopupWing : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    UIPopupWing();

    // --- bound by the builder
    Ref<engine::ui::RectTransform> wingListParent;
    Ref<engine::ui::ScrollRect> wingListScroll;
    std::function<ListItemWing&(engine::SceneObject& parent)> wingRowTemplate;
    Ref<engine::SceneObject> lockPanel, ownedPanel, lockBodyContent, unlockBodyContent;
    /// Shown only where the edition has the engraving odds page.
    Ref<engine::SceneObject> chanceInfoLinkButton;
    Ref<engine::ui::Text> lockedNameText, ownedNameText, priceText, atkBonusText, goldBonusText, resetPriceText;
    Ref<engine::ui::Image> lockedImage, ownedImage, priceIcon;
    Ref<engine::ui::Button> purchaseButton, eventShopButton, equipButton, resetButton;
    Ref<engine::SceneObject> equipedMark;
    std::vector<Ref<ListItemWingStat>> wingStatInfoList;
    Ref<engine::ui::Button> visualActiveButton;
    Ref<engine::ui::Text> visualActiveText;
    Ref<engine::ui::Image> visualActiveImage;
    Ref<engine::ui::Text> bodyUnlockDescText, bodyUnlockPriceText, bodyLevelText, bodySuccessText, bodyEquipmentBonusText,
        bodyOwnedBonusText, bodyUpgradePriceText;
    Ref<engine::ui::Button> bodyUnlockButton, bodyUpgradeButton;

    // --- state
    std::string selectedWingId;
    bool isLock = false;
    std::array<bool, 5> statLockList{};
    std::map<std::string, std::array<bool, 5>> statLockLists;
    bool isChanged = false;
    double lastResetClickTimeStampMilliseconds = 0;

    void Open() override;
    void OpenWithValues(const std::string& wingId, bool locked);
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();

    void RefreshSelectedWing(const std::string& wingId, bool locked);
    void RefreshWingInfo();
    void RefreshWingList();
    void RefreshVisualActive();
    void RefreshWingBody();
    void RefreshResetPrice();

    void OnStatLockButtonClicked(WingStatInfoType statIndex, const std::function<void()>& onSucces);
    void OnStatUnLockButtonClicked(WingStatInfoType statIndex, const std::function<void()>& onSucces);
    bool IsAvailableStatLock(int32_t statIndex) const;

    void OnPurchaseButtonClicked();
    void OnEquipmentButtonClicked();
    void OnUlockWingBodyButtonClicked();
    void OnEventShopOpen();
    void OnVisualActiveButtonClicked();
    void OnInfoButtonClicked();
    void OnChanceInfoLinkButtonClicked();
    void OnStatResetButtonClicked();
    void OnStatResetButtonUp();
    void OnUpgradeButtonClicked();
    void OnUpgradeButtonUp();

    /// The selected owned wing has an unlocked stat of rank S or A.
    bool isHighState() const;
    /// The body view is shown (else the wing view).
    bool IsBodyViewShown() const;

    HoldBatch& StatReset() { return _statReset; }
    HoldBatch& BodyUpgrade() { return _bodyUpgrade; }

    /// The preference keys of the lock flags and of the wing visual switch.
    static std::string StatLockKey();
    static std::string VisualActiveKey();

private:
    WingInstanceModel* SelectedWing() const;
    void CreateOrLoadLockList(const std::string& wingId);
    void SaveStatLock(const std::string& wingId);
    bool ClickGuardPassed();
    void CloseSteps(bool force);
    HoldBatch::Steps StatResetSteps();
    HoldBatch::Steps BodyUpgradeSteps();

    HoldBatch _statReset;
    HoldBatch _bodyUpgrade;
};

} // namespace game
