// An enchant skill, belonging to one normal skill: its effect and the gold cost of the next level, whose
// growth factor comes from its row. It is locked until the normal skill has a level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/EnchantSkillInfoModel.h"
#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"

namespace game {

class SkillModel;

class EnchantSkillModel : public ModelBase {
public:
    std::string Id;
    int32_t Level = 0;
    int32_t GoldLevelUpCount = 0;

    /// The first `EnchantSkillInfo` row with this id, looked up once and kept.
    const ::game::EnchantSkillInfoModel* EnchantSkillInfoModel() const;
    /// The profile's normal skill named by the row's `LinkSkill`, looked up once.
    std::shared_ptr<::game::SkillModel> SkillInfoModel() const;

    /// multiplier × (level − 1) + base.
    float EffectPower() const;
    float NextEffectPower() const;
    /// Cached; recomputed when the gold level-up count or the discount relic changed. -1 without a row.
    BigInteger GoldLevelupCost() const;
    /// (c + c × g^k) × discount / 100 with the row's start gold c and growth g; -1 without a row.
    BigInteger GetLevelupCost(int32_t level) const;
    bool IsLock() const;
    bool CanLevelUp() const;

private:
    mutable int32_t _prvGoldLevelUpCount = -1;
    mutable float _prvPriceMutliplierPercentByLegendaryRelic = -1;
    mutable BigInteger _goldLevelUpCost;
    mutable std::weak_ptr<::game::SkillModel> _skillInfoModel;
    mutable std::shared_ptr<const ::game::EnchantSkillInfoModel> _enchantSkillInfoModel;
};
HALBERD_RECORD(EnchantSkillModel, Id, Level, GoldLevelUpCount)

} // namespace game
