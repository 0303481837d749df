// An owned legendary relic: its value d + e × level, level cap, and the one bonus its type gives. The
// UPGRADE_DISCOUNT relic's value (negative in the rows) also lowers every upgrade and skill price.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/RelicInfoModel.h"
#include "game/shell/Enum.h"

namespace game {

enum class LegendaryRelicType {
    UPGRADE_DISCOUNT = 0,
    ULTIMATE_ATTACK = 1,
    MOVEMENT_SPEED = 2,
    SKILL1_ATTACK = 3,
    SKILL2_ATTACK = 4,
    SKILL3_ATTACK = 5,
    BOSS_TIME = 6,
};
HALBERD_ENUM_NAMES(LegendaryRelicType, UPGRADE_DISCOUNT, ULTIMATE_ATTACK, MOVEMENT_SPEED, SKILL1_ATTACK,
                   SKILL2_ATTACK, SKILL3_ATTACK, BOSS_TIME)

class LegendaryRelicModel : public ModelBase {
public:
    std::string Id;
    int32_t Count = 0;
    int32_t Level = 0;
    bool IsNew = false;
    game::LegendaryRelicType LegendaryRelicType = game::LegendaryRelicType::UPGRADE_DISCOUNT;

    /// The first `LegendaryRelicInfo` row with this id, looked up once and kept.
    const RelicInfoModel* InfoModel() const;

    int32_t IntValueWithLevel() const;
    float FloatValueWithLevel() const;
    int32_t MaxLevel() const;
    bool IsMaxLevel() const;
    int32_t LevelUpChancePercent() const { return 100; }

    // Each is 0 unless the relic is of the type it names.
    float UpgradeCostReducePercent() const;
    float UltimateAttackMultiplier() const;
    float MovementSpeedIncreasePercent() const;
    float SKill1AttackMultiplier() const;
    float SKill2AttackMultiplier() const;
    float SKill3AttackMultiplier() const;
    float BossTimeIncreasePercent() const;

private:
    mutable std::shared_ptr<const RelicInfoModel> infoModel;
    float FloatBonus(game::LegendaryRelicType type) const;
};
HALBERD_RECORD(LegendaryRelicModel, Id, Count, Level, IsNew, LegendaryRelicType)

} // namespace game
