#include "game/model/OrbModel.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/model/BalanceInfoManager.h"
#include "game/model/GrowthPrices.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

/// The multipliers of a promotion level: (1, 1) at 1, else config row p − 2; none without that row.
const OrbConfigModel* PromotionRow(int32_t promotionLevel) {
    if (promotionLevel == 1) return nullptr;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->OrbConfig.At(static_cast<long long>(promotionLevel) - 2) : nullptr;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

OrbModel::OrbModel(std::shared_ptr<const game::OrbInfoModel> info) : _info(std::move(info)) {
    if (_info) Id = _info->Id;
}

OrbModel::OrbModel(std::shared_ptr<const game::OrbInfoModel> info, const services::ItemInstance& instance)
    : OrbModel(std::move(info)) {
    _count = instance.RemainingUses.value_or(0);
    if (const std::string* lv = instance.Custom("Lv")) {
        if (auto v = ParseInt32(*lv)) Level = *v;
    }
    if (const std::string* p = instance.Custom("PrmtLv")) {
        if (auto v = ParseInt32(*p)) PromotionLevel = *v;
    }
    if (const std::string* ml = instance.Custom("ML")) {
        if (EqualsIgnoreCase(*ml, "true")) MergeLock = true;
        else if (EqualsIgnoreCase(*ml, "false")) MergeLock = false;
    }
}

double OrbModel::BaseAtkPower() const {
    if (!_info) return 0;
    const OrbConfigModel* row = PromotionRow(PromotionLevel);
    if (PromotionLevel != 1 && !row) return 0;
    const double m = row ? row->AttackMultiplier : 1.0;
    const double a = _info->AttackPower;
    return RoundHalfEven((a + a / 100 * (static_cast<double>(Level) - 1)) * m, 2);
}

double OrbModel::AllCritPower() const {
    if (!_info) return 0;
    const OrbConfigModel* row = PromotionRow(PromotionLevel);
    if (PromotionLevel != 1 && !row) return 0;
    return _info->AllcritiaclPower * (row ? row->AllCritMultiplier : 1.0);
}

BigInteger OrbModel::GoldLvUpCost() const {
    if (!_info) return BigInteger(0);
    return growthprice::OrbLevelUpGold(_info->GoldLevelupCost, Level);
}

} // namespace game
