/*
 * Works out an enchant skill's effect, its next gold price and whether it can be levelled,
 * starting from its balance row. The effect and price formulas read that row directly, while the
 * lock test follows the row's LinkSkill to the live normal skill. CanLevelUp sits on top and
 * combines the lock, the level cap, the price and the gold held. The lookups and the last price
 * are kept in mutable members, so these const methods do change the object.
 */
#include "game/model/EnchantSkillModel.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/model/RowLookup.h"
#include "game/model/SkillModel.h"
#include "game/model/UpgradeModel.h"

namespace game {

const ::game::EnchantSkillInfoModel* EnchantSkillModel::EnchantSkillInfoModel() const {
    return FindRowOnce(_enchantSkillInfoModel, &BalanceInfoManager::EnchantSkillInfoList, "EnchantSkillInfo",
                       Id);
}

std::shared_ptr<SkillModel> EnchantSkillModel::SkillInfoModel() const {
    // The link is weak and does not keep the normal skill alive; once that skill is gone, the
    // lookup below runs again.
    if (auto linked = _skillInfoModel.lock()) return linked;
    const auto* row = EnchantSkillInfoModel();
    return row ? SkillModel::FindLive(_skillInfoModel, row->LinkSkill) : nullptr;
}

float EnchantSkillModel::EffectPower() const {
    const auto* row = EnchantSkillInfoModel();
    if (!row) return 0;
    // The level is widened to 64 bits before the subtraction, so the lowest level cannot overflow.
    // With multiplier 0.5, base 10 and level 3 this gives 0.5 × 2 + 10 = 11; level 0 lands one
    // multiplier below the base.
    return row->EffectPowerMultiplerValue * static_cast<float>(static_cast<int64_t>(Level) - 1) +
           static_cast<float>(row->EffectPowerValue);
}

float EnchantSkillModel::NextEffectPower() const {
    const auto* row = EnchantSkillInfoModel();
    if (!row) return 0;
    // Uses Level where EffectPower uses Level − 1, which makes it the effect one level up:
    // multiplier 0.5, base 10 and level 3 give 11.5.
    return row->EffectPowerMultiplerValue * static_cast<float>(Level) +
           static_cast<float>(row->EffectPowerValue);
}

BigInteger EnchantSkillModel::GetLevelupCost(int32_t level) const {
    _prvPriceMutliplierPercentByLegendaryRelic = UpgradeModel::UpgradeDiscountRelicValue();
    const auto* row = EnchantSkillInfoModel();
    if (!row) return BigInteger(-1);
    return SkillModel::GrowingPrice(row->StartGoldValue, static_cast<double>(row->GoldMultipleValue), level);
}

BigInteger EnchantSkillModel::GoldLevelupCost() const {
    const float discount = UpgradeModel::UpgradeDiscountRelicValue();
    if (_prvGoldLevelUpCount != GoldLevelUpCount || _prvPriceMutliplierPercentByLegendaryRelic != discount) {
        // Keyed by the level-up count, priced at the level: both rise together on every level-up.
        _goldLevelUpCost = GetLevelupCost(Level);
        _prvGoldLevelUpCount = GoldLevelUpCount;
    }
    return _goldLevelUpCost;
}

bool EnchantSkillModel::IsLock() const {
    auto skill = SkillInfoModel();
    // A missing row or a normal skill the profile lacks counts as locked too.
    return !skill || skill->Level <= 0;
}

bool EnchantSkillModel::CanLevelUp() const {
    if (IsLock()) return false;
    const auto* setting = ServerNetworkManager::LiveSetting();
    const auto* inventory = ServerNetworkManager::LiveInventory();
    // The cap is exclusive: a skill already at MaxEnchantSkillLevel is refused, as is any skill
    // while the setting or inventory is absent.
    if (!setting || !inventory || Level >= setting->MaxEnchantSkillLevel) return false;
    const BigInteger cost = GoldLevelupCost();
    // The -1 test is needed because no gold amount from 0 up is less than -1, so a skill without a
    // price would pass as affordable. Gold equal to the cost is enough.
    return cost != -1 && !(inventory->Gold < cost);
}

} // namespace game
