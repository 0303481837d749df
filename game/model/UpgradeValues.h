// The stat and basic-attack values of stored levels read from tables given to them, as the server reads
// its own copy of the balance tables; UpgradeModel and BasicAttackUpgradeInfoModel read the signed-in
// game's tables through the same formulas.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/model/AdditionalUpgradeInfoModel.h"
#include "game/model/BalanceTable.h"
#include "game/model/BasicAttackType.h"
#include "game/model/BasicAttackUpgradeValueInfoModel.h"
#include "game/model/UpgradeInfoModel.h"
#include "game/model/UpgradeModel.h"
#include "game/shell/BigInteger.h"

namespace game {

/// The tables the stat values read: a row per level up to 10, and the growth row beyond.
struct UpgradeTables {
    const BalanceTable<UpgradeInfoModel>* levels = nullptr;
    const BalanceTable<AdditionalUpgradeInfoModel>* growth = nullptr;
};

/// The attack stats, base attack to unlimited.
enum class UpgradeAttackStat { Base, Critical, Super, Ultimate, Hyper, Exceed, Unlimited };

/// An attack stat's figures read once from the tables, for a caller that values it often (the server's
/// estimate): its value at each level to 10 and the growth multiplier beyond (none: no value beyond).
struct AttackStatFigures {
    std::array<BigInteger, 10> values;
    std::optional<double> multiplier;
};

/// The chance stats, critical to unlimited.
enum class UpgradeChanceStat { Critical, Super, Ultimate, Hyper, Exceed, Unlimited };

/// A chance stat's figures read once from the tables, likewise: its chance at each level to 10, the
/// level-10 row's chance beyond (none: 0 beyond) and what each level beyond adds (none: nothing).
struct ChanceStatFigures {
    std::array<float, 10> values{};
    std::optional<float> top;
    std::optional<float> add;
};

namespace upgrade {

// The values at the model's stored levels.
BigInteger BaseAttack(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger CriticalAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger SuperAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger UltimateAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger HyperAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger ExceedAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
BigInteger UnlimitedAttackPercent(const UpgradeModel& m, const UpgradeTables& tables);
float CriticalChance(const UpgradeModel& m, const UpgradeTables& tables);
float SuperChance(const UpgradeModel& m, const UpgradeTables& tables);
float UltimateChance(const UpgradeModel& m, const UpgradeTables& tables);
float HyperChance(const UpgradeModel& m, const UpgradeTables& tables);
float ExceedChance(const UpgradeModel& m, const UpgradeTables& tables);
float UnlimitedChance(const UpgradeModel& m, const UpgradeTables& tables);

AttackStatFigures ReadAttackStatFigures(const UpgradeTables& tables, UpgradeAttackStat stat);
/// The stat's value at `level`, as BaseAttack and the percents give it from the same tables.
BigInteger AttackStatValue(const AttackStatFigures& figures, int32_t level);
/// The same where every step of it fits 64 bits, else none.
std::optional<int64_t> SmallAttackStatValue(const AttackStatFigures& figures, int32_t level);

ChanceStatFigures ReadChanceStatFigures(const UpgradeTables& tables, UpgradeChanceStat stat);
/// The stat's chance at `level`, as CriticalChance and the other chances give it from the same tables.
float ChanceStatValue(const ChanceStatFigures& figures, int32_t level);

/// Base + rounded(Multiple x steps) from the tier's row of the value rows; 0 (logged) without one.
BigInteger BasicAttackPower(const BalanceTable<BasicAttackUpgradeValueInfoModel>& rows, BasicAttackType type,
                            int32_t steps);
/// The same of the tier's row.
BigInteger BasicAttackPower(const BasicAttackUpgradeValueInfoModel& row, int32_t steps);
/// The same where it fits 64 bits, else none.
std::optional<int64_t> SmallBasicAttackPower(const BasicAttackUpgradeValueInfoModel& row, int32_t steps);

} // namespace upgrade

} // namespace game
