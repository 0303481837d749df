// The rows of the raid lobby's trophy collection: one trophy kind, owned or not (its level, copies,
// effect, the heart and copy level-ups, the slot button and, in sell mode, the spare copies for sale),
// and one trophy slot (locked until a class tier, empty, or holding a trophy). The rows only work out
// their texts and which buttons may be pressed; every press goes to the raid lobby.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRaid;

class ListItemTrophy : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Image> thumbnailImage, trophyLevelUpIcon;
    Ref<engine::ui::Text> nameAndLevelText, countText, infoText, heartLevelUpText, trophyLevelUpText, equipText,
        rewardForSellText, availToSellText;
    Ref<engine::ui::Button> heartLevelUpButton, trophyLevelUpButton, equipButton, sellButton;
    Ref<engine::SceneObject> disableCover, sellCover;

    const std::string& TrophyId() const { return trophyId; }

    /// `reversedRarity`: the hearts one sold copy returns (0 for a trophy not owned); `isEquipped` is
    /// not read (the row asks the records).
    void UpdateEntity(bool isSellMode, const std::string& id, int32_t level, int32_t count, int32_t reversedRarity,
                      bool isOwned, bool isEquipped, bool isShowUpgradeEffect);
    void OnHeartLevelupButtonClicked();
    void OnTrophyLevelupButtonClicked();
    void OnEquipButtonClicked();
    void OnSellbuttonClicked();
    void ShowUpgradeEffect();

    /// The id's last five characters ("02_03" of "trophy_02_03"): the sprite's and the name's suffix.
    static std::string Suffix(const std::string& id);
    /// The kind, the first two of those five ("02").
    static std::string Kind(const std::string& id);

private:
    std::string trophyId;
};

class ListItemTrophySlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Image> thumbnailImage;
    Ref<engine::SceneObject> removeButton, lockCover;
    Ref<engine::ui::Text> lockText;

    const std::string& TrophyId() const { return trophyId; }

    void UpdateEntity(bool isLock, const std::string& unlockTier, bool isInSlot, const std::string& id);
    void OnRemoveButtonClick();

private:
    std::string trophyId;
};

} // namespace game
