#include "server/functions/PowerEstimate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/battle/AttackNumbers.h"
#include "game/model/AccessoryModel.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/ClassInfoModel.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/Growth.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/HeldBonuses.h"
#include "game/model/KnightRoadServerModel.h"
#include "game/model/MercenaryInfoModel.h"
#include "game/model/OrbModel.h"
#include "game/model/PetInfoModel.h"
#include "game/model/RelicInfoModel.h"
#include "game/model/RelicValue.h"
#include "game/model/RowNumber.h"
#include "game/model/RecordSame.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/SettingModel.h"
#include "game/model/TorchInfoModel.h"
#include "game/model/UpgradeModel.h"
#include "game/model/UpgradeValues.h"
#include "game/model/WeaponInfoModel.h"
#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/JsonText.h"
#include "server/functions/KeptRecords.h"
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

// A whole document as one record; the defaults where it does not read.
template <class Model> Model Whole(const json& document) {
    Model model;
    try {
        game::record::Codec<Model>::Read(document, model, game::record::EnumForm::Number);
    } catch (const game::RecordError&) {
        return {};
    } catch (const json::exception&) {
        return {};
    }
    return model;
}

std::int32_t Level(std::int64_t level, std::int32_t cap) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 1, cap > 0 ? cap : kUnsetLevelCap));
}

// Each stat level of the sent record beside the upgrade model's that the estimate folds it into: the
// fold and the memory of the last synced figure read the same levels.
using StatLevel = std::pair<std::int32_t game::ServerUserModel::*, std::int32_t game::UpgradeModel::*>;
constexpr std::array<StatLevel, 13> kStatLevels{{
    {&game::ServerUserModel::BaseAttackLevel, &game::UpgradeModel::BaseAttackLevel},
    {&game::ServerUserModel::CriticalAttackLevel, &game::UpgradeModel::CriticalAttackLevel},
    {&game::ServerUserModel::CriticalChanceLevel, &game::UpgradeModel::CriticalChanceLevel},
    {&game::ServerUserModel::SuperAttackLevel, &game::UpgradeModel::SuperAttackLevel},
    {&game::ServerUserModel::SuperChanceLevel, &game::UpgradeModel::SuperChanceLevel},
    {&game::ServerUserModel::UltimateAttackLevel, &game::UpgradeModel::UltimateAttackLevel},
    {&game::ServerUserModel::UltimateChanceLevel, &game::UpgradeModel::UltimateChanceLevel},
    {&game::ServerUserModel::HyperAttackLevel, &game::UpgradeModel::HyperAttackLevel},
    {&game::ServerUserModel::HyperChanceLevel, &game::UpgradeModel::HyperChanceLevel},
    {&game::ServerUserModel::ExceedAttackLevel, &game::UpgradeModel::ExceedAttackLevel},
    {&game::ServerUserModel::ExceedChanceLevel, &game::UpgradeModel::ExceedChanceLevel},
    {&game::ServerUserModel::UnlimitedAttackLevel, &game::UpgradeModel::UnlimitedAttackLevel},
    {&game::ServerUserModel::UnlimitedChanceLevel, &game::UpgradeModel::UnlimitedChanceLevel},
}};

double AtLeast1(double value) { return value >= 1 ? value : 1; }
float AtLeast1(float value) { return value >= 1 ? value : 1.0f; }

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    return __builtin_mul_overflow(a, b, &out) ? std::numeric_limits<std::int64_t>::max() : out;
}

// A table's columns read as numbers once: each row's id beside its numbers (none where a text is no
// number).
template <class Numbers = std::optional<double>> struct ColumnNumbers {
    std::vector<std::pair<std::string, Numbers>> rows;
    // the first row of the id, as the table's own lookup finds it
    const Numbers* Find(std::string_view id) const {
        for (const auto& [rowId, numbers] : rows)
            if (rowId == id) return &numbers;
        return nullptr;
    }
};

template <class Row, class Read> auto NumbersOf(const game::BalanceTable<Row>& table, Read read) {
    ColumnNumbers<decltype(read(std::declval<const Row&>()))> numbers;
    for (const auto& row : table) numbers.rows.emplace_back(row->Id, read(*row));
    return numbers;
}

// An echo row's figures.
struct EchoNumbers {
    std::optional<double> attack;
    std::optional<float> allCritical;
};

// The k-th basic-attack tier from the normal one.
game::BasicAttackType BasicAttackTier(size_t k) {
    return static_cast<game::BasicAttackType>(static_cast<int>(game::BasicAttackType::BASIC_ATTACK_NORMAL) + static_cast<int>(k));
}

// The balance tables the estimate reads, parsed once with the title's documents.
struct PowerTables {
    game::BalanceTable<game::UpgradeInfoModel> upgrade;
    game::BalanceTable<game::AdditionalUpgradeInfoModel> growth;
    // the attack stats' figures, base attack to unlimited, read once
    std::array<game::AttackStatFigures, 7> attackStats;
    // the chance stats' figures, critical to unlimited
    std::array<game::ChanceStatFigures, 6> chanceStats;
    game::BalanceTable<game::BasicAttackUpgradeValueInfoModel> basicAttack;
    // the value row of each tier, normal to unlimited, found once
    std::array<game::BalanceTable<game::BasicAttackUpgradeValueInfoModel>::Row, 7> basicAttackRows;
    // the gear's and companions' powers, the classes' attack speed
    ColumnNumbers<> weapons;
    ColumnNumbers<> classes;
    ColumnNumbers<> mercenaries;
    ColumnNumbers<> pets;
    game::BalanceTable<game::RelicInfoModel> relics;
    game::BalanceTable<game::RelicInfoModel> legendaryRelics;
    game::BalanceTable<game::GuildRelicInfoModel> guildRelics;
    game::BalanceTable<game::WingInfoModel> wingRanks;
    ColumnNumbers<EchoNumbers> echoes;
    game::BalanceTable<game::RuneBalanceInfoModel> runes;
    game::BalanceTable<game::AuraBalance> auras;
    game::CostumeDataModel costumes;
    float costumeCeiling = 0;
    game::BalanceTable<game::OrbInfoModel> orbs;
    game::BalanceTable<game::OrbConfigModel> orbPromotions;
    std::map<std::string, std::vector<game::AccessoryOptionModel>, std::less<>> accessories;
    game::KnightRoadModel knightRoad;
    game::SettingModel settings;
};

