// The values of the items the bonus totals count, given the balance tables they are read by: the pure
// part of the device's inventory load, which the server's power estimate runs over the items it holds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/model/AuraBalance.h"
#include "game/model/BalanceTable.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/EchoInfoModel.h"
#include "game/model/OrbInfoModel.h"
#include "game/model/WingInfoModel.h"
#include "game/model/WingInstanceModel.h"

namespace game {

class CostumeInstanceModel;
class EchoModel;
class OrbModel;

/// A wing's first owned stat (attack) by the first rank row of its letter; 0 when no row has it.
int32_t WingOwnedAttackValue(const WingOwnedStatBonusModel& stats, const BalanceTable<WingInfoModel>& ranks);
/// A wing's second owned stat (gold), likewise.
int32_t WingOwnedGoldValue(const WingOwnedStatBonusModel& stats, const BalanceTable<WingInfoModel>& ranks);
/// The wing body's factor on every owned wing's stats: min(level + 1, cap + 1).
int32_t WingBodyOwnedFactor(int32_t level, int32_t wingMaxLevel);

/// An orb's attack: (a + a / 100 × (level − 1)) × its promotion's attack multiplier (1 at promotion 1,
/// else row promotion − 2; 0 without that row), 2 decimals, halves to even; 0 without its orb row.
double OrbAttackPower(const OrbModel& orb, const BalanceTable<OrbConfigModel>& promotions);
/// An orb's all-critical power × its promotion's multiplier, likewise.
double OrbAllCriticalPower(const OrbModel& orb, const BalanceTable<OrbConfigModel>& promotions);

/// An echo's attack factor by its row: x × 1.05^(level − 1); 0 when the row's figure is no number.
double EchoAttackFactor(const EchoModel& echo, const EchoInfoModel& row);
/// The same of the row's figure as read already.
double EchoAttackFactor(std::optional<double> attackPower, int32_t level);
/// An echo's all-critical power by its row: x × 1.03^(level − 1), in single precision.
float EchoAllCriticalFactor(const EchoModel& echo, const EchoInfoModel& row);
/// The same of the row's figure as read already.
float EchoAllCriticalFactor(std::optional<float> allCriticalPower, int32_t level);

/// Each costume's part and base buff value, as the costume table's load derives them.
void DeriveCostumeRows(CostumeDataModel& costumes);
/// The largest maxValue of the buff rows plus 1 (the costume buff ceiling); 0 without buffs.
float CostumeBuffValueCeiling(const CostumeDataModel& costumes);
/// The factor of one buff kind over owned costumes of one part: each base or extra buff of the kind adds
/// its value (move and attack speed) or multiplies by 1 + its value (the others), from 1; at most
/// `maxValue` to the power of the buffs counted, cut to 4 decimals. 1 for no costume.
float OwnedCostumesBuffTotal(const std::vector<std::shared_ptr<CostumeInstanceModel>>* list, int32_t buffType,
                             float maxValue);

/// What owned auras add to the six stat lines (by EAURASTATE): each aura's line at its reinforce level,
/// and the row's final bonus once that level reaches the row's cap.
struct AuraTotals {
    std::array<float, AuraBalance::kStates> state{};
    std::array<float, AuraBalance::kStates> final{};

    void Add(const AuraBalance& row, int32_t reinforceLevel);
};

} // namespace game
