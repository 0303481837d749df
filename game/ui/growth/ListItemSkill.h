// The skill tab's rows (the three skills and their extra skills), the enchant-skill rows and the
// mercenary-skill rows of the upgrade screen. Each binds one of the player's records by index, shows its
// level, effect and price, enables its button while the purchase is possible, and buys through its
// screen with hold-to-repeat. Extra-skill and mercenary-skill levels may fail; the screen reacts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/common/PointUpContinue.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class EnchantSkillModel;
class MercenarySkillModel;
class SkillExModel;
class SkillModel;
class UIPopupUpgrade;

/// The widgets every row of these tabs has.
struct UpgradeRowWidgets {
    engine::Ref<engine::ui::Image> skillIcon;
    std::vector<std::string> skillIconList;
    engine::Ref<engine::ui::Text> skillNameAndLevelText, skillValueText, requireText, upgradeButtonText, lockText;
    engine::Ref<engine::ui::Button> upgradeButton;
    engine::Ref<engine::SceneObject> lockPanel;
};

class ListItemSkill : public engine::Behaviour {
public:
    UpgradeRowWidgets widgets;
    int32_t skillIndex = 0;
    bool isAvailableUpgrade = true;
    engine::Ref<UIPopupUpgrade> _mainUI;
    PointUpContinue _pointUpContinue;
    std::shared_ptr<SkillModel> _skillModel;

    void Setting(UIPopupUpgrade& mainUI);
    void UpdateEntity(int32_t index, bool isShowUpgradeEffect);
    void OnPointerDown();
    void OnPointerUp();
    void ShowUpgradeEffect();
};

class ListItemSkillEx : public engine::Behaviour {
public:
    UpgradeRowWidgets widgets;
    engine::Ref<engine::SceneObject> CostIcon, EnhanceStoneIcon, _upgradeChanceInfo;
    engine::Ref<engine::ui::Text> _upgradeChanceText;
    int32_t skillIndex = 0;
    bool isAvailableUpgrade = true;
    engine::Ref<UIPopupUpgrade> _mainUI;
    PointUpContinue _pointUpContinue;
    std::shared_ptr<SkillExModel> _SkillExModel;

    void Setting(UIPopupUpgrade& mainUI);
    /// Whether the row is shown: extra skills open and this one learned or learnable.
    bool UpdateEntity(int32_t index, bool isShowUpgradeEffect);
    void OnPointerDown();
    void OnPointerUp();
    void ShowUpgradeEffect();
};

class ListItemEnchantSkill : public engine::Behaviour {
public:
    UpgradeRowWidgets widgets;
    int32_t skillIndex = 0;
    bool isAvailableUpgrade = true;
    engine::Ref<UIPopupUpgrade> _mainUI;
    std::shared_ptr<EnchantSkillModel> _enchantSkillModel;
    PointUpContinue _pointUpContinue;

    void Setting(UIPopupUpgrade& mainUI);
    void UpdateEntity(int32_t index, bool isShowingEffect);
    void RefreshText();
    void OnPointerDown();
    void OnPointerUp();
};

class ListItemMercenarySkill : public engine::Behaviour {
public:
    UpgradeRowWidgets widgets;
    engine::Ref<engine::SceneObject> _costIcon, _heartIcon, _upgradeChanceInfo;
    engine::Ref<engine::ui::Image> _upgradeButtonImg;
    std::string _levelUpImg, _levelExpansionImg;
    engine::Ref<engine::ui::Text> _upgradeChanceText;
    std::shared_ptr<MercenarySkillModel> _mercenarySkill;
    int32_t _skillIndex = -1;
    bool isAvailableUpgrade = true;
    engine::Ref<UIPopupUpgrade> _mainUI;
    PointUpContinue _pointUpContinue;

    void Setting(UIPopupUpgrade& mainUI);
    void UpdateEntity(int32_t index, bool isShowUpgradeEffect);
    void SetText(bool isLevelExpansion);
    void OnPointerDown();
    void OnPointerUp();

    /// A level bought with gems after a confirmation: the configuration's expansion step is not 0 and
    /// divides the level.
    static bool IsLevelExpansion(int32_t level);

private:
    void StepAction();
};

} // namespace game
