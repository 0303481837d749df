/*
 * Turns a relic's Level and its balance row into a value, a level cap and per-type bonuses.
 * InfoModel finds the row and the functions in game::relic do the arithmetic on it. Each bonus
 * getter compares the relic's type first, so of all the bonuses at most one differs from 0.
 */
#include "game/model/RelicModel.h"

#include "game/model/Growth.h"
#include "game/model/RelicValue.h"
#include "game/model/RowLookup.h"

namespace game {

const RelicInfoModel* RelicModel::InfoModel() const {
    // The found row is stored in the mutable infoModel, which lets this const method fill it.
    return FindRowOnce(infoModel, &BalanceInfoManager::RelicInfoList, "RelicInfo", Id);
}

int32_t RelicModel::IntValueWithLevel() const {
    return relic::IntValueWithLevel(InfoModel(), Level, "RelicInfo");
}
float RelicModel::FloatValueWithLevel() const {
    return relic::FloatValueWithLevel(InfoModel(), Level, "RelicInfo");
}
int32_t RelicModel::MaxLevel() const {
    return relic::MaxLevel(InfoModel(), "RelicInfo");
}
bool RelicModel::IsMaxLevel() const {
    return relic::IsMaxLevel(InfoModel(), Level, "RelicInfo");
}
int32_t RelicModel::LevelUpChancePercent() const {
    // Level 1 gives 100, level 50 gives 51, and from level 81 on the result stays at 20.
    return growth::ChanceFromLevel(Level, 20);
}

BigInteger RelicModel::IntBonus(game::RelicType type) const {
    // A type mismatch yields 0 without touching the row.
    return RelicType == type ? BigInteger(IntValueWithLevel()) : BigInteger(0);
}

BigInteger RelicModel::GoldIncomeMultiplier() const {
    return IntBonus(RelicType::GOLD_INCOME);
}
BigInteger RelicModel::BaseAttackMultiplier() const {
    return IntBonus(RelicType::BASE_ATTACK);
}
BigInteger RelicModel::CriticalAttackMultiplier() const {
    return IntBonus(RelicType::CRITICAL_ATTACK);
}
BigInteger RelicModel::SuperAttackMultiplier() const {
    return IntBonus(RelicType::SUPER_ATTACK);
}
int32_t RelicModel::BerserkPointReduce() const {
    return RelicType == RelicType::BERSERK_POINT ? IntValueWithLevel() : 0;
}
float RelicModel::BerserkTimeIncrease() const {
    // The float reading keeps a fraction in the row's columns, which an int32 result could not
    // hold.
    return RelicType == RelicType::BERSERK_TIME ? FloatValueWithLevel() : 0.0f;
}
BigInteger RelicModel::BerserkGoldIncreasePercent() const {
    return IntBonus(RelicType::BERSERK_GOLD);
}
BigInteger RelicModel::ReturnGoldIncreasePercent() const {
    return IntBonus(RelicType::RETURN_GOLD);
}
float RelicModel::FarmingIncreasePercent() const {
    return RelicType == RelicType::FARMING ? FloatValueWithLevel() : 0.0f;
}
int32_t RelicModel::MonsterHPReducePercent() const {
    return RelicType == RelicType::MONSTER_HP ? IntValueWithLevel() : 0;
}
int32_t RelicModel::BossHPReducePercent() const {
    return RelicType == RelicType::BOSS_HP ? IntValueWithLevel() : 0;
}

} // namespace game
