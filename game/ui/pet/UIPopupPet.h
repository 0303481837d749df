// The pet screen: one row for every pet of the pet table, owned or not (ascending or descending, kept in
// the preference "Pet_Popup_Descending_Order"), and the eight pet slots that open with the best class.
// The player slots pets, picks the main pet, levels pets up by gold (+1), hearts (+5) or copies (+10)
// and, in sell mode, sells every spare copy of a pet for hearts. Every action is the out-of-battle
// controller's on the device; the screen asks for a sync when it closes after a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/BigInteger.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemPet : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr int32_t FormatChangeNum = 9999999;

    Ref<engine::ui::Image> thumbnailImage, petLevelUpIcon;
    Ref<engine::ui::Text> nameAndLevelText, rankText, countText, infoText;
    Ref<engine::ui::Button> heartLevelUpButton, goldLevelUpButton, petLevelUpButton;
    Ref<engine::ui::Text> heartLevelUpInfoText, heartLevelUpText, goldLevelUpInfoText, goldLevelUpText, petLevelUpInfoText,
        petLevelUpText;
    Ref<engine::ui::Button> equipButton;
    Ref<engine::SceneObject> equipedButton;
    Ref<engine::ui::Button> displayButton;
    Ref<engine::ui::Text> displayText;
    Ref<engine::SceneObject> disableCover, sellCover;
    Ref<engine::ui::Text> rewardForSellText, availToSellText;
    Ref<engine::ui::Button> sellButton;

    void UpdateEntity(bool isSellMode, const std::string& id, int32_t level, int32_t count, const BigInteger& reversedRarity,
                      bool isOwned, bool isEquipped, bool isMain, bool isShowUpgradeEffect);
    void ShowUpgradeEffect();
    void OnGoldLevelupButtonClicked();
    void OnHeartLevelupButtonClicked();
    void OnPetLevelupButtonClicked();
    void OnEquipButtonClicked();
    void OnSellbuttonClicked();
    void OnSetMainButtonClicked();
    const std::string& PetId() const { return petId; }

    /// An effect as the row writes it: the whole part's display text above FormatChangeNum, else the plain number.
    static std::string EffectText(double effect);

private:
    std::string petId;
};

class ListItemPetSlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Image> thumbnailImage;
    Ref<engine::ui::Button> removeButton;
    Ref<engine::SceneObject> lockCover;
    Ref<engine::ui::Text> lockText;

    void UpdateEntity(bool isLock, const std::string& unlockTier, bool isInSlot, const std::string& id);
    void OnRemoveButtonClick();
    const std::string& PetId() const { return petId; }

private:
    std::string petId;
};

class UIPopupPet : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr const char* kOrderKey = "Pet_Popup_Descending_Order";
    static constexpr int kSlotCount = 8;

    Ref<engine::ui::RectTransform> petParentTransform, petRowTemplate;
    std::vector<Ref<ListItemPetSlot>> petSlotList;
    Ref<engine::ui::Text> petText, sellText;
    Ref<engine::SceneObject> _descendingIcon, _ascendingIcon;

    void Open() override;
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();
    void Init();
    void RefreshNonDestuctive(bool isUpgradeSuccess);

    void SetMainPet(const std::string& petId);
    void AddPetToSlot(const std::string& petId);
    void RemovePetFromSlot(const std::string& petId);
    void GoldLevelUp(const std::string& petId);
    void PetLevelUp(const std::string& petId);
    void HeartLevelUp(const std::string& petId);
    void PetSell(const std::string& petId);
    void OnPetSellButtonClicked();
    void OnSortOrderChangeClicked();

    /// Slots 3 to 7 open at these best-class numbers, each with its lock letter.
    static bool SlotLocked(int32_t slot, int32_t bestClassNumber, std::string& letter);
    /// The number after "class_" in the best class's id; 0 without a class.
    static int32_t BestClassNumber();

    bool IsSellMode() const { return isSellMode; }
    bool IsChanged() const { return isChanged; }
    std::vector<ListItemPet*> Rows() const;

private:
    void RefreshPetSlot();
    void BindRow(ListItemPet& row, const std::string& id, bool effect) const;
    void AfterAction(bool isUpgradeSuccess);

    bool isSellMode = false;
    bool isChanged = false;
    bool _isDescendingOrder = false;
};

} // namespace game