PowerTables ReadPowerTables(const TitleData& title) {
    const json& main = TitleDocument(title, "balance_main_growth");
    const json& inventory = TitleDocument(title, "balance_inventory_growth");
    PowerTables t;
    t.upgrade = Rows<game::UpgradeInfoModel>(main, "UpgradeInfo");
    t.growth = Rows<game::AdditionalUpgradeInfoModel>(main, "AdditionalUpgradeInfo");
    for (size_t k = 0; k < t.attackStats.size(); ++k)
        t.attackStats[k] = game::upgrade::ReadAttackStatFigures({&t.upgrade, &t.growth}, static_cast<game::UpgradeAttackStat>(k));
    for (size_t k = 0; k < t.chanceStats.size(); ++k)
        t.chanceStats[k] = game::upgrade::ReadChanceStatFigures({&t.upgrade, &t.growth}, static_cast<game::UpgradeChanceStat>(k));
    t.basicAttack = Rows<game::BasicAttackUpgradeValueInfoModel>(main, "BasicAttackUpgradeValueInfo");
    for (size_t k = 0; k < t.basicAttackRows.size(); ++k)
        t.basicAttackRows[k] = t.basicAttack.FindFirst([&](const game::BasicAttackUpgradeValueInfoModel& r) {
            return r.Type == BasicAttackTier(k);
        });
    t.weapons = NumbersOf(Rows<game::WeaponInfoModel>(inventory, "WeaponInfo"), [](const game::WeaponInfoModel& row) {
        return game::rownumber::Double(row.AttackPower, row.Id, "AttackPower");
    });
    t.classes = NumbersOf(Rows<game::ClassInfoModel>(inventory, "ClassInfo"), [](const game::ClassInfoModel& row) {
        return std::optional<double>(game::rownumber::Float(row.AttackSpeedPower, row.Id, "AttackSpeedPower").value_or(0.0f));
    });
    t.mercenaries = NumbersOf(Rows<game::MercenaryInfoModel>(inventory, "MercenaryInfo"), [](const game::MercenaryInfoModel& row) {
        return game::rownumber::Double(row.AttackPower, row.Id, "AttackPower");
    });
    t.pets = NumbersOf(Rows<game::PetInfoModel>(inventory, "PetInfo"), [](const game::PetInfoModel& row) {
        return game::rownumber::Double(row.EffectPower, row.Id, "EffectPower");
    });
    t.relics = Rows<game::RelicInfoModel>(inventory, "RelicInfo");
    t.legendaryRelics = Rows<game::RelicInfoModel>(inventory, "LegendaryRelicInfo");
    t.guildRelics = Rows<game::GuildRelicInfoModel>(inventory, "GuildRelicInfo");
    t.wingRanks = Rows<game::WingInfoModel>(inventory, "WingInfo");
    t.echoes = NumbersOf(Rows<game::EchoInfoModel>(inventory, "EchoInfo"), [](const game::EchoInfoModel& row) {
        const std::string name = "EchoInfo " + row.Id;
        return EchoNumbers{game::rownumber::Double(row.AttackPower, name, "AttackPower"),
                           game::rownumber::Float(row.AllcriticalPower, name, "AllcriticalPower")};
    });
    t.runes = Rows<game::RuneBalanceInfoModel>(TitleDocument(title, "balance_rune"), "RuneBalanceInfo");
    t.auras = Rows<game::AuraBalance>(TitleDocument(title, "banlance_aura"), "AuraBalanceInfo");
    t.costumes = Whole<game::CostumeDataModel>(TitleDocument(title, "balance_costume"));
    game::DeriveCostumeRows(t.costumes);
    t.costumeCeiling = game::CostumeBuffValueCeiling(t.costumes);
    const json& orb = TitleDocument(title, "balance_orb");
    t.orbs = Rows<game::OrbInfoModel>(orb, "OrbInfo");
    t.orbPromotions = Rows<game::OrbConfigModel>(orb, "OrbConfig");
    const json& accessory = TitleDocument(title, "balance_accessory");
    for (auto it = accessory.begin(); it != accessory.end(); ++it) {
        if (it.key().find("Accessory_") == std::string::npos) continue;
        try {
            std::vector<game::AccessoryOptionModel> options;
            game::record::Codec<std::vector<game::AccessoryOptionModel>>::Read(it.value(), options,
                                                                              game::record::EnumForm::Number);
            t.accessories.emplace(it.key(), std::move(options));
        } catch (const game::RecordError&) {
        } catch (const json::exception&) {
        }
    }
    t.knightRoad = Whole<game::KnightRoadModel>(TitleDocument(title, "balance_knightroad"));
    t.settings = TitleSettings(title);
    return t;
}

// The tables of the title, read once for it.
const PowerTables& TablesOf(const TitleData& title) { return Derived(title, &ReadPowerTables); }

// What the estimate reads of the player, each record read once: the kept user and inventory records,
// the rune slots, the enchant slots, the knight road's progress, the bonus stat and the items the server
// holds.
// The user and inventory records are the caller's where it holds them (the sync does), else read here.
struct Held {
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    game::ServerUserModel readUser;
    game::ServerInventoryModel readInventory;
    const game::ServerUserModel* user = &readUser;
    const game::ServerInventoryModel* inventory = &readInventory;
    std::vector<std::string> runeSlots;
    game::EnchantSlotModel enchantSlots;
    std::optional<game::KnightRoadServerModel> knightRoad;
    std::vector<services::ItemInstance> items;
    std::int64_t bonusStat = 0;
};

template <class Record> void Read(Record& record, const std::string& text) {
    Record fresh;
    if (game::FromJson(fresh, text)) record = std::move(fresh);
}

// An item as the store holds it, its custom data not read yet.
struct ItemRow {
    std::string id, itemClass, custom;
    std::optional<std::int64_t> uses;
    bool operator==(const ItemRow&) const = default;
};

// The estimate's own rows beside the user and inventory records, as the store holds them.
struct HeldRows {
    std::optional<std::string> runeSlots, enchantSlots, knightRoad;
    std::int64_t bonusStat = 0;
    std::vector<ItemRow> items;
    bool operator==(const HeldRows&) const = default;
};

