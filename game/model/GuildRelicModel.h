// Guild relics: the balance row of a relic kind (effect at level 0 and per level, level cap, price)
// and an owned relic with the values it gives at its level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/BalanceTable.h"
#include "game/model/ModelBase.h"

namespace game {

struct GuildRelicInfoModel : ModelBase {
    std::string Id;
    int32_t RelicType = 0;
    std::string DefaultEffect; // a number text
    std::string EffectPower;   // a number text, per level
    int32_t MaxLevel = 0;
    int32_t Price = 0;
};
HALBERD_RECORD(GuildRelicInfoModel, Id, RelicType, DefaultEffect, EffectPower, MaxLevel, Price)

/// One owned relic. Its values need its balance row, found by id on the first query that needs it and
/// kept; a relic whose id has no row answers 0 to every query.
struct GuildRelicModel : ModelBase {
    std::string Id;
    bool IsMaxLevel = false;
    int32_t Level = 0;
    int32_t RelicType = 0;
    std::shared_ptr<GuildRelicInfoModel> infoModel;

    using Table = BalanceTable<GuildRelicInfoModel>;
    /// The balance holder's GuildRelicInfoList; empty without a holder.
    static const Table& BalanceRows();

    // Each query reads the balance holder's rows unless given a table.
    int32_t IntValueWithLevel(const Table& table = BalanceRows());
    float FloatValueWithLevel(const Table& table = BalanceRows());
    int32_t MaxLevel(const Table& table = BalanceRows());
    /// Type 0: the guild-raid attack multiplier of the hero; else 0.
    int32_t GuildRaidAttackMultiplier(const Table& table = BalanceRows());
    /// Type 1: the mercenaries' damage multiplier; else 0.
    float MercenaryAttackMultiplier(const Table& table = BalanceRows());
    /// Type 2: the relic's level; else 0.
    int32_t NormalRelicBonus() const { return RelicType == 2 ? Level : 0; }

private:
    const GuildRelicInfoModel* Info(const Table& table);
};
HALBERD_RECORD(GuildRelicModel, Id, IsMaxLevel, Level, RelicType)

struct GuildRelicListModel : ModelBase {
    std::vector<GuildRelicModel> GuildRelicList;
};
HALBERD_RECORD(GuildRelicListModel, GuildRelicList)

} // namespace game
