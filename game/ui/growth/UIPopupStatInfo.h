// The hero's final battle numbers, one row per kind, each with an information button listing every factor
// that went into it. It only reads the stage battle's stat engine as it is when the screen opens.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/Enum.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class NumberProcess;

enum class StatInfoType {
    NONE = 0,
    ATTACK = 1,
    CRITICAL_ATTACK = 2,
    SUPER_CRITICAL_ATTACK = 3,
    ULTIMATE_ATTACK = 4,
    HYPER_ATTACK = 5,
    EXCEED_ATTACK = 6,
    UNLIMITED_ATTACK = 7,
    ATTACK_SPEED = 8,
    BERSERK_POINT = 9,
    BERSERK_RECHARGING = 10,
    BERSERK_TIME = 11,
    GOLD_NORMAL = 12,
    GOLD_BERSERK = 13,
    GOLD_PET = 14,
    FARMING_KILL = 15,
    MONSTER_HP = 16,
    BOSS_MONSTER_HP = 17,
};
HALBERD_ENUM_NAMES(StatInfoType, NONE, ATTACK, CRITICAL_ATTACK, SUPER_CRITICAL_ATTACK, ULTIMATE_ATTACK, HYPER_ATTACK,
                   EXCEED_ATTACK, UNLIMITED_ATTACK, ATTACK_SPEED, BERSERK_POINT, BERSERK_RECHARGING, BERSERK_TIME,
                   GOLD_NORMAL, GOLD_BERSERK, GOLD_PET, FARMING_KILL, MONSTER_HP, BOSS_MONSTER_HP)

class ListItemStatInfo : public engine::Behaviour {
public:
    StatInfoType StatType = StatInfoType::NONE;
    engine::Ref<engine::ui::Text> statText;
    engine::Ref<engine::ui::Button> infoButton;
    std::string detailInfoText;

    void UpdateEntity(const std::string& basicInfotext, const std::string& value, const std::string& subValue,
                      const std::string& detail);
    void OnInfoButtonClicked();
};

class UIPopupStatInfo : public UIPopup {
public:
    /// The rows in display order.
    std::vector<engine::Ref<ListItemStatInfo>> statInfoList;

    /// (value text, detail text)
    using Detail = std::pair<std::string, std::string>;

    void Open() override;
    void Refresh() override;

    /// The UI text of the key, or the key itself when the table has none.
    static std::string L(const std::string& key);
    /// One detail line: label, symbol and value; "%" symbols put the percent sign after the value.
    static void LOut(std::string& detail, const std::string& key, const std::string& value, const std::string& symbol);

    static Detail StateInfoDetail_Attack(const NumberProcess& engine);
    static Detail StateInfoDetail_CritialAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_SuperAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_UltimateAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_HyperAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_ExceedAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_UnlimitedAttack(const NumberProcess& engine);
    static Detail StateInfoDetail_GoldNormal(const NumberProcess& engine);
    static Detail StateInfoDetail_Gold_Berserk(const NumberProcess& engine);
    /// The farm item of the selected stage ("F" without a stage row) and the drop lines.
    static Detail StateInfoDetail_Farming(const NumberProcess& engine);
    /// The stage key of a selected stage: "007", "042", "0123".
    static std::string StageKey(int32_t selectedStage);
};

} // namespace game