// Reads the rows, and the user and inventory records the caller does not hold into `h`.
HeldRows ReadHeldRows(Store& store, const std::string& playerId, Held& h, const game::ServerUserModel* heldUser,
                      const game::ServerInventoryModel* heldInventory) {
    if (heldUser) h.user = heldUser;
    if (heldInventory) h.inventory = heldInventory;
    // records the caller holds are not read again; each key is looked up alone, where a list of keys
    // would first be built into a table of its own; the bonus stat comes with them
    auto records = store.Prepare(
        heldUser && heldInventory
            ? "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'rune_slot' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'enchant_stat_slot' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'knightroad_Progress' UNION ALL "
              "SELECT code, '', amount FROM currencies WHERE player_id = ?1 AND code = 'BS'"
            : "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'user_data' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'inventory_data' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'rune_slot' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'enchant_stat_slot' UNION ALL "
              "SELECT key, value, 0 FROM read_only_data WHERE player_id = ?1 AND key = 'knightroad_Progress' UNION ALL "
              "SELECT code, '', amount FROM currencies WHERE player_id = ?1 AND code = 'BS'");
    records.Bind(1, playerId);
    HeldRows rows;
    while (records.Step()) {
        const std::string key = records.Text(0);
        if (key == "BS") rows.bonusStat = records.Int(2);
        else if (key == "user_data") {
            if (!heldUser) Read(h.readUser, records.Text(1));
        } else if (key == "inventory_data") {
            if (!heldInventory) Read(h.readInventory, records.Text(1));
        }
        else if (key == "enchant_stat_slot") rows.enchantSlots = records.Text(1);
        else if (key == "knightroad_Progress") rows.knightRoad = records.Text(1);
        else if (key == "rune_slot") rows.runeSlots = records.Text(1);
    }
    auto items = store.Prepare("SELECT item_id, item_class, remaining_uses, custom_data FROM items WHERE player_id = ? ORDER BY rowid");
    items.Bind(1, playerId);
    while (items.Step()) {
        rows.items.push_back({items.Text(0), items.Text(1), items.Text(3), std::nullopt});
        if (!items.IsNull(2)) rows.items.back().uses = items.Int(2);
    }
    return rows;
}

// The rows' texts read into the records and lists the estimate folds.
void TakeRows(Held& h, const HeldRows& rows) {
    h.bonusStat = rows.bonusStat;
    if (rows.enchantSlots) Read(h.enchantSlots, *rows.enchantSlots);
    if (rows.knightRoad) {
        game::KnightRoadServerModel progress;
        if (game::FromJson(progress, *rows.knightRoad)) h.knightRoad = std::move(progress);
    }
    if (rows.runeSlots) {
        const json ids = ParseBoundedJson(*rows.runeSlots);
        if (ids.is_array())
            for (const auto& id : ids)
                if (id.is_string()) h.runeSlots.push_back(id.get<std::string>());
    }
    for (const ItemRow& row : rows.items) {
        services::ItemInstance item;
        item.ItemId = row.id;
        item.ItemClass = row.itemClass;
        if (row.uses) item.RemainingUses = static_cast<std::int32_t>(std::clamp<std::int64_t>(*row.uses, INT32_MIN, INT32_MAX));
        // the custom data as the device reads it: its texts
        const json custom = ParseBoundedJson(row.custom);
        if (custom.is_object()) {
            std::map<std::string, std::string> data;
            for (auto it = custom.begin(); it != custom.end(); ++it)
                if (it->is_string()) data.emplace(it.key(), it->get<std::string>());
            item.CustomData = std::move(data);
        }
        h.items.push_back(std::move(item));
    }
}

void ReadHeld(Store& store, const std::string& playerId, Held& h, const game::ServerUserModel* heldUser,
              const game::ServerInventoryModel* heldInventory) {
    TakeRows(h, ReadHeldRows(store, playerId, h, heldUser, heldInventory));
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The kinds of held items the bonuses count, told apart as the device's inventory load tells them.
enum class Kind { Other, Wing, WingBody, Rune, Aura, CostumeBody, CostumeWeapon, Orb, Accessory };

Kind KindOf(const services::ItemInstance& item) {
    const std::string& id = item.ItemId;
    std::string lowerClass = item.ItemClass;
    for (auto& ch : lowerClass) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lowerClass == "bundle_package_costume" || Contains(id, "package") || id == "bundle_coupon_yt10") return Kind::Other;
    if (id == "wing_body") return Kind::WingBody;
    if (Contains(id, "wing")) return Kind::Wing;
    if (Contains(id, "bundle_gacha_")) return Kind::Other;
    if (Contains(id, "rune_")) return Kind::Rune;
    if (Contains(item.ItemClass, "Aura")) return Kind::Aura;
    if (Contains(item.ItemClass, "Costume_Body")) return Kind::CostumeBody;
    if (Contains(item.ItemClass, "Costume_Weapon")) return Kind::CostumeWeapon;
    if (Contains(item.ItemClass, "Orb")) return Kind::Orb;
    if (Contains(item.ItemClass, "Accessory")) return Kind::Accessory;
    return Kind::Other;
}

// The sum of the `slots` largest values (all of them when the title names no slots).
double BestSum(std::vector<double> values, size_t slots) {
    std::erase_if(values, [](double v) { return !(std::isfinite(v) && v > 0); });
    std::sort(values.begin(), values.end(), std::greater<>());
    if (slots > 0 && values.size() > slots) values.resize(slots);
    double sum = 0;
    for (double v : values) sum += v;
    return sum;
}

