// The stat rows and the basic-attack rows of the upgrade screen. A row shows one gold-bought stat (or one
// basic-attack tier): its level, value and next value, its price and its lock; a press on its button buys
// through the open upgrade screen, once on a short tap and ever faster while held. The controller makes
// its own checks: a row asks even while its button reads disabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/BasicAttackType.h"
#include "game/model/UpgradeType.h"
#include "game/shell/BigInteger.h"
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

class UIPopupUpgrade;
class UpgradeModel;
struct SettingModel;

/// What one stat row reads of the player's UpgradeModel.
struct StatRowInfo {
    enum class Kind { BaseAttack, Power, Chance };
    enum class Tier { Always, Hyper, Exceed, Unlimited };
    UpgradeType type;
    int32_t UpgradeModel::*level;
    const char* nameKey;
    /// Power rows: the description used as a format with the current and next percent.
    const char* descKey;
    Kind kind;
    BigInteger (UpgradeModel::*power)() const;
    BigInteger (UpgradeModel::*nextPower)() const;
    float (UpgradeModel::*chance)() const;
    float (UpgradeModel::*nextChance)() const;
    BigInteger (UpgradeModel::*price)() const;
    /// The chance of the tier before, which must be full to open this row; null for rows never locked.
    float (UpgradeModel::*opensAt)() const;
    const char* lockKey;
    Tier tier;

    bool IsLocked(const UpgradeModel& upgrade) const;
    /// Hidden while its tier is closed by the remote settings.
    bool IsShown(const SettingModel& setting) const;
};

class ListItemStat : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    /// The thirteen rows in screen order.
    static constexpr int kRowCount = 13;
    static const StatRowInfo& Row(int index);
    /// The row of a stat type; null for the types that are no stat row.
    static const StatRowInfo* RowOf(UpgradeType type);

    Ref<engine::ui::Image> statIcon;
    /// Sprite names indexed by the UpgradeType value.
    std::vector<std::string> statIconList;
    Ref<engine::ui::Text> statNameAndLevelText, statValueText, requireGoldText;
    Ref<engine::ui::Button> upgradeButton;
    Ref<engine::SceneObject> lockPanel;
    Ref<engine::ui::Text> lockText;
    UpgradeType statType = UpgradeType::ATTACK_POWER;
    bool isLock = false;
    bool isAvailableUpgrade = true;
    Ref<UIPopupUpgrade> _uiPopupUpgrade;
    PointUpContinue _pointUpContinue;

    void UpdateEntity(UpgradeType type, int32_t level, bool locked, bool isShowUpgradeEffect);
    void OnPointerDown();
    void OnPointerUp();
    void ShowUpgradeEffect();

    /// The value text of a chance row: "c% ▶ n%" with two decimals while below 100 %, else "100%".
    static std::string ChanceText(float chance, float nextChance);
};

class ListItemBasicAttackStat : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    /// The seven tiers, rows 0 to 6.
    static constexpr int kRowCount = 7;

    Ref<engine::ui::Image> _statIcon;
    std::vector<std::string> _statIconList;
    Ref<engine::ui::Text> _statNameAndLevelText, _statValueText, _requireGoldText;
    Ref<engine::ui::Button> _upgradeButton;
    Ref<engine::SceneObject> _lockPanel;
    Ref<engine::ui::Text> _lockText;
    Ref<UIPopupUpgrade> _uiPopupUpgrade;
    BasicAttackType Type = BasicAttackType::NONE;
    PointUpContinue _pointUpContinue;
    bool _isLock = false;

    void UpdateEntity(int basicAttackIndex, bool isShowupgradeEffect);
    void OnPointerDown();
    void OnPointerUp();
};

} // namespace game
