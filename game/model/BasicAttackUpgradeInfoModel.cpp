#include "game/model/BasicAttackUpgradeInfoModel.h"

#include "game/model/BalanceInfoManager.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"

namespace game {

BigInteger BasicAttackUpgradeInfoModel::Power(int32_t steps) const {
    const auto* balance = BalanceInfoManager::Instance();
    const auto row = balance ? balance->BasicAttackUpgradeValueInfo.FindFirst(
                                   [&](const BasicAttackUpgradeValueInfoModel& r) { return r.Type == Type; })
                             : nullptr;
    if (!row) {
        Debug::LogError(Format("BasicAttackUpgradeValueInfo has no row of type {0}", EnumName(Type)));
        return 0;
    }
    return BigInteger(row->Base) + BigInteger::FromDouble(RoundHalfEven(row->Multiple * steps));
}

BigInteger BasicAttackUpgradeInfoModel::GetBasicAttackPower() const {
    return Power(Level() - 1);
}

BigInteger BasicAttackUpgradeInfoModel::GetNextBasicAttackPower() const {
    return Power(Level());
}

} // namespace game
