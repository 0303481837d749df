/*
 * Works out what one basic-attack tier gives, what its next level costs and whether it is locked
 * or at its cap. Power goes from the tier's value row through a rounded growth term, and the price
 * goes from a start column in the growth row to the shared gold ladder. Nothing is cached here:
 * each call reads the live balance tables, profile or settings again, and each has a fallback for
 * when they are absent.
 */
#include "game/model/BasicAttackUpgradeInfoModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/RowNumber.h"
#include "game/model/UpgradeModel.h"
#include "game/model/UpgradeValues.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

using A = AdditionalUpgradeInfoModel;

// The price start column of a tier in the growth row; null: the ladder starts at tier 1.
std::string A::*StartTierColumn(BasicAttackType type) {
    switch (type) {
    case BasicAttackType::BASIC_ATTACK_NORMAL:
        return &A::BasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_CRITICAL:
        return &A::CriticalBasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_SUPER:
        return &A::SuperBasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_ULTIMATE:
        return &A::UltimateBasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_HYPER:
        return &A::HyperBasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_EXCEED:
        return &A::ExceedBasicAttackPriceStartTier;
    case BasicAttackType::BASIC_ATTACK_UNLIMITED:
        return &A::UnlimitedBasicAttackPriceStartTier;
    // NONE and MAX_CNT end up here, and the null makes GetUpgradePrice keep its start of 1 without
    // touching the balance tables.
    default:
        return nullptr;
    }
}

// The signed-in game's value rows; 0 without tables.
BigInteger Power(BasicAttackType type, int32_t steps) {
    const auto* balance = BalanceInfoManager::Instance();
    if (!balance) return BigInteger();
    return upgrade::BasicAttackPower(balance->BasicAttackUpgradeValueInfo, type, steps);
}

} // namespace

BigInteger upgrade::BasicAttackPower(const BalanceTable<BasicAttackUpgradeValueInfoModel>& rows, BasicAttackType type,
                                     int32_t steps) {
    const auto row = rows.FindFirst([type](const BasicAttackUpgradeValueInfoModel& r) { return r.Type == type; });
    // A missing row is logged and counts as no power, so callers get 0 and not an error.
    if (!row) {
        rownumber::LogMissingRow("BasicAttackUpgradeValueInfo", EnumName(type));
        return BigInteger();
    }
    return BasicAttackPower(*row, steps);
}

BigInteger upgrade::BasicAttackPower(const BasicAttackUpgradeValueInfoModel& row, int32_t steps) {
    // Ties round to the even neighbour: with Base 10, Multiple 1.5 and 3 steps the growth is 4.5,
    // which becomes 4, and the power is 14.
    return BigInteger(row.Base) + BigInteger::FromDouble(RoundHalfEven(row.Multiple * static_cast<double>(steps)));
}

// The same sum as the big-number version in plain 64-bit arithmetic, or nullopt when the growth or
// the total does not fit, so a caller must be ready to use the other one.
std::optional<int64_t> upgrade::SmallBasicAttackPower(const BasicAttackUpgradeValueInfoModel& row, int32_t steps) {
    const double growth = RoundHalfEven(row.Multiple * static_cast<double>(steps));
    // a whole double inside (-2^63, 2^63) converts exactly, as the big number takes it
    if (!(std::fabs(growth) < 9223372036854775808.0)) return std::nullopt;
    int64_t power = 0;
    // Base is added after the range check on the growth, so the sum can still pass the 64-bit
    // limit and needs its own check.
    if (__builtin_add_overflow(int64_t{row.Base}, static_cast<int64_t>(growth), &power)) return std::nullopt;
    return power;
}

BigInteger BasicAttackUpgradeInfoModel::GetBasicAttackPower() const {
    // Steps count from level 1, so a tier at level 1 has exactly its Base. Level() turns a stored
    // 0 into 1 first, which keeps the steps from being -1 on a fresh record.
    return Power(Type, Level() - 1);
}

BigInteger BasicAttackUpgradeInfoModel::GetNextBasicAttackPower() const {
    return Power(Type, Level());
}

BigInteger BasicAttackUpgradeInfoModel::GetUpgradePrice() const {
    int32_t start = 1;
    if (auto column = StartTierColumn(Type)) {
        const auto* balance = BalanceInfoManager::Instance();
        // The empty check must come before the row is picked: with no rows the index below would
        // be -1 and At would return null, which is then dereferenced.
        if (!balance || balance->AdditionalUpgradeInfoList.empty()) return BigInteger(-1);
        // Row 1, or the last row of a shorter table.
        const auto* growth = balance->AdditionalUpgradeInfoList.At(
            std::min<long long>(1, static_cast<long long>(balance->AdditionalUpgradeInfoList.size()) - 1));
        auto parsed = rownumber::Int32(growth->*column, "AdditionalUpgradeInfo", EnumName(Type));
        // A cell that does not parse gives the same -1 as missing tables, so callers must treat a
        // negative price as no price.
        if (!parsed) return BigInteger(-1);
        start = *parsed;
    }
    return UpgradeModel::GoldLadderPrice(start, Level(), 42);
}

BigInteger BasicAttackUpgradeInfoModel::BaseAttackGoldLerp(const BigInteger& a, const BigInteger& b,
                                                           int32_t c) {
    // The factor equals c / 42, the share of a 42-level tier already climbed. Multiplying before
    // dividing keeps the fraction: a = 100, b = 520, c = 21 gives 100 + 420 * 2100000 / 4200000 =
    // 310. Widening c to 64 bits first keeps c * 100000 from overflowing.
    return a + (b - a) * BigInteger(int64_t{c} * 100000) / 4200000;
}

bool BasicAttackUpgradeInfoModel::CheckLock() const {
    // Without a signed-in profile every chance reads as a fresh profile's: 0.
    const UserModel* user = ServerNetworkManager::LiveUser();
    auto below = [user](float (UpgradeModel::*chance)() const) {
        // True means locked, so without a profile the four upper tiers are all locked, while the
        // tiers in the default case stay open.
        return !user || (user->Upgrade.*chance)() < 1;
    };
    switch (Type) {
    case BasicAttackType::BASIC_ATTACK_ULTIMATE:
        return below(&UpgradeModel::SuperChance);
    case BasicAttackType::BASIC_ATTACK_HYPER:
        return below(&UpgradeModel::UltimateChance);
    case BasicAttackType::BASIC_ATTACK_EXCEED:
        return below(&UpgradeModel::HyperChance);
    case BasicAttackType::BASIC_ATTACK_UNLIMITED:
        return below(&UpgradeModel::ExceedChance);
    default:
        return false;
    }
}

bool BasicAttackUpgradeInfoModel::IsMaxLevel() const {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without live settings the cap is the default of a newly built SettingModel.
    return Level() >= (setting ? setting->MaxBasicAttackStatLevel : SettingModel().MaxBasicAttackStatLevel);
}

} // namespace game
