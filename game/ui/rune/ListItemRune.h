// The rune screen's rows: one owned rune kind per row on each tab (equip, merge with hold-to-repeat,
// upgrade pick, convert pick), the equip slots (locked until a rune-dungeon floor) and the merge slots.
// The rows decide nothing: the rune screen passes counts, availability and selection in, and every tap
// goes back to it while it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/RuneBalanceInfoModel.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRune;

/// What the four list rows share: the icon, rank, copies, name and level, and the stored id.
class ListItemRuneBase : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> rankInfoText, countInfoText, runeNameAndLevelText;
    Ref<engine::ui::Image> runeIcon;

    const std::string& Id() const { return id; }
    int32_t Rank() const { return rank; }
    RuneType Type() const { return type; }

protected:
    void Bind(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType, int32_t level,
              bool isMaxLevel, int32_t count);
    /// The rune screen when it is present and shown; taps go nowhere else.
    static UIPopupRune* ShownPopup();

    std::string id;
    int32_t rank = 0;
    RuneType type = RuneType::GOLD;
};

class ListItemRune : public ListItemRuneBase {
public:
    Ref<engine::ui::Button> equipButton;
    Ref<engine::SceneObject> equipedButton;

    void UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType, int32_t level,
                      bool isMaxLevel, int32_t itemCount, bool isEquipment, bool available);
    void UpdateAvailableStatus(bool available);
    void OnEquipButtonClicked();
    bool IsAvailable() const { return isAvailable; }

private:
    bool isAvailable = true;
    int32_t count = 0;
};

class ListItemRuneMerge : public ListItemRuneBase {
public:
    static constexpr float kRepeatSeconds = 0.1f;
    Ref<engine::ui::Button> addButton;

    void UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType, int32_t level,
                      bool isMaxLevel, int32_t spare, bool available);
    void OnPointerDown();
    void OnPointerUp();
    void OnAddButtonClicked();
    bool IsAvailable() const { return isAvailable; }

protected:
    void Update() override;

private:
    bool isAvailable = true;
    bool isPressed = false;
    bool isPointUpActionEnabled = false;
    double lastTime = 0;
};

class ListItemRuneUpgrade : public ListItemRuneBase {
public:
    Ref<engine::ui::Button> selectButton;
    Ref<engine::SceneObject> selectedButton;

    void UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType, int32_t level,
                      bool isMaxLevel, int32_t itemCount, bool isSelected);
    void OnSelectButtonClicked();
};

class ListItemRuneConvert : public ListItemRuneBase {
public:
    Ref<engine::ui::Button> selectButton;
    Ref<engine::SceneObject> selectedButton;

    void UpdateEntity(const std::string& runeId, const std::string& rankString, int32_t runeRank, RuneType runeType, int32_t level,
                      bool isMaxLevel, int32_t itemCount, bool available, bool isSelected);
    void OnSelectButtonClicked();
    bool IsAvailable() const { return isAvailable; }

private:
    bool isAvailable = true;
};

class ListItemRuneSlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> rankInfoText, levelText, targetRuneStatValueText, lockText;
    Ref<engine::ui::Image> thumbnailImage;
    Ref<engine::ui::Button> removeButton;
    Ref<engine::SceneObject> lockCover;

    void UpdateEntity(bool isLock, int32_t unlockFloor, bool isInSlot, const std::string& rankString, int32_t level,
                      const std::string& id, float statValue);
    void OnRemoveButtonClick();
    const std::string& RuneId() const { return runeId; }

private:
    std::string runeId;
};

class ListItemRuneMergeSlot : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> rankInfoText;
    Ref<engine::ui::Image> thumbnailImage;
    Ref<engine::ui::Button> removeButton;

    void UpdateEntity(bool isInSlot, const std::string& rankString, const std::string& id);
    void OnRemoveButtonClick();
    const std::string& RuneId() const { return runeId; }

private:
    std::string runeId;
};

} // namespace game
