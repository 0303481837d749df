/*
 * Works out a mercenary skill's effect, prices and success chance from its balance row, the
 * configuration row and its level. CanLevelUp joins these prices with the live setting, user and
 * inventory, while IsUpgradeSuccess only rolls the chance and checks no price or lock. Nothing
 * here spends currency or raises the level. Rows are looked up on every call, and the level is
 * read through Level() so that a stored 0 counts as 1.
 */
#include "game/model/MercenarySkillModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/Growth.h"
#include "game/model/RowNumber.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

int32_t MercenarySkillModel::Level() const {
    if (_level == 0) _level = 1;
    return _level;
}

const MercenarySkillInfoModel* MercenarySkillModel::InfoModel() const {
    const auto* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    const auto row = balance->MercenarySkillInfo.MercenarySkill.FindById(Id);
    if (!row) rownumber::LogMissingRow("MercenarySkill", Id);
    return row.get();
}

const MercenarySkillConfigInfoModel* MercenarySkillModel::ConfigModel() {
    const auto* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    const auto* config = balance->MercenarySkillInfo.Config.At(0);
    if (!config) rownumber::LogMissingRow("MercenarySkill", "Config");
    return config;
}

BigInteger MercenarySkillModel::GetEffectPower() const {
    const auto* row = InfoModel();
    if (!row) return BigInteger(0);
    // The arithmetic runs in 64 bits and is then wrapped to 32, which avoids signed overflow.
    // Start 10 and step 5 give 10 + 5 × 2 = 20 at level 3.
    return growth::WrapInt32(int64_t{row->startEffectPower} +
                             growth::WrapInt32(int64_t{row->effectPowerMultipler} * (int64_t{Level()} - 1)));
}

BigInteger MercenarySkillModel::GetNextEffectPower() const {
    const auto* row = InfoModel();
    if (!row) return BigInteger(0);
    // Multiplies by the level itself, one step more than GetEffectPower: 10 + 5 × 3 = 25 at level
    // 3.
    return growth::WrapInt32(int64_t{row->startEffectPower} +
                             growth::WrapInt32(int64_t{Level()} * row->effectPowerMultipler));
}

BigInteger MercenarySkillModel::HeartLevelUpCost() const {
    const auto* row = InfoModel();
    if (!row) return BigInteger(-1);
    // Rounding comes before truncation because a float product can land just below a whole percent
    // and would lose one.
    const int32_t m = TruncateToInt32(RoundHalfEven(static_cast<double>(row->heartCostMultipler * 100.0f)));
    // A level below 1 has no growth yet.
    const int64_t steps = std::max<int64_t>(0, int64_t{Level()} - 1);
    try {
        const int exponent = static_cast<int>(steps);
        // The division drops the fraction: 150 percent at level 3 gives 22500 / 10000 = 2, so a
        // start cost of 100 becomes 200, not 225.
        const BigInteger factor = BigInteger::Pow(m, exponent) / BigInteger::Pow(100, exponent);
        return row->startHeartCost * factor;
    } catch (const std::length_error&) {
        // A power too large to build is reported as "no price", like a missing row.
        Debug::LogError("MercenarySkillModel " + Id + ": no heart price at level " + std::to_string(Level()));
        return BigInteger(-1);
    }
}

int32_t MercenarySkillModel::GemLevelUpCost() const {
    const auto* row = InfoModel();
    if (!row) return -1;
    const double power =
        std::pow(static_cast<double>(row->gemCostMultipler), static_cast<double>(int64_t{Level()} - 1));
    // Only the final product is truncated: 1.5 at level 3 with 10 start gems gives 22.5, so 22.
    return TruncateToInt32(power * row->startGemCost);
}

int32_t MercenarySkillModel::GetLevelUpPercent() const {
    const auto* config = ConfigModel();
    if (!config) return 0;
    const int64_t a = std::min(config->maxPercent, 100);
    // No maximum: no remainder to take, and no level-up can succeed.
    if (a == 0) return 0;
    const int64_t floor = std::max(config->minPercent, 0);
    // With a maximum of 80 and a minimum of 10, level 5 gives 80 - 5 + 1 = 76.
    return static_cast<int32_t>(std::max(a - (int64_t{Level()} % a) + 1, floor));
}

bool MercenarySkillModel::IsLock() const {
    const auto* inventory = ServerNetworkManager::LiveInventory();
    return !inventory || !inventory->SelectedMercenary();
}

bool MercenarySkillModel::CanLevelUp(bool isLevelExpansion) const {
    const auto* setting = ServerNetworkManager::LiveSetting();
    const auto* user = ServerNetworkManager::LiveUser();
    const auto* inventory = ServerNetworkManager::LiveInventory();
    if (!setting || !user || !inventory) return false;
    if (Level() >= setting->MaxMercenarySkillLevel || IsLock()) return false;
    if (user->StageProgress < setting->MercenaryOpenStageProgress) return false;
    if (isLevelExpansion) {
        const int32_t gems = GemLevelUpCost();
        // The sign test matters: a price of -1 would otherwise look affordable to everyone.
        return gems >= 0 && inventory->Gem() >= gems;
    }
    const BigInteger hearts = HeartLevelUpCost();
    return hearts != -1 && !(inventory->Heart < hearts);
}

bool MercenarySkillModel::IsUpgradeSuccess() const {
    const int32_t roll = engine::Random::Range(0, 100);
    const int32_t percent = GetLevelUpPercent();
    // Without the zero test a roll of 0 would succeed at a chance of 0.
    return percent != 0 && percent >= roll;
}

int32_t MercenarySkillModel::GetAdditionalDamageMultiplier() const {
    auto skill = EnumFromName<MercenarySkill>(Id);
    // NONE is a valid enum name with value -1, so it is turned away before the formula, which
    // would give 60.
    if (!skill || *skill == MercenarySkill::NONE) return 1;
    return static_cast<int32_t>(*skill) * 10 + 70;
}

} // namespace game
