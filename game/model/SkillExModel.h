// An extra skill, extending one normal skill: its effect, and the price, success rate and normal-skill
// level of its next step from the extra-skill cost table. A step costs gold (the normal skill's price at
// the step's condition level) or an item, and opens once the normal skill has reached that level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ItemData.h"
#include "game/model/ModelBase.h"
#include "game/model/SkillExCostModel.h"
#include "game/model/SkillExInfoModel.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Enum.h"

namespace game {

class SkillModel;

enum class SKILLEX { skillex_01 = 0, skillex_02 = 1, skillex_03 = 2, MaxCnt = 3 };
HALBERD_ENUM_NAMES(SKILLEX, skillex_01, skillex_02, skillex_03, MaxCnt)

class SkillExModel : public ModelBase {
public:
    std::string Id;
    int32_t Level = 0;
    int32_t GoldLevelUpCount = 0;
    int32_t BonusLevel = 0;
    int32_t BonusLevelByRune = 0;
    int32_t BonusLevelByOrb = 0;

    /// The profile's normal skill this one extends (the row's `LinkSkill`), looked up once.
    std::shared_ptr<SkillModel> NarmalSkillInfoModel() const;
    /// The first `SkillExInfo` row with this id, looked up once and kept.
    const SkillExInfoModel* InfoModel() const;
    /// The first `SkillExCost` row pricing step GoldLevelUpCount + 1, or null.
    const SkillExCostModel* CostModel() const;

    /// (P / 10000 × lv × (lv − 1) × 0.5 + base) × 100 in float; base 0.1, 0.5, 0.5 by the id's SKILLEX.
    float getEffectPow(int32_t lv) const;
    float EffectPower() const;
    float NextEffectPower() const;

    /// The gold price of the next step, cached per step; -1 when the step costs no gold or has no row.
    BigInteger GoldLevelupCost() const;
    /// The item price of the next step, cached per step; Id -1 without a cost row.
    ItemData ItemLevelUp() const;

    bool IsNormalSkillLevelUp() const;
    bool IsLevelUpActivated() const;
    bool CanLevelUp() const;
    /// Success rate of the next step in hundredths of a percent; 0 without a row.
    int32_t EnchantPer() const;
    /// One roll against EnchantPer out of 1,000,000 (EnchantPer × 100).
    bool isUpgradeSuccess() const;

private:
    int32_t BonusedLevel() const;

    mutable std::weak_ptr<SkillModel> _narmalSkillInfoModel;
    mutable std::shared_ptr<const SkillExInfoModel> _infoModel;
    mutable int32_t _prvGoldLevelUpCount = -1;
    mutable int32_t _prvItemLevelUpCount = -1;
    mutable BigInteger _goldLevelupCost;
    mutable ItemData _itemLevelUp{GameItemType::None, -1, 0};
};
HALBERD_RECORD(SkillExModel, Id, Level, GoldLevelUpCount, BonusLevel, BonusLevelByRune, BonusLevelByOrb)

} // namespace game
