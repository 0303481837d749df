#include "server/functions/PowerEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "game/battle/AttackNumbers.h"
#include "game/model/ClassInfoModel.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/Growth.h"
#include "game/model/MercenaryInfoModel.h"
#include "game/model/PetInfoModel.h"
#include "game/model/RelicInfoModel.h"
#include "game/model/RelicValue.h"
#include "game/model/RowNumber.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UpgradeModel.h"
#include "game/model/UpgradeValues.h"
#include "game/model/WeaponInfoModel.h"
#include "server/Accounts.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using game::BigInteger;
using nlohmann::json;

// The level caps a title leaves unset.
constexpr std::int32_t kUnsetLevelCap = 100000;
// The newbie package's attack buff, counted as held.
constexpr std::int32_t kPackageAttackBuff = 10;
// The highest buff tier.
constexpr std::int32_t kTopBuffTier = 6;
// The speed buff's factor while it runs (BuffManager::GetSpeedBuffValue; 2 without it).
constexpr float kRunningSpeedBuff = 4;
// The rate of a skill's guild-raid points per decimal digit of its damage, the highest a hit has.
constexpr double kTopGuildRaidRate = 3;

template <class Row> game::BalanceTable<Row> Rows(const json& document, const char* member) {
    game::BalanceTable<Row> table;
    auto it = document.find(member);
    if (it == document.end()) return table;
    try {
        game::record::Codec<game::BalanceTable<Row>>::Read(*it, table, game::record::EnumForm::Number);
    } catch (const game::RecordError&) {
        return {};
    } catch (const json::exception&) {
        return {};
    }
    return table;
}

template <class Record> std::optional<Record> Kept(Store& store, const std::string& playerId, const char* key) {
    const auto text = ReadOnlyValue(store, playerId, key);
    if (!text) return std::nullopt;
    Record record;
    if (!game::FromJson(record, *text)) return std::nullopt;
    return record;
}

// The record the caller holds, else the kept one, else an empty one.
template <class Record>
const Record& HeldOrKept(const Record* held, std::optional<Record>& read, Store& store, const std::string& playerId,
                         const char* key) {
    if (held) return *held;
    read = Kept<Record>(store, playerId, key);
    if (!read) read.emplace();
    return *read;
}

std::int32_t Level(std::int64_t level, std::int32_t cap) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 1, cap > 0 ? cap : kUnsetLevelCap));
}

// A figure the device reports of its own, as a factor: at least 1, at most the ceiling.
double Carried(double value) {
    if (!(value >= 1)) return 1;
    return std::min(value, kCarriedFactorCeiling);
}
float Carried(float value) { return static_cast<float>(Carried(static_cast<double>(value))); }

struct Tables {
    game::BalanceTable<game::UpgradeInfoModel> upgrade;
    game::BalanceTable<game::AdditionalUpgradeInfoModel> growth;
    game::BalanceTable<game::BasicAttackUpgradeValueInfoModel> basicAttack;
    game::BalanceTable<game::WeaponInfoModel> weapons;
    game::BalanceTable<game::ClassInfoModel> classes;
    game::BalanceTable<game::MercenaryInfoModel> mercenaries;
    game::BalanceTable<game::PetInfoModel> pets;
    game::BalanceTable<game::RelicInfoModel> relics;
    game::BalanceTable<game::RelicInfoModel> legendaryRelics;
    game::BalanceTable<game::GuildRelicInfoModel> guildRelics;
};

Tables ReadTables(const TitleData& title) {
    const json main = TitleDocument(title, "balance_main_growth");
    const json inventory = TitleDocument(title, "balance_inventory_growth");
    Tables t;
    t.upgrade = Rows<game::UpgradeInfoModel>(main, "UpgradeInfo");
    t.growth = Rows<game::AdditionalUpgradeInfoModel>(main, "AdditionalUpgradeInfo");
    t.basicAttack = Rows<game::BasicAttackUpgradeValueInfoModel>(main, "BasicAttackUpgradeValueInfo");
    t.weapons = Rows<game::WeaponInfoModel>(inventory, "WeaponInfo");
    t.classes = Rows<game::ClassInfoModel>(inventory, "ClassInfo");
    t.mercenaries = Rows<game::MercenaryInfoModel>(inventory, "MercenaryInfo");
    t.pets = Rows<game::PetInfoModel>(inventory, "PetInfo");
    t.relics = Rows<game::RelicInfoModel>(inventory, "RelicInfo");
    t.legendaryRelics = Rows<game::RelicInfoModel>(inventory, "LegendaryRelicInfo");
    t.guildRelics = Rows<game::GuildRelicInfoModel>(inventory, "GuildRelicInfo");
    return t;
}

