// A normal skill of the hero: its level, bonus levels, effect and the gold cost of the next level.
// A normal skill levels only while it stays below the condition level of its extra skill's next step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/model/ModelBase.h"
#include "game/model/SkillInfoModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class SkillExModel;

class SkillModel : public ModelBase {
public:
    std::string Id;
    int32_t Level = 0;
    int32_t GoldLevelUpCount = 0;
    int32_t BonusLevel = 0;
    int32_t BonusLevelByRune = 0;
    int32_t BonusLevelByOrb = 0;

    /// The skill's balance row, looked up once by id; null when the table has none.
    const SkillInfoModel* InfoModel() const;
    /// The profile's extra skill linked to this skill, or null (looked up again while null).
    std::shared_ptr<SkillExModel> ExInfoModel() const;
    /// x + x / 100 × (n − 1), n the level with every bonus level.
    float EffectPower() const;
    float NextEffectPower() const;
    /// Cached; recomputed when the gold level-up count or the discount relic changed. -1 without a row.
    BigInteger GoldLevelupCost() const;
    /// (c + c × 1.75^k) × discount / 100, the power split at 1250 to stay finite; -1 without a row.
    BigInteger GetLevelupCost(int32_t level) const;
    bool IsLevelUp() const;
    bool CanLevelUp() const;

    /// (c + c × P) × discount / 100 with P = B^(count / 1250) × trunc(base^(count mod 1250)) and
    /// B = trunc(base^1250), so every double stays finite. A negative count gives P = 0; -1 when the
    /// price would be too large to hold.
    static BigInteger GrowingPrice(const BigInteger& c, double base, int32_t count);
    /// The profile's normal skill with this id, kept in `cache` while it lives.
    static std::shared_ptr<SkillModel> FindLive(std::weak_ptr<SkillModel>& cache, std::string_view id);

private:
    int32_t BonusedLevel() const;

    mutable std::shared_ptr<const SkillInfoModel> _infoModel;
    mutable std::weak_ptr<SkillExModel> _exInfoModel;
    mutable int32_t _prvGoldLevelUpCount = -1;
    mutable float _prvPriceMutliplierPercentByLegendaryRelic = -1;
    mutable BigInteger _goldLevelupCost;
};
HALBERD_RECORD(SkillModel, Id, Level, GoldLevelUpCount, BonusLevel, BonusLevelByRune, BonusLevelByOrb)

} // namespace game