template <class Id> bool Named(const std::vector<Id>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The bonuses of the systems whose items the server holds, by the device's own model formulas.
template <class N> void HeldBonuses(const PowerTables& t, const Held& h, N& n, float& costumeSpeed) {
    using game::COSTUME_BUFF;
    const game::SettingModel& s = t.settings;

    // wings: every owned wing's attack stat (a wing number once, at its best copy) times the body's factor
    std::map<std::string, std::int64_t> wings;
    std::int32_t bodyLevel = 0;
    // runes: the equipped rune of each type, at its best
    std::array<float, 6> runes{1, 1, 1, 1, 1, 1};
    game::AuraTotals auras;
    std::vector<std::shared_ptr<game::CostumeInstanceModel>> bodies, weapons;
    std::vector<double> orbAttack;
    double orbAllCritical = 0;
    std::map<game::AccessoryOption, double> accessories;
    std::vector<std::string> seenOrbs;
    const std::vector<std::string> equippedOrbs = h.inventory->OrbIdList.value_or(std::vector<std::string>{});

    for (const services::ItemInstance& item : h.items) {
        const std::string& id = item.ItemId;
        const std::int32_t uses = item.RemainingUses.value_or(0);
        const std::map<std::string, std::string>* custom = item.CustomData ? &*item.CustomData : nullptr;
        switch (KindOf(item)) {
        case Kind::WingBody:
            if (const std::string* level = item.Custom("Level"))
                if (auto v = game::ParseInt32(*level)) bodyLevel = std::clamp(*v, 0, std::max(s.WingMaxLevel, 0));
            break;
        case Kind::Wing: {
            game::WingOwnedStatBonusModel stats;
            if (const std::string* text = item.Custom("OwnedStatInfo")) Read(stats, *text);
            std::string number = id;
            if (const size_t at = number.find("wingQA_"); at != std::string::npos) number.replace(at, 7, "wing_");
            auto& best = wings[number];
            best = std::max<std::int64_t>(best, game::WingOwnedAttackValue(stats, t.wingRanks));
            break;
        }
        case Kind::Rune: {
            const auto row = t.runes.FindById(id);
            if (!row || !Named(h.runeSlots, id)) break;
            const game::RuneInstanceModel rune(id, row->Type, row->Rank, row->Power, uses, custom);
            const auto type = static_cast<size_t>(rune.Type);
            if (type < runes.size()) runes[type] = std::max(runes[type], rune.StatValue());
            break;
        }
        case Kind::Aura: {
            const auto row = t.auras.FindFirst([&](const game::AuraBalance& a) { return a.ItemId == id; });
            if (!row || uses <= 0) break;
            game::AuraInstanceModel aura(id, uses);
            aura.CustomData(custom);
            auras.Add(*row, aura.ReinfoceLevel);
            break;
        }
        case Kind::CostumeBody:
        case Kind::CostumeWeapon: {
            const bool body = KindOf(item) == Kind::CostumeBody;
            const auto& rows = body ? t.costumes.CostumeBody : t.costumes.CostumeWeapon;
            auto& list = body ? bodies : weapons;
            const auto row = rows.FindFirst([&](const game::CostumeData& c) { return c.ItemId == id; });
            if (!row || std::any_of(list.begin(), list.end(), [&](const auto& c) { return c->ItemId == id; })) break;
            list.push_back(std::make_shared<game::CostumeInstanceModel>(row, item));
            break;
        }
        case Kind::Orb: {
            const auto row = t.orbs.FindById(id);
            if (!row || Named(seenOrbs, id)) break;
            seenOrbs.push_back(id);
            const game::OrbModel orb(row, item);
            orbAllCritical += game::OrbAllCriticalPower(orb, t.orbPromotions);
            if (Named(equippedOrbs, id)) orbAttack.push_back(game::OrbAttackPower(orb, t.orbPromotions));
            break;
        }
        case Kind::Accessory: {
            auto options = t.accessories.find(id);
            if (options == t.accessories.end()) break;
            const game::AccessoryModel accessory(options->second, item);
            for (const auto& option : accessory.Options) accessories[option.OptionType] += accessory.GetPowerValue(option.OptionType);
            break;
        }
        case Kind::Other: break;
        }
    }

    std::int64_t wingSum = 0;
    for (const auto& [number, value] : wings)
        if (value > 0 && __builtin_add_overflow(wingSum, value, &wingSum)) wingSum = std::numeric_limits<std::int64_t>::max();
    n.BaseAttackMultiplierByWing =
        SaturatingMultiply(std::max<std::int64_t>(1, wingSum), game::WingBodyOwnedFactor(bodyLevel, s.WingMaxLevel));

    using R = game::RuneType;
    auto rune = [&](R type) { return runes[static_cast<size_t>(type)]; };
    n.BaseAttackMultiplierByRune = rune(R::ATTACK);
    n.CriticalMultiplierByRune = rune(R::CRITICAL);
    n.SuperAttackMultiplierByRune = rune(R::SUPER);
    n.UltimateAttackMultiplierByRune = rune(R::ULTIMATE);
    n.HyperAttackMultiplierByRune = rune(R::HYPER);

    // the device's stat engine takes the final bonus inside the floor for the base and critical lines,
    // beside it for the others
    using A = game::EAURASTATE;
    auto aura = [&](A line) { return static_cast<size_t>(line); };
    n.BaseAttackMultiplierByAura = AtLeast1(auras.state[aura(A::BASEATTACK)] + auras.final[aura(A::BASEATTACK)]);
    n.CriticalMultiplierByAura = AtLeast1(auras.state[aura(A::CRITICAL)] + auras.final[aura(A::CRITICAL)]);
    n.SuperAttackMultiplierByAura = AtLeast1(auras.state[aura(A::SUPER)]) + auras.final[aura(A::SUPER)];
    n.UltimateAttackMultiplierByAura = AtLeast1(auras.state[aura(A::UTIMATE)]) + auras.final[aura(A::UTIMATE)];
    n.HyperAttackMultiplierByAura = AtLeast1(auras.state[aura(A::HYPER)]) + auras.final[aura(A::HYPER)];

    auto costume = [&](const std::vector<std::shared_ptr<game::CostumeInstanceModel>>& list, COSTUME_BUFF type) {
        return AtLeast1(game::OwnedCostumesBuffTotal(&list, static_cast<std::int32_t>(type), t.costumeCeiling));
    };
    n.BaseAttackMultiplierByCostumeBody = costume(bodies, COSTUME_BUFF::ATTACK);
    n.BaseAttackMultiplierByCostumeWeapon = costume(weapons, COSTUME_BUFF::ATTACK);
    n.CriticalMultiplierByCostumeBody = costume(bodies, COSTUME_BUFF::CIRITICAL_ATTACK);
    n.CriticalMultiplierByCostumeWeapon = costume(weapons, COSTUME_BUFF::CIRITICAL_ATTACK);
    n.SuperAttackMultiplierByCostumeBody = costume(bodies, COSTUME_BUFF::SUPER_ATTACK);
    n.SuperAttackMultiplierByCostumeWeapon = costume(weapons, COSTUME_BUFF::SUPER_ATTACK);
    n.UltimateAttackMultiplierByCostumeBody = costume(bodies, COSTUME_BUFF::ULTRA_ATTACK);
    n.UltimateAttackMultiplierByCostumeWeapon = costume(weapons, COSTUME_BUFF::ULTRA_ATTACK);
    n.HyperAttackMultiplierByCostumeBody = costume(bodies, COSTUME_BUFF::HYPER_ATTACK);
    n.HyperAttackMultiplierByCostumeWeapon = costume(weapons, COSTUME_BUFF::HYPER_ATTACK);
    costumeSpeed = costume(bodies, COSTUME_BUFF::ATTACKSPEED) * costume(weapons, COSTUME_BUFF::ATTACKSPEED);

    // orbs: the equipped ones (no more than the slots) for attack, every owned one for the critical lines
    n.BaseAttackMultiplierByOrb = AtLeast1(BestSum(orbAttack, s.OrbSlotUnlockRank.size()));
    n.AllCriticalAttackMultiplierByOrb = AtLeast1(orbAllCritical);

    using O = game::AccessoryOption;
    auto accessory = [&](O option) {
        auto it = accessories.find(option);
        return it != accessories.end() && it->second > 0 ? AtLeast1(it->second) : 1.0;
    };
    n.BaseAttackMultiplierByAccessory = accessory(O::ATTACK);
    n.BaseAttackMultiplierByAccessoryWeapon = accessory(O::WEAPON_ATTACK);
    n.BaseAttackMultiplierByAccessoryMercenary = accessory(O::MERCENARY_ATTACK);
    n.BaseAttackMultiplierByAccessoryPet = accessory(O::PET_ATTACK);
    n.BaseAttackMultiplierByAccessoryOrb = accessory(O::ORB_ATTACK);
    n.CriticalMultiplierByAccessory = accessory(O::CIRITICAL_ATTACK);
    n.SuperAttackMultiplierByAccessory = accessory(O::SUPER_ATTACK);
    n.UltimateAttackMultiplierByAccessory = accessory(O::ULTRA_ATTACK);
    n.HyperAttackMultiplierByAccessory = accessory(O::HYPER_ATTACK);
    n.ExceedAttackMultiplierByAccessory = accessory(O::EXCEED_ATTACK);
    // no accessory option raises the unlimited tier
    n.UnlimitedAttackMultiplierByAccessory = 1;

    // enchant scrolls: each option's values over the confirmed slots the server rolled
    auto enchant = [&](std::string_view option) {
        double sum = 0;
        for (const auto& group : h.enchantSlots.statSlotData)
            for (const auto& stat : group.enchantOptionList)
                if (stat.buffTypeId == option)
                    if (auto value = game::ParseDouble(stat.buffValue); value && std::isfinite(*value)) sum += *value;
        return AtLeast1(sum);
    };
    n.BaseAttackMultiplierByEnchantScroll = enchant("ATTACK");
    n.CriticalMultiplierByEnchantScroll = enchant("CIRITICAL_ATTACK");
    n.SuperAttackMultiplierByEnchantScroll = enchant("SUPER_ATTACK");
    n.UltimateAttackMultiplierByEnchantScroll = enchant("ULTRA_ATTACK");
    n.HyperAttackMultiplierByEnchantScroll = enchant("HYPER_ATTACK");
    n.ExceedAttackMultiplierByEnchantScroll = enchant("EXCEED_ATTACK");
    n.UnlimitedAttackMultiplierByEnchantScroll = enchant("UNLIMITED_ATTACK");

    // the knight road: the torches at their levels inside the promotion the server raised, the
    // promotion's own stats
    const std::int32_t promotion = h.knightRoad ? h.knightRoad->promotionLevel : 1;
    auto torch = [&](game::TorchOption option) {
        std::int32_t level = 1;
        if (h.knightRoad)
            for (const auto& entry : h.knightRoad->ownedTorchList)
                if (game::EnumFromName<game::TorchOption>(entry.option) == option) level = entry.level;
        const game::TorchInfoModel model(game::EnumName(option), level, t.knightRoad, promotion);
        return AtLeast1(model.GetPowerValue(-1));
    };
    n.BaseAttackMultiplierByTorch = torch(game::TorchOption::ATTACK);
    n.CriticalMultiplierByTorch = torch(game::TorchOption::CIRITICAL_ATTACK);
    n.BaseAttackMultiplierByKnightRoad = AtLeast1(t.knightRoad.GetPowerValue(game::KnightRoadOption::ATTACK, promotion));
    n.AllCriticalAttackMultiplierByKnightRoad =
        AtLeast1(t.knightRoad.GetPowerValue(game::KnightRoadOption::ALL_CIRITICAL_ATTACK, promotion));

    // echoes: the kept inventory's, by their levels under the cap; the equipped ones (no more than the
    // slots) for attack, every owned one for the critical lines
    static const std::vector<std::string> kNoneEquipped;
    const std::vector<std::string>& equippedEchoes = h.inventory->EquippedEchoList ? *h.inventory->EquippedEchoList : kNoneEquipped;
    std::vector<double> echoAttack;
    double echoAllCritical = 0;
    std::vector<std::string_view> seenEchoes;
    for (const auto& owned : h.inventory->OwnedEchoList) {
        const EchoNumbers* row = t.echoes.Find(owned.id);
        if (!row || Named(seenEchoes, owned.id)) continue;
        seenEchoes.push_back(owned.id);
        const std::int32_t level = Level(owned.level, s.MaxEchoLevel);
        if (const float v = game::EchoAllCriticalFactor(row->allCritical, level); std::isfinite(v) && v > 0) echoAllCritical += v;
        if (Named(equippedEchoes, owned.id)) echoAttack.push_back(game::EchoAttackFactor(row->attack, level));
    }
    n.BaseAttackMultiplierByEcho = AtLeast1(BestSum(echoAttack, s.EchoSlotUnlockRank.size()));
    n.AllCriticalAttackMultiplierByEcho = AtLeast1(echoAllCritical);
}

// The best of a factor over the record's rows (owned or seen) whose balance row the server holds: the
// device may equip any of them between two syncs. `none` without one.
template <class Value>
double Best(const std::vector<game::CountAndLevel>& owned, const ColumnNumbers<>& rows, std::int32_t cap, Value value,
            double none) {
    double best = none;
    bool any = false;
    for (const auto& item : owned) {
        const std::optional<double>* number = rows.Find(item.id);
        if (!number) continue;
        const double v = value(*number, Level(item.level, cap));
        if (!std::isfinite(v)) continue;
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return best;
}

// The owned items' formulas: each level adds 1 % of the row's level-1 power (WeaponModel, MercenaryModel,
// PetModel); a class's attack speed is its row's.
double Power(const std::optional<double>& number, std::int32_t level) {
    return number ? game::growth::LinearPercent(*number, level) : 0;
}

const game::CountAndLevel* OwnedRow(const std::vector<game::CountAndLevel>& list, const std::string& id) {
    for (const auto& row : list)
        if (row.id == id) return &row;
    return nullptr;
}

// A whole number of the estimate: in 64 bits where it fits them, else big.
struct WholeNumber {
    std::int64_t small = 0;
    std::optional<BigInteger> big;
    WholeNumber() = default;
    WholeNumber(std::int64_t value) : small(value) {} // NOLINT: implicit, as the big number widens
    WholeNumber(BigInteger value) {                   // NOLINT
        if (const auto fits = value.TryToInt64()) small = *fits;
        else big = std::move(value);
    }
};

// The estimate's whole numbers, which outgrow 64 bits as the player grows: the stats' values by the
// upgrade tables, the basic-attack tiers' powers and the attack relics'.
struct WholeNumbers {
    WholeNumber baseAttack;
    std::array<WholeNumber, 6> percents;    // critical to unlimited
    std::array<WholeNumber, 7> basicAttack; // normal to unlimited
    std::array<WholeNumber, 3> relics;      // base attack, critical, super
};

WholeNumbers ReadWholeNumbers(const PowerTables& t, const Held& held, const game::UpgradeModel& stats) {
    const game::SettingModel& caps = t.settings;
    const game::ServerUserModel& user = *held.user;
    const game::ServerInventoryModel& inventory = *held.inventory;
    WholeNumbers w;
    // the attack stats by their figures, in 64 bits where they fit
    auto stat = [&](game::UpgradeAttackStat which, std::int32_t level) -> WholeNumber {
        const game::AttackStatFigures& figures = t.attackStats[static_cast<size_t>(which)];
        if (const auto small = game::upgrade::SmallAttackStatValue(figures, level)) return *small;
        return game::upgrade::AttackStatValue(figures, level);
    };
    using S = game::UpgradeAttackStat;
    w.baseAttack = stat(S::Base, stats.BaseAttackLevel);
    w.percents = {stat(S::Critical, stats.CriticalAttackLevel), stat(S::Super, stats.SuperAttackLevel),
                  stat(S::Ultimate, stats.UltimateAttackLevel), stat(S::Hyper, stats.HyperAttackLevel),
                  stat(S::Exceed, stats.ExceedAttackLevel),     stat(S::Unlimited, stats.UnlimitedAttackLevel)};

    // the basic-attack tiers, by their value rows: each record row's tier told once
    std::array<std::int64_t, 7> levels;
    levels.fill(1);
    for (const auto& row : user.BasicAttackUpgrade) {
        const auto type = game::EnumFromName<game::BasicAttackType>(row.Type);
        if (!type) continue;
        const auto k = static_cast<size_t>(static_cast<int>(*type) - static_cast<int>(game::BasicAttackType::BASIC_ATTACK_NORMAL));
        if (k < levels.size()) levels[k] = std::max<std::int64_t>(levels[k], row.Level);
    }
    for (size_t k = 0; k < levels.size(); ++k) {
        const std::int32_t steps = Level(levels[k], caps.MaxBasicAttackStatLevel) - 1;
        const auto& row = t.basicAttackRows[k];
        if (!row) {
            w.basicAttack[k] = game::upgrade::BasicAttackPower(t.basicAttack, BasicAttackTier(k), steps);
        } else if (const auto small = game::upgrade::SmallBasicAttackPower(*row, steps)) {
            w.basicAttack[k] = *small;
        } else {
            w.basicAttack[k] = game::upgrade::BasicAttackPower(*row, steps);
        }
    }

    // the attack relics: their own level plus the bonus stat the server holds
    auto relicValue = [&](const char* id) -> WholeNumber {
        const game::CountAndLevel* owned = OwnedRow(inventory.OwnedRelicList, id);
        if (!owned && held.bonusStat <= 0) return 1;
        const std::int64_t level = (owned ? std::max(owned->level, 0) : 0) + std::max<std::int64_t>(held.bonusStat, 0);
        const auto row = t.relics.FindById(id);
        if (!row) return 1;
        return game::relic::IntValueWithLevel(row.get(), static_cast<std::int32_t>(std::min<std::int64_t>(level, INT32_MAX)),
                                              "RelicInfo");
    };
    w.relics = {relicValue("relic_02"), relicValue("relic_03"), relicValue("relic_04")};
    return w;
}

// The whole numbers into the fold's: as they are into big ones; false where one does not fit 64 bits.
template <class N> bool PutWholeNumbers(const WholeNumbers& w, N& n) {
    bool fits = true;
    auto put = [&](auto& to, const WholeNumber& value) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(to)>, BigInteger>) {
            if (value.big) to = *value.big;
            else to = value.small;
        } else if (!value.big) {
            to = value.small;
        } else {
            fits = false;
        }
    };
    put(n.BaseAttackByUpgrade, w.baseAttack);
    put(n.CriticalAttackPercentByUpgrade, w.percents[0]);
    put(n.SuperAttackPercentByUpgrade, w.percents[1]);
    put(n.UltimateAttackPercentByUpgrade, w.percents[2]);
    put(n.HyperAttackPercentByUpgrade, w.percents[3]);
    put(n.ExceedAttackPercentByUpgrade, w.percents[4]);
    put(n.UnlimitedAttackPercentByUpgrade, w.percents[5]);
    put(n.BaseAttackMultiplierByBasicAttack, w.basicAttack[0]);
    put(n.CriticalMultiplierByBasicAttack, w.basicAttack[1]);
    put(n.SuperAttackMultiplierByBasicAttack, w.basicAttack[2]);
    put(n.UltimateAttackMultiplierByBasicAttack, w.basicAttack[3]);
    put(n.HyperAttackMultiplierByBasicAttack, w.basicAttack[4]);
    put(n.ExceedAttackMultiplierByBasicAttack, w.basicAttack[5]);
    put(n.UnlimitedAttackMultiplierByBasicAttack, w.basicAttack[6]);
    put(n.BaseAttackMultiplierByRelic, w.relics[0]);
    put(n.CriticalMultiplierByRelic, w.relics[1]);
    put(n.SuperAttackMultiplierByRelic, w.relics[2]);
    return fits;
}

