// An owned relic: its value d + e × level, level cap and chance, and the one bonus its type gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/RelicInfoModel.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Enum.h"

namespace game {

enum class RelicType {
    GOLD_INCOME = 0,
    BASE_ATTACK = 1,
    CRITICAL_ATTACK = 2,
    SUPER_ATTACK = 3,
    BERSERK_POINT = 4,
    BERSERK_TIME = 5,
    BERSERK_GOLD = 6,
    RETURN_GOLD = 7,
    FARMING = 8,
    MONSTER_HP = 9,
    BOSS_HP = 10,
};
HALBERD_ENUM_NAMES(RelicType, GOLD_INCOME, BASE_ATTACK, CRITICAL_ATTACK, SUPER_ATTACK, BERSERK_POINT,
                   BERSERK_TIME, BERSERK_GOLD, RETURN_GOLD, FARMING, MONSTER_HP, BOSS_HP)

class RelicModel : public ModelBase {
public:
    std::string Id;
    int32_t Count = 0;
    int32_t Level = 0;
    bool IsNew = false;
    game::RelicType RelicType = game::RelicType::GOLD_INCOME;

    /// The first `RelicInfo` row with this id, looked up once and kept.
    const RelicInfoModel* InfoModel() const;

    int32_t IntValueWithLevel() const;
    float FloatValueWithLevel() const;
    int32_t MaxLevel() const;
    bool IsMaxLevel() const;
    /// max(101 − level, 20).
    int32_t LevelUpChancePercent() const;

    // Each is 0 unless the relic is of the type it names.
    BigInteger GoldIncomeMultiplier() const;
    BigInteger BaseAttackMultiplier() const;
    BigInteger CriticalAttackMultiplier() const;
    BigInteger SuperAttackMultiplier() const;
    int32_t BerserkPointReduce() const;
    float BerserkTimeIncrease() const;
    BigInteger BerserkGoldIncreasePercent() const;
    BigInteger ReturnGoldIncreasePercent() const;
    float FarmingIncreasePercent() const;
    int32_t MonsterHPReducePercent() const;
    int32_t BossHPReducePercent() const;

private:
    mutable std::shared_ptr<const RelicInfoModel> infoModel;
    BigInteger IntBonus(game::RelicType type) const;
};
HALBERD_RECORD(RelicModel, Id, Count, Level, IsNew, RelicType)

} // namespace game
