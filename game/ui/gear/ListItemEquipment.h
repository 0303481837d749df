// The rows of the equipment screen's six lists. Weapons, classes and mercenaries are levelled with a
// currency, equipped, and merged five spare copies at a time into the next grade (ListItemGear and its
// three kinds); relics, legendary relics and auras are upgraded with one spare copy and refunded copy by
// copy at their cap (ListItemRelicBase and its three kinds). A row only works out its texts and which of
// its buttons may be pressed; every press goes to the equipment screen found in the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "game/ui/list/ListItemBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class AuraInstanceModel;
struct AuraBalance;
struct ClassInfoModel;
class ClassModel;
struct MercenaryInfoModel;
class MercenaryModel;
struct RelicInfoModel;
struct WeaponInfoModel;
class WeaponModel;
class UIPopupEquipment;

/// The widgets of a gear row that levels up, equips and merges (the weapon, class and mercenary rows,
/// and the rows of other screens built the same way). The mercenary row has only the heart button.
class ListItemGear : public ListItemBase {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> rankInfoText, countInfoText, nameAndLevelText, statValueText, requiredGoldAmountText,
        requiredGemAmountText, requiredHeartAmountText, upgradeChanceInfoText, mergeInfoText;
    Ref<engine::ui::Image> icon;
    Ref<engine::ui::Button> goldUpgradeButton, gemUpgradeButton, heartUpgradeButton, mergeButton, equipButton;
    Ref<engine::SceneObject> upgradeChanceInfo, equipedButton, lockPanel;

    bool IsAvailableMerge() const { return isAvailableMerge; }
    bool IsAvailableUpgrade() const { return isAvailableUpgrade; }

    void OnEquipButtonClicked();
    void OnGoldUpgradeButtonClicked();
    void OnGemUpgradeButtonClicked();

protected:
    /// The screen the row's presses go to; null when it is not in the scene.
    static UIPopupEquipment* Popup();
    /// Equip marks and the merge button from the spare copies; `lastTail` is the kind's last number.
    void BindEquipAndMerge(int32_t count, bool isEquipped, int32_t lastTail);
    virtual void Equip(UIPopupEquipment& popup) = 0;
    virtual void Upgrade(UIPopupEquipment& popup) = 0;

    bool isAvailableUpgrade = true;
    bool isGoldUpgrade = true;
    bool isAvailableMerge = false;
};

class ListItemWeapon : public ListItemGear {
public:
    void UpdateEntity(const std::string& id, int32_t level, int32_t count, bool isOwned, bool isEquipped);
    void OnMergeButtonClicked() override;
    const std::shared_ptr<WeaponModel>& CurrentWeaponInfo() const { return currentWeaponInfo; }

protected:
    void Equip(UIPopupEquipment& popup) override;
    void Upgrade(UIPopupEquipment& popup) override;

private:
    std::shared_ptr<WeaponModel> currentWeaponInfo;
    const WeaponInfoModel* currentWeaponBalanceInfo = nullptr;
};

class ListItemClass : public ListItemGear {
public:
    void UpdateEntity(const std::string& id, int32_t level, int32_t count, bool isOwned, bool isEquipped);
    void OnMergeButtonClicked() override;
    const std::shared_ptr<ClassModel>& CurrentClassInfo() const { return currentClassInfo; }

protected:
    void Equip(UIPopupEquipment& popup) override;
    void Upgrade(UIPopupEquipment& popup) override;

private:
    std::shared_ptr<ClassModel> currentClassInfo;
    const ClassInfoModel* currentClassBalanceInfo = nullptr;
};

class ListItemMercenary : public ListItemGear {
public:
    void UpdateEntity(const std::string& id, int32_t level, int32_t count, bool isOwned, bool isEquipped);
    void OnMergeButtonClicked() override;
    void OnHeartUpgradeButtonClicked();
    const std::shared_ptr<MercenaryModel>& CurrentMercenaryInfo() const { return currentMercenaryInfo; }

protected:
    void Equip(UIPopupEquipment& popup) override;
    void Upgrade(UIPopupEquipment& popup) override;

private:
    std::shared_ptr<MercenaryModel> currentMercenaryInfo;
    const MercenaryInfoModel* currentMercenaryBalanceInfo = nullptr;
    bool isHeartUpgrade = true;
};

/// The widgets of a row upgraded by spare copies and refunded at its cap.
class ListItemRelicBase : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> countInfoText, nameAndLevelText, statValueText, upgradeChanceInfoText,
        requiredMergeAmountText, refundButtonText;
    Ref<engine::ui::Image> icon, mergeIcon;
    Ref<engine::ui::Button> mergeButton, refundButton;
    Ref<engine::SceneObject> upgradeChanceInfo, lockPanel;

    const std::string& Id() const { return id; }
    bool IsAvailableRefund() const { return isAvailableRefund; }
    bool IsAvailableUpgrade() const { return isAvailableUpgrade; }

    virtual void OnMergeButtonClicked() = 0;
    virtual void OnRefundButtonClicked() = 0;

protected:
    /// The copies, level and chance lines and the two buttons of a relic-like row at its level, below or
    /// at its cap (-1: none); `shownLevel` is the level the line shows.
    void BindCopies(const std::string& name, int32_t level, int32_t shownLevel, int32_t count, bool isOwned, int32_t maxLevel,
                    int32_t chance);

    std::string id;
    bool isAvailableRefund = false;
    bool isAvailableUpgrade = true;
};

class ListItemRelic : public ListItemRelicBase {
public:
    void UpdateEntity(const std::string& id, int32_t level, int32_t extendedLevel, int32_t count, bool isOwned);
    void OnMergeButtonClicked() override;
    void OnRefundButtonClicked() override;

private:
    const RelicInfoModel* currentRelicInfo = nullptr;
};

class ListItemLegendaryRelic : public ListItemRelicBase {
public:
    void UpdateEntity(const std::string& id, int32_t level, int32_t count, bool isOwned);
    void OnMergeButtonClicked() override;
    void OnRefundButtonClicked() override;

private:
    const RelicInfoModel* currentLegendaryRelicInfo = nullptr;
    bool isOwned = false;
};

class ListItemAura : public ListItemRelicBase {
public:
    Ref<engine::ui::Text> rankInfoText, _finalstatValueText, displayText;
    Ref<engine::ui::Button> displayButton;
    Ref<engine::ui::Image> _displayImage;
    std::string _selectDisplayImage = "Auras/display_on", _deselectDisplayImage = "Auras/display_off";

    /// `id`: the aura's item id; the row finds its balance row and the owned record.
    void UpdateEntity(const std::string& id);
    void OnMergeButtonClicked() override;
    void OnRefundButtonClicked() override;
    void OnSetMainButtonClicked();
    const std::shared_ptr<AuraInstanceModel>& InventoryAuraInfo() const { return inventoryAuraInfo; }

private:
    void SetFinalStateValue();
    const AuraBalance* currentAuraInfo = nullptr;
    std::shared_ptr<AuraInstanceModel> inventoryAuraInfo;
    bool isOwned = false;
};

} // namespace game