// Every other factor into the fold's numbers; the attack speed the fold takes.
template <class N> float PutFactors(const PowerTables& t, const Held& held, const game::UpgradeModel& stats, N& n) {
    const game::SettingModel& caps = t.settings;
    const game::ServerUserModel& user = *held.user;
    const game::ServerInventoryModel& inventory = *held.inventory;
    auto chance = [&](game::UpgradeChanceStat which, std::int32_t level) {
        return game::upgrade::ChanceStatValue(t.chanceStats[static_cast<size_t>(which)], level);
    };
    using C = game::UpgradeChanceStat;
    n.FinalCriticalChance = chance(C::Critical, stats.CriticalChanceLevel);
    n.FinalSuperChance = chance(C::Super, stats.SuperChanceLevel);
    n.FinalUltimateChance = chance(C::Ultimate, stats.UltimateChanceLevel);
    n.FinalHyperChance = chance(C::Hyper, stats.HyperChanceLevel);
    n.FinalExceedChance = chance(C::Exceed, stats.ExceedChanceLevel);
    n.FinalUnlimitedChance = chance(C::Unlimited, stats.UnlimitedChanceLevel);
    // gear and companions, by their rows: the best owned, which the device may wear at any time
    n.BaseAttackMultiplierByWeapon = Best(inventory.OwnedWeaponList, t.weapons, caps.MaxItemLevel, Power, 0);
    // without a mercenary the factor is 1
    n.BaseAttackMultiplierByMercenary =
        std::max(Best(inventory.OwnedMercenaryList, t.mercenaries, caps.MaxMercenaryLevel, Power, 1), 1.0);
    const double classSpeed = Best(inventory.OwnedClassList, t.classes, caps.MaxItemLevel,
                                   [](const std::optional<double>& speed, std::int32_t) { return *speed; }, 0);
    // the pets' powers add up: the ones the device selects, each once
    double pets = 0;
    if (inventory.PetIdList) {
        std::vector<std::string> counted;
        for (const std::string& id : *inventory.PetIdList) {
            if (std::find(counted.begin(), counted.end(), id) != counted.end()) continue;
            counted.push_back(id);
            const std::optional<double>* power = t.pets.Find(id);
            if (!power) continue;
            for (const auto& owned : inventory.OwnedPetList)
                if (owned.id == id)
                    if (const double p = Power(*power, Level(owned.level, caps.MaxPetLevel));
                        std::isfinite(p) && p > 0)
                        pets += p;
        }
    }
    n.BaseAttackMultiplierByPet = std::max(pets, 1.0);

    n.UltimateAttackMultiplierByLegendaryRelic = 1;
    if (const game::CountAndLevel* owned = OwnedRow(inventory.OwnedLegendaryRelicList, "legendary_relic_02"))
        if (const auto row = t.legendaryRelics.FindById(owned->id))
            n.UltimateAttackMultiplierByLegendaryRelic =
                std::max(game::relic::FloatValueWithLevel(row.get(), std::max(owned->level, 0), "LegendaryRelicInfo"), 1.0f);

    // the attack buff at the tier the record names, the newbie package's counted as held
    n.BaseAttackMultiplierByBuff =
        game::stat::BuffTierMultiplier(std::clamp(user.AttackBuffTier, 0, kTopBuffTier)) + kPackageAttackBuff;

    // the bonuses of the wings, runes, auras, costumes, orbs, accessories, enchant scrolls, the knight
    // road and the echoes, from what the server holds
    float costumeSpeed = 1;
    HeldBonuses(t, held, n, costumeSpeed);

    // the attack speed: the fastest owned class, both costumes' speed and the speed buff running
    n.AttackSpeedMultiplierByClass = static_cast<float>(classSpeed);
    n.FinalAttackSpeed = static_cast<float>(costumeSpeed * classSpeed);
    return n.FinalAttackSpeed * kRunningSpeedBuff;
}

