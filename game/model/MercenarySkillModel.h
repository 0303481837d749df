// A skill of the active mercenary: its effect, the heart price of the next level, the gem price of a
// level expansion, and the success chance of a level-up, which falls as the level rises.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/MercenarySkillConfigInfoModel.h"
#include "game/model/MercenarySkillInfoModel.h"
#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Enum.h"

namespace game {

enum class MercenarySkill {
    NONE = -1,
    mercenary_skill_01 = 0,
    mercenary_skill_02 = 1,
    mercenary_skill_03 = 2
};
HALBERD_ENUM_NAMES(MercenarySkill, NONE, mercenary_skill_01, mercenary_skill_02, mercenary_skill_03)

class MercenarySkillModel : public ModelBase {
public:
    std::string Id;

    /// A stored 0 reads as 1, and 1 is kept.
    int32_t Level() const;
    void Level(int32_t value) { _level = value; }

    /// The first `MercenarySkill` row with this id, or null.
    const MercenarySkillInfoModel* InfoModel() const;
    /// The configuration row (the first of `Config`), or null.
    static const MercenarySkillConfigInfoModel* ConfigModel();

    BigInteger GetEffectPower() const;
    BigInteger GetNextEffectPower() const;
    /// start × (m^(L − 1) / 100^(L − 1)), m the multiplier in percent rounded half to even; the factor
    /// is a whole number before it multiplies. -1 without a row.
    BigInteger HeartLevelUpCost() const;
    /// multiplier^(L − 1) × start gems, truncated; -1 without a row.
    int32_t GemLevelUpCost() const;
    /// max(a − (L mod a) + 1, floor) with a = min(maxPercent, 100) and floor = max(minPercent, 0);
    /// 0 (every roll fails) when the configuration is missing or its maximum is 0.
    int32_t GetLevelUpPercent() const;
    bool IsLock() const;
    bool CanLevelUp(bool isLevelExpansion) const;
    bool IsUpgradeSuccess() const;
    /// 70, 80 or 90 for the three mercenary skill ids; 1 for any other id.
    int32_t GetAdditionalDamageMultiplier() const;

private:
    mutable int32_t _level = 0;
};
HALBERD_RECORD(MercenarySkillModel, Id)

} // namespace game
