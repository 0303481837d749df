/*
 * Computes what an owned guild relic gives at its level, as base effect plus level times the
 * per-level effect. Each query first fetches the relic's balance row through Info, then parses the
 * row's number texts as integers or floats. The two attack multipliers are gates on the relic's
 * type in front of those calculations.
 */
#include "game/model/GuildRelicModel.h"

#include <limits>

#include "game/model/BalanceInfoManager.h"
#include "game/model/RowNumber.h"

namespace game {

const GuildRelicModel::Table& GuildRelicModel::BalanceRows() {
    // Static because a reference is returned; a local table would be gone before the caller reads
    // it.
    static const Table none;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->GuildRelicInfoList : none;
}

const GuildRelicInfoModel* GuildRelicModel::Info(const Table& table) {
    // Only a row that was found is kept, so a failed search is repeated on the next query. Once
    // found, the row stays even if a later call passes another table.
    if (!infoModel) infoModel = table.FindById(Id);
    return infoModel.get();
}

int32_t GuildRelicModel::IntValueWithLevel(const Table& table) {
    const GuildRelicInfoModel* info = Info(table);
    if (!info) return 0;
    auto base = rownumber::Int32(info->DefaultEffect, "GuildRelicInfoModel " + info->Id, "DefaultEffect");
    auto power = rownumber::Int32(info->EffectPower, "GuildRelicInfoModel " + info->Id, "EffectPower");
    // One unreadable text zeroes the whole value, so a relic never gives just its base or just its
    // growth.
    if (!base || !power) return 0;
    // Calculated in 64 bits, where the product of two 32-bit numbers plus a third cannot overflow.
    // Base 10, power 5 and level 3 give 25.
    const int64_t value = int64_t{*base} + int64_t{*power} * Level;
    // Out of range values stop at the 32-bit limits instead of wrapping around.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float GuildRelicModel::FloatValueWithLevel(const Table& table) {
    const GuildRelicInfoModel* info = Info(table);
    if (!info) return 0;
    auto base = rownumber::Float(info->DefaultEffect, "GuildRelicInfoModel " + info->Id, "DefaultEffect");
    auto power = rownumber::Float(info->EffectPower, "GuildRelicInfoModel " + info->Id, "EffectPower");
    if (!base || !power) return 0;
    // Same formula in single precision, without the 32-bit limits of the integer version; base
    // 1.5, power 0.5 and level 3 give 3.
    return *base + *power * static_cast<float>(Level);
}

int32_t GuildRelicModel::MaxLevel(const Table& table) {
    const GuildRelicInfoModel* info = Info(table);
    // The cap comes from the row, independent of the relic's own IsMaxLevel flag.
    return info ? info->MaxLevel : 0;
}

int32_t GuildRelicModel::GuildRaidAttackMultiplier(const Table& table) {
    // Tests the type stored on the relic, not the row's RelicType; for other types the row is not
    // even looked up.
    return RelicType == 0 ? IntValueWithLevel(table) : 0;
}

float GuildRelicModel::MercenaryAttackMultiplier(const Table& table) {
    return RelicType == 1 ? FloatValueWithLevel(table) : 0;
}

} // namespace game