struct Estimate {
    WholeNumber dps;
    float speed = 0;
};

Estimate FoldHeld(const PowerTables& t, const Held& held) {
    const game::ServerUserModel& user = *held.user;

    // the stat levels, by the upgrade tables
    game::UpgradeModel stats;
    for (const auto& [sent, folded] : kStatLevels) stats.*folded = Level(user.*sent, t.settings.MaxStatLevel);
    const WholeNumbers whole = ReadWholeNumbers(t, held, stats);

    // a player whose numbers fit 64 bits all the way is folded without big numbers
    if (game::AttackNumbersOf<std::int64_t> small; PutWholeNumbers(whole, small)) {
        const float speed = PutFactors(t, held, stats, small);
        if (game::stat::FoldAttack(small, true, speed)) return {small.DPS, speed};
    }
    game::AttackNumbers n;
    PutWholeNumbers(whole, n);
    const float speed = PutFactors(t, held, stats, n);
    game::stat::FoldAttack(n, true, speed);
    return {std::move(n.DPS), speed};
}

Estimate Fold(Store& store, const PowerTables& t, const std::string& playerId,
              const game::ServerUserModel* heldUser = nullptr, const game::ServerInventoryModel* heldInventory = nullptr) {
    Held held;
    ReadHeld(store, playerId, held, heldUser, heldInventory);
    return FoldHeld(t, held);
}