// The best of a factor over the record's rows (owned or seen) whose balance row the server holds: the
// device may equip any of them between two syncs. `none` without one.
template <class Row, class Value>
double Best(const std::vector<game::CountAndLevel>& owned, const game::BalanceTable<Row>& rows, std::int32_t cap,
            Value value, double none) {
    double best = none;
    bool any = false;
    for (const auto& item : owned) {
        const auto row = rows.FindById(item.id);
        if (!row) continue;
        const double v = value(*row, Level(item.level, cap));
        if (!std::isfinite(v)) continue;
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return best;
}

// The owned items' formulas: each level adds 1 % of the row's level-1 power (WeaponModel, MercenaryModel,
// PetModel); a class's attack speed is its row's.
double Power(const std::string& text, const std::string& id, const char* column, std::int32_t level) {
    const auto x = game::rownumber::Double(text, id, column);
    return x ? game::growth::LinearPercent(*x, level) : 0;
}

const game::CountAndLevel* OwnedRow(const std::vector<game::CountAndLevel>& list, const std::string& id) {
    for (const auto& row : list)
        if (row.id == id) return &row;
    return nullptr;
}

struct Estimate {
    game::AttackNumbers numbers;
    float speed = 0;
};

Estimate Fold(Store& store, const TitleData& title, const std::string& playerId,
              const game::ServerUserModel* heldUser = nullptr, const game::ServerInventoryModel* heldInventory = nullptr) {
    const Tables& t = Derived(title, &ReadTables);
    const game::SettingModel& caps = TitleSettings(title);
    std::optional<game::ServerUserModel> readUser;
    std::optional<game::ServerInventoryModel> readInventory;
    const game::ServerUserModel& user = HeldOrKept(heldUser, readUser, store, playerId, "user_data");
    const game::ServerInventoryModel& inventory = HeldOrKept(heldInventory, readInventory, store, playerId, "inventory_data");

    Estimate e;
    game::AttackNumbers& n = e.numbers;

    // the stat levels, by the upgrade tables
    game::UpgradeModel stats;
    const std::int32_t statCap = caps.MaxStatLevel;
    stats.BaseAttackLevel = Level(user.BaseAttackLevel, statCap);
    stats.CriticalAttackLevel = Level(user.CriticalAttackLevel, statCap);
    stats.CriticalChanceLevel = Level(user.CriticalChanceLevel, statCap);
    stats.SuperAttackLevel = Level(user.SuperAttackLevel, statCap);
    stats.SuperChanceLevel = Level(user.SuperChanceLevel, statCap);
    stats.UltimateAttackLevel = Level(user.UltimateAttackLevel, statCap);
    stats.UltimateChanceLevel = Level(user.UltimateChanceLevel, statCap);
    stats.HyperAttackLevel = Level(user.HyperAttackLevel, statCap);
    stats.HyperChanceLevel = Level(user.HyperChanceLevel, statCap);
    stats.ExceedAttackLevel = Level(user.ExceedAttackLevel, statCap);
    stats.ExceedChanceLevel = Level(user.ExceedChanceLevel, statCap);
    stats.UnlimitedAttackLevel = Level(user.UnlimitedAttackLevel, statCap);
    stats.UnlimitedChanceLevel = Level(user.UnlimitedChanceLevel, statCap);
    const game::UpgradeTables upgradeTables{&t.upgrade, &t.growth};
    n.BaseAttackByUpgrade = game::upgrade::BaseAttack(stats, upgradeTables);
    n.CriticalAttackPercentByUpgrade = game::upgrade::CriticalAttackPercent(stats, upgradeTables);
    n.SuperAttackPercentByUpgrade = game::upgrade::SuperAttackPercent(stats, upgradeTables);
    n.UltimateAttackPercentByUpgrade = game::upgrade::UltimateAttackPercent(stats, upgradeTables);
    n.HyperAttackPercentByUpgrade = game::upgrade::HyperAttackPercent(stats, upgradeTables);
    n.ExceedAttackPercentByUpgrade = game::upgrade::ExceedAttackPercent(stats, upgradeTables);
    n.UnlimitedAttackPercentByUpgrade = game::upgrade::UnlimitedAttackPercent(stats, upgradeTables);
    n.FinalCriticalChance = game::upgrade::CriticalChance(stats, upgradeTables);
    n.FinalSuperChance = game::upgrade::SuperChance(stats, upgradeTables);
    n.FinalUltimateChance = game::upgrade::UltimateChance(stats, upgradeTables);
    n.FinalHyperChance = game::upgrade::HyperChance(stats, upgradeTables);
    n.FinalExceedChance = game::upgrade::ExceedChance(stats, upgradeTables);
    n.FinalUnlimitedChance = game::upgrade::UnlimitedChance(stats, upgradeTables);

    // the basic-attack tiers, by their value rows
    auto power = [&](game::BasicAttackType type) {
        std::int64_t level = 1;
        for (const auto& row : user.BasicAttackUpgrade)
            if (game::EnumFromName<game::BasicAttackType>(row.Type) == type) level = std::max<std::int64_t>(level, row.Level);
        return game::upgrade::BasicAttackPower(t.basicAttack, type, Level(level, caps.MaxBasicAttackStatLevel) - 1);
    };
    n.BaseAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_NORMAL);
    n.CriticalMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_CRITICAL);
    n.SuperAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_SUPER);
    n.UltimateAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_ULTIMATE);
    n.HyperAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_HYPER);
    n.ExceedAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_EXCEED);
    n.UnlimitedAttackMultiplierByBasicAttack = power(game::BasicAttackType::BASIC_ATTACK_UNLIMITED);

    // gear and companions, by their rows: the best owned, which the device may wear at any time
    n.BaseAttackMultiplierByWeapon = Best(inventory.OwnedWeaponList, t.weapons, caps.MaxItemLevel,
                                          [](const game::WeaponInfoModel& row, std::int32_t level) {
                                              return Power(row.AttackPower, row.Id, "AttackPower", level);
                                          },
                                          0);
    // without a mercenary the factor is 1
    n.BaseAttackMultiplierByMercenary =
        std::max(Best(inventory.OwnedMercenaryList, t.mercenaries, caps.MaxMercenaryLevel,
                      [](const game::MercenaryInfoModel& row, std::int32_t level) {
                          return Power(row.AttackPower, row.Id, "AttackPower", level);
                      },
                      1),
                 1.0);
    const double classSpeed = Best(inventory.OwnedClassList, t.classes, caps.MaxItemLevel,
                                   [](const game::ClassInfoModel& row, std::int32_t) {
                                       return static_cast<double>(
                                           game::rownumber::Float(row.AttackSpeedPower, row.Id, "AttackSpeedPower").value_or(0.0f));
                                   },
                                   0);
    // the pets' powers add up: the ones the device selects, each once
    double pets = 0;
    if (inventory.PetIdList) {
        std::vector<std::string> counted;
        for (const std::string& id : *inventory.PetIdList) {
            if (std::find(counted.begin(), counted.end(), id) != counted.end()) continue;
            counted.push_back(id);
            const auto row = t.pets.FindById(id);
            if (!row) continue;
            for (const auto& owned : inventory.OwnedPetList)
                if (owned.id == id)
                    if (const double p = Power(row->EffectPower, id, "EffectPower", Level(owned.level, caps.MaxPetLevel));
                        std::isfinite(p) && p > 0)
                        pets += p;
        }
    }
    n.BaseAttackMultiplierByPet = std::max(pets, 1.0);

    // the attack relics: their own level plus the bonus stat the server holds
    const std::int64_t bonusStat = CurrencyAmount(store, playerId, "BS");
    auto relicValue = [&](const char* id) -> BigInteger {
        const game::CountAndLevel* owned = OwnedRow(inventory.OwnedRelicList, id);
        if (!owned && bonusStat <= 0) return 1;
        const std::int64_t level = (owned ? std::max(owned->level, 0) : 0) + std::max<std::int64_t>(bonusStat, 0);
        const auto row = t.relics.FindById(id);
        if (!row) return 1;
        return game::relic::IntValueWithLevel(row.get(), static_cast<std::int32_t>(std::min<std::int64_t>(level, INT32_MAX)),
                                              "RelicInfo");
    };
    n.BaseAttackMultiplierByRelic = relicValue("relic_02");
    n.CriticalMultiplierByRelic = relicValue("relic_03");
    n.SuperAttackMultiplierByRelic = relicValue("relic_04");
    n.UltimateAttackMultiplierByLegendaryRelic = 1;
    if (const game::CountAndLevel* owned = OwnedRow(inventory.OwnedLegendaryRelicList, "legendary_relic_02"))
        if (const auto row = t.legendaryRelics.FindById(owned->id))
            n.UltimateAttackMultiplierByLegendaryRelic =
                std::max(game::relic::FloatValueWithLevel(row.get(), std::max(owned->level, 0), "LegendaryRelicInfo"), 1.0f);

    // the attack buff at the tier the record names, the newbie package's counted as held
    n.BaseAttackMultiplierByBuff =
        game::stat::BuffTierMultiplier(std::clamp(user.AttackBuffTier, 0, kTopBuffTier)) + kPackageAttackBuff;

    // the bonuses the record carries as figures of their own
    n.BaseAttackMultiplierByWing = static_cast<std::int64_t>(Carried(static_cast<double>(user.TotalWingAttackBonus)));
    n.BaseAttackMultiplierByRune = Carried(user.RuneAttackBonous);
    n.CriticalMultiplierByRune = Carried(user.RuneCriticalAttackBonus);
    n.SuperAttackMultiplierByRune = Carried(user.RuneSuperAttackBonus);
    n.UltimateAttackMultiplierByRune = Carried(user.RuneUltimateAttackBonus);
    n.HyperAttackMultiplierByRune = Carried(user.RuneHyperAttackBonus);
    n.BaseAttackMultiplierByAura = Carried(static_cast<double>(user.AuraAttackBonous) + user.FinalAuraAttackBonous);
    n.CriticalMultiplierByAura = Carried(static_cast<double>(user.AuraCriticalAttackBonus) + user.FinalAuraCriticalAttackBonus);
    n.SuperAttackMultiplierByAura = Carried(static_cast<double>(user.AuraSuperAttackBonus) + user.FinalAuraSuperAttackBonus);
    n.UltimateAttackMultiplierByAura =
        Carried(static_cast<double>(user.AuraUltimateAttackBonus) + user.FinalAuraUltimateAttackBonus);
    n.HyperAttackMultiplierByAura = Carried(static_cast<double>(user.AuraHyperAttackBonus) + user.FinalAuraHyperAttackBonus);
    auto costume = [&](const std::array<float, 17>& buffs, game::COSTUME_BUFF type) {
        return Carried(static_cast<double>(buffs[static_cast<std::size_t>(type)]));
    };
    using B = game::COSTUME_BUFF;
    n.BaseAttackMultiplierByCostumeBody = costume(user.CostumeBodyBuff, B::ATTACK);
    n.BaseAttackMultiplierByCostumeWeapon = costume(user.CostumeWeaponBuff, B::ATTACK);
    n.CriticalMultiplierByCostumeBody = costume(user.CostumeBodyBuff, B::CIRITICAL_ATTACK);
    n.CriticalMultiplierByCostumeWeapon = costume(user.CostumeWeaponBuff, B::CIRITICAL_ATTACK);
    n.SuperAttackMultiplierByCostumeBody = costume(user.CostumeBodyBuff, B::SUPER_ATTACK);
    n.SuperAttackMultiplierByCostumeWeapon = costume(user.CostumeWeaponBuff, B::SUPER_ATTACK);
    n.UltimateAttackMultiplierByCostumeBody = costume(user.CostumeBodyBuff, B::ULTRA_ATTACK);
    n.UltimateAttackMultiplierByCostumeWeapon = costume(user.CostumeWeaponBuff, B::ULTRA_ATTACK);
    n.HyperAttackMultiplierByCostumeBody = costume(user.CostumeBodyBuff, B::HYPER_ATTACK);
    n.HyperAttackMultiplierByCostumeWeapon = costume(user.CostumeWeaponBuff, B::HYPER_ATTACK);
    n.BaseAttackMultiplierByOrb = Carried(user.OrbAttackBonus);
    n.AllCriticalAttackMultiplierByOrb = Carried(user.OrbAllCriticalBonus);
    n.BaseAttackMultiplierByEcho = Carried(user.EchoAttackBonus);
    n.AllCriticalAttackMultiplierByEcho = Carried(user.EchoAllCriticalBonus);
    n.BaseAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollAttackBonus);
    n.CriticalMultiplierByEnchantScroll = Carried(user.EnchantScrollCriticalAttackBonus);
    n.SuperAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollSuperAttackBonus);
    n.UltimateAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollUltimateAttackBonus);
    n.HyperAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollHyperAttackBonus);
    n.ExceedAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollExceedAttackBonus);
    n.UnlimitedAttackMultiplierByEnchantScroll = Carried(user.EnchantScrollUnlimitedAttackBonus);
    n.BaseAttackMultiplierByAccessory = Carried(user.AccessoryAttackBonus);
    n.BaseAttackMultiplierByAccessoryWeapon = Carried(user.AccessoryWeaponAttackBonus);
    n.BaseAttackMultiplierByAccessoryMercenary = Carried(user.AccessoryMercenaryAttackBonus);
    n.BaseAttackMultiplierByAccessoryPet = Carried(user.AccessoryPetAttackBonus);
    n.BaseAttackMultiplierByAccessoryOrb = Carried(user.AccessoryOrbAttackBonus);
    n.CriticalMultiplierByAccessory = Carried(user.AccessoryCriticalAttackBonus);
    n.SuperAttackMultiplierByAccessory = Carried(user.AccessorySuperAttackBonus);
    n.UltimateAttackMultiplierByAccessory = Carried(user.AccessoryUltimateAttackBonus);
    n.HyperAttackMultiplierByAccessory = Carried(user.AccessoryHyperAttackBonus);
    n.ExceedAttackMultiplierByAccessory = Carried(user.AccessoryExceedAttackBonus);
    // no accessory option raises the unlimited tier
    n.UnlimitedAttackMultiplierByAccessory = 1;
    n.BaseAttackMultiplierByTorch = Carried(user.TorchAttackBonus);
    n.CriticalMultiplierByTorch = Carried(user.TorchCriticalAttackBonus);
    n.BaseAttackMultiplierByKnightRoad = Carried(user.KnightRoadAttackBonus);
    n.AllCriticalAttackMultiplierByKnightRoad = Carried(user.KnighRoadAllCriticalAttackBonus);

    // the attack speed: the fastest owned class, both costumes' speed and the speed buff running
    n.AttackSpeedMultiplierByClass = static_cast<float>(classSpeed);
    n.FinalAttackSpeed = static_cast<float>(costume(user.CostumeBodyBuff, B::ATTACKSPEED) *
                                            costume(user.CostumeWeaponBuff, B::ATTACKSPEED) * classSpeed);
    e.speed = n.FinalAttackSpeed * kRunningSpeedBuff;
    game::stat::FoldAttack(n, true, e.speed);
    return e;
}

} // namespace

