// The accessories screen: necklace, bracelet, earring and ring on four tabs. The necklace is granted the
// first time it is looked at, each further accessory once the one before reached its open level; a tab
// not yet open shows its accessory at level 0. An owned accessory levels up by 1 or 5 for sky stones and
// gems, the server deciding the levels each attempt gains; the level strip then counts from the level
// before to the level after.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/AccessoryConfigModel.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class AccessoryModel;

class ListItemAccessoryStatus : public engine::Behaviour {
public:
    engine::Color _specialStatusColor{1, 0.8f, 0.3f, 1};
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _statusInfo;

    void UpdateEntity(const AccessoryModel& accessory, AccessoryOption option, bool isOwnedAccessory);
    /// The option's line: its name and its value at the accessory's level.
    static std::string StatusText(const AccessoryModel& accessory, AccessoryOption option);
};

class UIPopupAccessories : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr int kPoints = 30;
    static constexpr int _tabOpenLevelTextIdx = 1;

    // --- bound by the builder
    std::vector<Ref<engine::SceneObject>> _tabList;
    Ref<engine::ui::Image> _selectedAccessoryImage;
    Ref<engine::ui::Text> _accessoryLv, _probabilityInfo, _skyStone1LvPrice, _gem1LvPrice, _skyStone5LvPrice, _gem5LvPrice, _Level5UpText;
    std::vector<Ref<engine::SceneObject>> _upgradePoint;
    Ref<engine::ui::Button> _upgrade1LvButton, _upgrade5LvButton;
    Ref<engine::ui::RectTransform> _statusInfoContents;
    /// The level-up's glow while the points count up, and its burst at the end.
    Ref<engine::ParticleSystem> _upgradeEffect_01, _upgradeEffect_02;
    std::function<ListItemAccessoryStatus&(engine::SceneObject& parent)> _listItemAccessoryStatus;
    std::array<engine::Color, 4> _probabilityColors{};
    engine::Color _probabilitySlashColor = engine::Color::white();
    engine::Color _activeTabImg{0.85f, 0.62f, 0.2f, 1};
    engine::Color _deactiveTabImg{0.3f, 0.3f, 0.36f, 1};

    // --- state
    std::shared_ptr<AccessoryModel> _selectedAccessory;
    AccessoryTab _currentTab = AccessoryTab::Necklace_01;
    bool _isInit = false;
    bool _isUpgrading = false;
    float startSpeed = 0.08f;
    float currentSpeed = 0;
    float speedMultipler = 1.5f;
    float maxSpeed = 2;
    // the accessory's shake through a level-up: seconds, reach, moves a second, turn in degrees
    float during = 20;
    float strenght = 7;
    int vibrato = 15;
    float randomSeed = 90;

    void OpenWithValue();
    void Open() override;
    void Close() override;
    void CloseWithOutShowRightTopContent() { Close(); }
    void Refresh() override;
    void OnTabButtonClicked(int32_t tabNumber);
    void OnLevelUpButtonClicked(int32_t levelUpCount);
    bool IsLevelUpPossible(int32_t levelUpCount) const;
    void GrantAccessory(const std::string& openAccessoryId, const std::string& prevAccessoryId, bool isFirstOpen);

    void RefreshTabUI();
    void RefreshStatusInfoUI();
    void RefreshAccessoryInfoUI();
    void RefreshButtonActive();
    /// Puts the screen at a local position.
    void SetCardLocalPosition(engine::Vector3 position);
    /// The points shown on the strip at a level: ((level - 1) mod 30) + 1, none at level 0.
    static int ShownPoints(int32_t level);

private:
    void Init();
    engine::Routine LevelUpDirect(int32_t beforeLevel, int32_t afterLevel);
    void LevelUpDirectAfter(int32_t afterLevel);
    std::string TabName(int32_t tab) const;
    const AccessoryConfigModel* Config() const;
    std::shared_ptr<AccessoryModel> OwnedContaining(const std::string& name) const;
};

} // namespace game
