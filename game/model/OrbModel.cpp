/*
 * Builds an owned orb from its balance row and, where given, a stored item instance, then derives
 * its powers and gold price on demand. The powers are computed afresh at each call from the orb's
 * current levels and the live promotion table, so changes to either show at once.
 */
#include "game/model/OrbModel.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/model/BalanceInfoManager.h"
#include "game/model/GrowthPrices.h"
#include "game/model/HeldBonuses.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

const BalanceTable<OrbConfigModel>& LivePromotions() {
    // Static because the function returns a reference, which must outlive the call when no manager
    // exists.
    static const BalanceTable<OrbConfigModel> kNone;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->OrbConfig : kNone;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both texts must end together, so a mere prefix such as "tru" does not equal "true".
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
        // Text that does not parse leaves the level at its default of 1.
        if (auto v = ParseInt32(*lv)) Level = *v;
    }
    if (const std::string* p = instance.Custom("PrmtLv")) {
        if (auto v = ParseInt32(*p)) PromotionLevel = *v;
    }
    if (const std::string* ml = instance.Custom("ML")) {
        // Any other text leaves the lock off, as the member starts out.
        if (EqualsIgnoreCase(*ml, "true")) MergeLock = true;
        else if (EqualsIgnoreCase(*ml, "false")) MergeLock = false;
    }
}

double OrbModel::BaseAtkPower() const { return OrbAttackPower(*this, LivePromotions()); }

double OrbModel::AllCritPower() const { return OrbAllCriticalPower(*this, LivePromotions()); }

BigInteger OrbModel::GoldLvUpCost() const {
    if (!_info) return BigInteger(0);
    return growthprice::OrbLevelUpGold(_info->GoldLevelupCost, Level);
}

} // namespace game
