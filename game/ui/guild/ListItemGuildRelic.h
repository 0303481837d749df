// A row of the guild screen's relic tab: one relic of the balance table with its level and effect, and
// the unlock or upgrade button priced in guild tokens.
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
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

struct GuildRelicInfoModel;

class ListItemGuildRelic : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> relicIcon;
    engine::Ref<engine::ui::Text> relicNameAndLevelText, statValueText, upgradeChanceInfoText, upgradePriceText,
        unlockPriceText;
    engine::Ref<engine::SceneObject> upgradeChanceInfo, lockPanel;
    engine::Ref<engine::ui::Button> upgradeButton, unlockButton;
    int32_t price = 0;
    bool isAvailableUnlockOrUpgrade = true;

    const std::string& Id() const { return id; }

    void UpdateEntity(const std::string& relicId, int32_t level, int32_t relicPrice, bool isOwned, bool isMaxLevel,
                      bool isShowUpgradeEffect);
    void OnUnlockButtonClicked();
    void OnUpgradeButtonClicked();
    void ShowUnlockEffect();
    void ShowUpgradeEffect();

    /// The effect value of a level: |EffectPower| x level + DefaultEffect, as a whole number when it has
    /// no fraction, else with two decimals.
    static std::string EffectText(const GuildRelicInfoModel& row, int32_t level);
    /// The relic's number, the id's last two digits ("01").
    static std::string Number(const std::string& relicId);

    /// A row under the list, its widgets laid out.
    static ListItemGuildRelic& Create(engine::ui::RectTransform& list);

private:
    std::string id;
    std::string Name() const;
    /// Asks the guild screen for the request; the buttons call it.
    void Request(bool isUnlock);
};

} // namespace game