// The estimate's damage a second, at least 1.
BigInteger Bound(const Estimate& e) {
    if (!e.dps.big) return std::max<std::int64_t>(e.dps.small, 1);
    return *e.dps.big < 1 ? BigInteger(1) : *e.dps.big;
}

// The synced figure of the bound times the margin: one big number where the product fits 64 bits.
std::int64_t SyncedFigure(const Estimate& e) {
    if (std::int64_t scaled = 0; !e.dps.big && !__builtin_mul_overflow(std::max<std::int64_t>(e.dps.small, 1), kPowerMargin, &scaled))
        return game::stat::SyncedDpsValue(BigInteger(scaled));
    return game::stat::SyncedDpsValue(Bound(e) * BigInteger(kPowerMargin));
}

// The figures of a user record the estimate folds.
struct UserFigures {
    std::array<std::int32_t, kStatLevels.size()> levels{};
    std::vector<std::pair<std::string, std::int32_t>> basicAttack;
    std::int32_t buffTier = 0;
    explicit UserFigures(const game::ServerUserModel& u) : buffTier(u.AttackBuffTier) {
        for (size_t i = 0; i < kStatLevels.size(); ++i) levels[i] = u.*kStatLevels[i].first;
        basicAttack.reserve(u.BasicAttackUpgrade.size());
        for (const auto& row : u.BasicAttackUpgrade) basicAttack.emplace_back(row.Type, row.Level);
    }
    bool operator==(const UserFigures&) const = default;
};