BigInteger DamagePerSecondBound(Store& store, const TitleData& title, const std::string& playerId) {
    BigInteger dps = Fold(store, title, playerId).numbers.DPS;
    return dps < 1 ? BigInteger(1) : dps;
}

BigInteger RunDamageBound(Call& c, const std::string& playerId, std::int64_t seconds) {
    const std::int64_t time = std::max<std::int64_t>(seconds, 0) + kRunSlackSeconds;
    return DamagePerSecondBound(c.store, c.title, playerId) * BigInteger(time) * BigInteger(kPowerMargin);
}

std::int64_t GuildRaidScoreBound(Store& store, const TitleData& title, const std::string& playerId,
                                 const std::string& groupId, std::int64_t seconds) {
    const Estimate e = Fold(store, title, playerId);
    BigInteger hit = e.numbers.DPS < 1 ? BigInteger(1) : e.numbers.DPS;
    hit *= BigInteger(kPowerMargin);
    // the guild's raid relic multiplies every hit
    const Tables& t = Derived(title, &ReadTables);
    auto st = store.Prepare("SELECT relic_id, level FROM guild_relics WHERE group_id = ?");
    st.Bind(1, groupId);
    while (st.Step()) {
        game::GuildRelicModel relic;
        relic.Id = st.Text(0);
        relic.Level = static_cast<std::int32_t>(std::clamp<std::int64_t>(st.Int(1), 0, INT32_MAX));
        auto row = t.guildRelics.FindById(relic.Id);
        if (!row || row->RelicType != 0) continue;
        relic.RelicType = row->RelicType;
        if (const std::int32_t m = relic.GuildRaidAttackMultiplier(t.guildRelics); m > 1) hit *= BigInteger(m);
    }
    const double perHit = std::floor(BigInteger::Log10(hit) * kTopGuildRaidRate) + 1;
    const double hitsPerSecond = std::max(2.0 * static_cast<double>(e.speed), 1.0) * kPowerMargin;
    const double time = static_cast<double>(std::max<std::int64_t>(seconds, 0) + kRunSlackSeconds);
    const double bound = perHit * hitsPerSecond * time;
    if (!(bound < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(bound);
}

std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId) {
    return game::stat::SyncedDpsValue(DamagePerSecondBound(store, title, playerId) * BigInteger(kPowerMargin));
}

std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId,
                            const game::ServerUserModel& user, const game::ServerInventoryModel& inventory) {
    BigInteger dps = Fold(store, title, playerId, &user, &inventory).numbers.DPS;
    if (dps < 1) dps = 1;
    return game::stat::SyncedDpsValue(dps * BigInteger(kPowerMargin));
}

} // namespace server
