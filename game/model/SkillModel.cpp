/*
 * Computes a normal skill's effect and gold price and decides whether it may level. The link to
 * the extra skill runs both ways: this side searches the profile for an extra skill whose row
 * names this id, while the extra skill finds its normal skill through FindLive and prices its own
 * gold steps with GetLevelupCost. CanLevelUp builds on IsLevelUp, which applies the level cap and
 * then the extra skill's condition.
 */
#include "game/model/SkillModel.h"

#include <cmath>
#include <stdexcept>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"
#include "game/model/SkillExModel.h"
#include "game/model/UpgradeModel.h"
#include "game/shell/Debug.h"

namespace game {

const SkillInfoModel* SkillModel::InfoModel() const {
    return FindRowOnce(_infoModel, &BalanceInfoManager::SkillInfoList, "SkillInfo", Id);
}

std::shared_ptr<SkillExModel> SkillModel::ExInfoModel() const {
    if (auto linked = _exInfoModel.lock()) return linked;
    const auto* user = ServerNetworkManager::LiveUser();
    if (!user) return nullptr;
    for (const auto& ex : user->SkillExInfo) {
        if (!ex) continue;
        const auto* row = ex->InfoModel();
        if (row && row->LinkSkill == Id) {
            _exInfoModel = ex;
            return ex;
        }
    }
    return nullptr;
}

int32_t SkillModel::BonusedLevel() const {
    return growth::WrapInt32(int64_t{Level} + BonusLevel + BonusLevelByRune + BonusLevelByOrb);
}

float SkillModel::EffectPower() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Float(row->EffectPower, "SkillInfo " + Id, "EffectPower");
    // With x = 50 and a bonused level of 11 this gives 50 + 0.5 × 10 = 55; a text that is no
    // number gives 0.
    return x ? growth::LinearPercent(*x, BonusedLevel()) : 0.0f;
}

float SkillModel::NextEffectPower() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Float(row->EffectPower, "SkillInfo " + Id, "EffectPower");
    return x ? growth::LinearPercent(*x, growth::WrapInt32(int64_t{BonusedLevel()} + 1)) : 0.0f;
}

BigInteger SkillModel::GrowingPrice(const BigInteger& c, double base, int32_t count) {
    BigInteger power;
    if (count >= 0) {
        try {
            // 1.75^1250 is about 10^303.8, just below the double limit near 1.8 × 10^308. A count
            // of 3000 becomes whole^2 × 1.75^500.
            const BigInteger whole = BigInteger::FromDouble(std::pow(base, 1250.0));
            power =
                BigInteger::Pow(whole, count / 1250) * BigInteger::FromDouble(std::pow(base, count % 1250));
        } catch (const std::length_error&) {
            Debug::LogError("no price at level-up count " + std::to_string(count) + ": too large");
            return BigInteger(-1);
        }
    }
    // Multiplying before dividing keeps the fraction lost to a single truncation. With c = 100,
    // base 1.75, count 2 and factor 100: the power is 3.0625 cut to 3, so the price is (100 + 300)
    // × 100 / 100 = 400.
    return (c + c * power) * UpgradeModel::UpgradeDiscountFactor() / 100;
}

std::shared_ptr<SkillModel> SkillModel::FindLive(std::weak_ptr<SkillModel>& cache, std::string_view id) {
    // A live cache is returned without comparing ids, so one cache must serve one id only.
    if (auto linked = cache.lock()) return linked;
    const auto* user = ServerNetworkManager::LiveUser();
    if (!user) return nullptr;
    for (const auto& skill : user->SkillInfo) {
        if (skill && skill->Id == id) {
            cache = skill;
            return skill;
        }
    }
    return nullptr;
}

BigInteger SkillModel::GetLevelupCost(int32_t level) const {
    _prvPriceMutliplierPercentByLegendaryRelic = UpgradeModel::UpgradeDiscountRelicValue();
    const auto* row = InfoModel();
    if (!row) return BigInteger(-1);
    return GrowingPrice(row->GoldLevelupCostValue, 1.75, level);
}

BigInteger SkillModel::GoldLevelupCost() const {
    const float discount = UpgradeModel::UpgradeDiscountRelicValue();
    if (_prvGoldLevelUpCount != GoldLevelUpCount || _prvPriceMutliplierPercentByLegendaryRelic != discount) {
        _goldLevelupCost = GetLevelupCost(GoldLevelUpCount);
        _prvGoldLevelUpCount = GoldLevelUpCount;
    }
    return _goldLevelupCost;
}

bool SkillModel::IsLevelUp() const {
    const auto* setting = ServerNetworkManager::LiveSetting();
    if (!setting || Level >= setting->MaxSkillLevel) return false;
    auto ex = ExInfoModel();
    // Without a linked extra skill only the cap applies; with one, a missing cost row for its next
    // step also blocks levelling.
    return !ex || ex->IsNormalSkillLevelUp();
}

bool SkillModel::CanLevelUp() const {
    if (!IsLevelUp()) return false;
    const auto* inventory = ServerNetworkManager::LiveInventory();
    const BigInteger cost = GoldLevelupCost();
    // The -1 test is needed because any balance of 0 or more would pass as enough for a price of
    // -1.
    return inventory && inventory->Gold >= cost && cost != -1;
}

} // namespace game