// Whether two inventory records hold alike what the estimate folds: the gear, the companions, the
// relics and the echoes, owned and equipped (each inventory sync keeps a record of its own).
bool SameHoldings(const game::ServerInventoryModel& a, const game::ServerInventoryModel& b) {
    using game::record::SameValue;
    constexpr auto form = game::record::EnumForm::Number;
    return SameValue(a.OwnedWeaponList, b.OwnedWeaponList, form) && SameValue(a.OwnedClassList, b.OwnedClassList, form) &&
           SameValue(a.OwnedMercenaryList, b.OwnedMercenaryList, form) &&
           SameValue(a.OwnedPetList, b.OwnedPetList, form) && SameValue(a.PetIdList, b.PetIdList, form) &&
           SameValue(a.OwnedRelicList, b.OwnedRelicList, form) &&
           SameValue(a.OwnedLegendaryRelicList, b.OwnedLegendaryRelicList, form) &&
           SameValue(a.OrbIdList, b.OrbIdList, form) && SameValue(a.OwnedEchoList, b.OwnedEchoList, form) &&
           SameValue(a.EquippedEchoList, b.EquippedEchoList, form);
}

// Each player's last synced figure beside what it was folded from: the title's tables, the kept
// inventory record's holdings, the sent record's figures and the rows as the store held them. A sync
// that reads all of them alike again takes the figure as it was; what this memory holds is only ever
// compared with what the request read. Bounded: the players seen last.
class LastSyncedFigures {
public:
    struct Entry {
        std::shared_ptr<const DerivedForms> title; // held, so that no other title's tables come to lie there
        std::shared_ptr<const game::ServerInventoryModel> inventory;
        UserFigures user;
        HeldRows rows;
        std::int64_t figure = 0;
        std::uint64_t used = 0;
        bool Same(const Entry& e) const {
            return title == e.title && user == e.user && rows == e.rows &&
                   (inventory == e.inventory || (inventory && e.inventory && SameHoldings(*inventory, *e.inventory)));
        }
    };
    static LastSyncedFigures& Shared() {
        static LastSyncedFigures figures;
        return figures;
    }
    std::optional<std::int64_t> Find(const std::string& playerId, const Entry& now) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(playerId);
        if (it == entries_.end() || !it->second.Same(now)) return std::nullopt;
        it->second.used = ++clock_;
        return it->second.figure;
    }
    void Keep(const std::string& playerId, Entry entry) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(playerId);
        if (it == entries_.end()) {
            MakeRoomForOne(entries_, kKept);
            it = entries_.emplace(playerId, std::move(entry)).first;
        } else {
            it->second = std::move(entry);
        }
        it->second.used = ++clock_;
    }

private:
    static constexpr size_t kKept = 256;
    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t clock_ = 0;
};

} // namespace

BigInteger DamagePerSecondBound(Store& store, const TitleData& title, const std::string& playerId) {
    return Bound(Fold(store, TablesOf(title), playerId));
}

BigInteger RunDamageBound(Call& c, const std::string& playerId, std::int64_t seconds) {
    const std::int64_t time = std::max<std::int64_t>(seconds, 0) + kRunSlackSeconds;
    return DamagePerSecondBound(c.store, c.title, playerId) * BigInteger(time) * BigInteger(kPowerMargin);
}

std::int64_t GuildRaidScoreBound(Store& store, const TitleData& title, const std::string& playerId,
                                 const std::string& groupId, std::int64_t seconds) {
    const PowerTables& t = TablesOf(title);
    const Estimate e = Fold(store, t, playerId);
    BigInteger hit = Bound(e) * BigInteger(kPowerMargin);
    // the guild's raid relic multiplies every hit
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
    const double hitsPerSecond = std::max(2.0 * static_cast<double>(e.speed), 1.0) * kGuildRaidHitsPerAttack;
    const double time = static_cast<double>(std::max<std::int64_t>(seconds, 0) + kRunSlackSeconds);
    const double bound = perHit * hitsPerSecond * time;
    if (!(bound < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(bound);
}

std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId) {
    return SyncedFigure(Fold(store, TablesOf(title), playerId));
}

std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId,
                            const game::ServerUserModel& user, const game::ServerInventoryModel& inventory) {
    return SyncedFigure(Fold(store, TablesOf(title), playerId, &user, &inventory));
}

std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId,
                            const game::ServerUserModel& user,
                            std::shared_ptr<const game::ServerInventoryModel> inventory) {
    static const game::ServerInventoryModel kNone;
    Held held;
    LastSyncedFigures::Entry now{title.derived, std::move(inventory), UserFigures(user),
                                 ReadHeldRows(store, playerId, held, &user, &kNone), 0, 0};
    LastSyncedFigures& last = LastSyncedFigures::Shared();
    if (auto figure = last.Find(playerId, now)) return *figure;
    held.inventory = now.inventory ? now.inventory.get() : &kNone;
    TakeRows(held, now.rows);
    now.figure = SyncedFigure(FoldHeld(TablesOf(title), held));
    const std::int64_t figure = now.figure;
    last.Keep(playerId, std::move(now));
    return figure;
}

} // namespace server
