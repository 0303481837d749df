/*
 * Sells summons for gems: it prices a request, builds a weighted pool from the balance tables,
 * draws ids from it and books the copies into the player's inventory. The public per-kind methods
 * all run through Summon, while the table and index getters expose the same pool data without
 * drawing. Everything that can refuse a summon comes before the gems are spent; after that the
 * code runs through to success. The live records are looked up anew for each operation, and
 * changes are made directly in the user and inventory objects.
 */
#include "game/live/SummonController.h"

#include <algorithm>
#include <cmath>

#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/Growth.h"
#include "game/model/RowNumber.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"

namespace game {

// The rows a summon draws from: their ids and their weights, normalised to a sum of 1.
struct SummonController::Pool {
    // The two lists run in parallel: weights[i] belongs to ids[i], and an index picked from the
    // weights is used on the ids. Anything added to one must be added to the other.
    std::vector<std::string> ids;
    std::vector<float> weights;
    /// Some row has a weight; a pool without one cannot be drawn from.
    bool usable = false;
};

namespace {

// Borrowed pointers to the current records, meant to be used within one call and not stored. ok()
// demands all of them, so callers need a single test.
struct Live {
    ServerNetworkManager* client = nullptr;
    UserModel* user = nullptr;
    InventoryModel* inventory = nullptr;
    SettingModel* setting = nullptr;
    const BalanceInfoManager* balance = nullptr;
    bool ok() const { return client && user && inventory && setting && balance; }
};

Live LiveRecords() {
    Live live;
    live.client = ServerNetworkManager::Instance();
    if (live.client) {
        live.user = live.client->User();
        live.inventory = live.client->Inventory();
        live.setting = live.client->Setting();
    }
    live.balance = BalanceInfoManager::Instance();
    return live;
}

template <class Row>
void AddRows(std::vector<std::string>& ids, std::vector<float>& weights, const BalanceTable<Row>& table,
             long long first, long long end, const char* tableName) {
    // Clamping the start also covers an empty range: AddRange passes -1 to 0 for an empty table,
    // and the loop then does not run.
    for (long long i = std::max(0LL, first); i < end; ++i) {
        const Row* row = table.At(i);
        if (!row) continue;
        // a row that cannot be numbered cannot be owned or judged: it stays out of the pool
        if (!SummonController::ItemNumber(row->Id)) {
            Debug::LogError(std::string(tableName) + ": " + row->Id + " has no item number and is not summoned");
            continue;
        }
        // A missing, negative or non-finite weight becomes 0. The row keeps its place in the pool,
        // but Pick passes over it.
        float weight = rownumber::Float(row->SummonPower, row->Id, "SummonPower").value_or(0.0f);
        if (!std::isfinite(weight) || weight < 0) weight = 0;
        ids.push_back(row->Id);
        weights.push_back(weight);
    }
}

// Rows [first, min(total, rows)) of a kind's table; a first row past the end is the last row.
template <class Row>
void AddRange(std::vector<std::string>& ids, std::vector<float>& weights, const BalanceTable<Row>& table,
              int32_t first, int32_t total, const char* tableName) {
    // The configured total and the table may disagree, and the smaller one wins. With total 20 and
    // 18 rows the end is 18; a first row of 19 is then moved back to 17, leaving just the last row
    // instead of an empty pool.
    const long long end = std::min<long long>(total, static_cast<long long>(table.size()));
    long long start = first;
    if (start >= end) start = end - 1;
    AddRows(ids, weights, table, start, end, tableName);
}

// Shared by the live getters and MinimumIndexAtLevel. A missing balance, level row or readable
// index leaves 0, which opens the whole table.
int32_t MinimumIndex(const BalanceInfoManager* balance, int32_t level, bool echo, int32_t total) {
    int32_t index = 0;
    if (const SummonInfoModel* row = balance ? balance->SummonInfoList.Nth(level) : nullptr)
        index = rownumber::Int32(echo ? row->EchoMinIndex : row->SummonMinIndex, "SummonInfo " + row->Level,
                                 echo ? "EchoMinIndex" : "SummonMinIndex")
                    .value_or(0);
    // The order of the clamps matters for a total of 0: the upper bound is then -1, and the outer
    // max lifts it back to 0. With total 20, an index of 25 becomes 19.
    return std::max(0, std::min(index, total - 1));
}

// A legendary relic is full when its spare copies would only take it past its cap; one without a cap
// never is.
bool IsFull(const RelicInfoModel& row, const InventoryModel& inventory) {
    const auto owned = lookup::FindById(inventory.LegendaryRelicList, row.Id);
    if (!owned) return false;
    const auto maxLevel = rownumber::Int32(row.MaxLevel, row.Id, "MaxLevel");
    if (!maxLevel || *maxLevel < 0) return false;
    // Count includes the first copy, which is the relic itself, hence the minus one. With a cap of
    // 10, level 3 and 8 copies give 3 + 8 - 1 = 10, which is full; 7 copies give 9 and the relic
    // stays in the pool. The sum is 64-bit so large counts cannot overflow it.
    return int64_t{owned->Level} + owned->Count - 1 >= *maxLevel;
}

// The next position in the walk of the weights: the first whose weight takes r to 0 or below; what
// float rounding leaves over falls on the last row that has a weight.
size_t Pick(const std::vector<float>& weights, float r) {
    // For weights 0.2, 0.5 and 0.3 and a draw of 0.6, r goes to 0.4 and then to -0.1, so index 1
    // is picked. The caller must pass a pool with some positive weight; otherwise the result is 0
    // whatever the draw.
    size_t last = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Zero weights are skipped before r is tested, so a draw of exactly 0 cannot land on a row
        // that has no chance.
        if (!(weights[i] > 0)) continue;
        last = i;
        r -= weights[i];
        if (r <= 0) return i;
    }
    return last;
}

// Books the drawn ids one by one, in draw order, so newInfoList lines up with summonItemIdList. If
// a new id comes twice in one batch, the first pull creates the record and the second finds it, so
// only the first is marked as new. The make callback fills in what is particular to a record type.
template <class Record, class Make>
void AddPulls(const std::vector<std::string>& ids, std::vector<std::shared_ptr<Record>>& owned, int32_t goodNumber,
              SummonResult& result, Make make) {
    InterSceneManager* scene = InterSceneManager::Instance();
    for (const std::string& id : ids) {
        Record* record = lookup::FindById(owned, id).get();
        const bool created = !record;
        if (created) {
            auto made = std::make_shared<Record>();
            made->Id = id;
            // Starts at 0 because the shared increment below adds this copy as well, so a new item
            // ends with a count of 1.
            made->Count = 0;
            made->Level = 1;
            made->IsNew = true;
            make(*made);
            owned.push_back(made);
            // The raw pointer stays valid after this block, since the owned list now shares the
            // record.
            record = made.get();
            const auto number = SummonController::ItemNumber(id);
            // Only first-time items can be good ones. A threshold of -1 switches the test off;
            // with 16, item 17 qualifies and item 16 does not.
            if (goodNumber >= 0 && number && *number > goodNumber) {
                result.goodSummonIdList.push_back(id);
                if (scene) scene->GoodSummonCount += 1;
            }
        }
        result.newInfoList.push_back(created);
        record->Count = growth::WrapInt32(int64_t{record->Count} + 1);
    }
}

// pets have no setting for it
constexpr int32_t kMaxPetSummonLevel = 10;

// Experience grows by the pulls; the level steps once at most, and the rest stays for later.
void StepSummonLevel(const BalanceInfoManager& balance, int32_t& level, int32_t& experience, int32_t pulls,
                     bool belowCap) {
    // With 95 experience, 11 pulls and a need of 100, the sum is 106: the level rises by one and 6
    // remain.
    experience = growth::WrapInt32(int64_t{experience} + pulls);
    // At the cap, experience goes on growing while the level stays put.
    if (!belowCap) return;
    const SummonInfoModel* next = balance.SummonInfoList.At(level);
    // Without a row, or with an unreadable need, the level holds and the experience just gained is
    // kept.
    if (!next) return;
    const auto need = rownumber::Int32(next->SummonExp, "SummonInfo " + next->Level, "SummonExp");
    if (!need || experience < *need) return;
    experience = growth::WrapInt32(int64_t{experience} - *need);
    level += 1;
}

// The first summonable row of a kind: the level row's minimum index, at most the kind's last row.
int32_t MinimumIndexOfKind(int32_t UserModel::*level, int32_t SettingModel::*total, bool echo) {
    // Member pointers select the kind's level and total, so one body serves the four kinds that
    // have a minimum index. Incomplete records give 0.
    const Live live = LiveRecords();
    if (!live.ok()) return 0;
    return MinimumIndex(live.balance, live.user->*level, echo, live.setting->*total);
}

} // namespace

void SummonController::Awake() { instance = engine::Ref<SummonController>(this); }

void SummonController::OnDestroy() {
    // The slot is emptied only by the object registered in it, so destroying an older controller
    // does not unregister a newer one.
    if (instance.get() == this) instance = nullptr;
}

// Reads the last two characters and nothing before them: "weapon_07" is 7 and "weapon_123" is 23.
// An id ending in a single digit, such as "relic_5", has no number and so stays out of the pools.
std::optional<int32_t> SummonController::ItemNumber(const std::string& id) {
    if (id.size() < 2) return std::nullopt;
    const char tens = id[id.size() - 2], ones = id[id.size() - 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    return (tens - '0') * 10 + (ones - '0');
}

// The highest item number that does not yet count as good; AddPulls asks for more than this. The
// relic kinds get -1 and have no good items.
int32_t SummonController::GoodSummonNumber(SummonType type) {
    switch (type) {
    case SummonType::WEAPON:
    case SummonType::CLASS: return 16;
    case SummonType::MERCENARY:
    case SummonType::ECHO: return 11;
    case SummonType::PET: return 8;
    default: return -1;
    }
}

// Pulls are sold singly or in blocks of 11, and a block costs as much as ten single pulls. Two
// weapon blocks, 22 pulls, cost 200, while 12 pulls have no price and are refused, as are zero and
// negative amounts.
std::optional<int64_t> SummonController::SummonPrice(SummonType type, int32_t amount, const SettingModel& setting) {
    if (amount != 1 && (amount <= 0 || amount % 11 != 0)) return std::nullopt;
    const int64_t blocks = amount / 11;
    int64_t one = 0, block = 0;
    switch (type) {
    case SummonType::WEAPON:
    case SummonType::CLASS: one = 10, block = 100; break;
    case SummonType::RELIC: one = 100, block = 1000; break;
    case SummonType::LEGEMDARY_RELIC: one = 200, block = 2000; break;
    case SummonType::PET: one = 30, block = 300; break;
    // Widened before multiplying, so a large configured price does not overflow.
    case SummonType::MERCENARY: one = setting.MercenarySummonPrice, block = int64_t{setting.MercenarySummonPrice} * 10; break;
    case SummonType::ECHO: one = setting.EchoSummonPrice, block = int64_t{setting.EchoSummonPrice} * 10; break;
    default: return std::nullopt;
    }
    const int64_t price = amount == 1 ? one : blocks * block;
    // A negative price can only come from the settings; it is refused here because any gem balance
    // from zero up would pass the check in Summon.
    if (price < 0) return std::nullopt;
    return price;
}

// Returns an empty, unusable pool when a record is missing or the type has no table. Weapons,
// classes, mercenaries and echoes start at the row their summon level allows; the other kinds
// ignore that level.
SummonController::Pool SummonController::BuildPool(SummonType type) const {
    Pool pool;
    const Live live = LiveRecords();
    if (!live.ok()) return pool;
    const BalanceInfoManager& b = *live.balance;
    const SettingModel& s = *live.setting;
    switch (type) {
    case SummonType::WEAPON:
        AddRange(pool.ids, pool.weights, b.WeaponInfoList, MinimumIndexOfWeaponSummon(), s.TotalWeaponCount, "WeaponInfo");
        break;
    case SummonType::CLASS:
        AddRange(pool.ids, pool.weights, b.ClassInfoList, MinimumIndexOfClassSummon(), s.TotalClassCount, "ClassInfo");
        break;
    case SummonType::MERCENARY:
        AddRange(pool.ids, pool.weights, b.MercenaryInfoList, MinimumIndexOfMercenarySummon(), s.TotalMercenaryCount,
                 "MercenaryInfo");
        break;
    case SummonType::ECHO:
        AddRange(pool.ids, pool.weights, b.EchoInfoList, MinimumIndexOfEchoSummon(), s.TotalEchoCount, "EchoInfo");
        break;
    case SummonType::PET: AddRange(pool.ids, pool.weights, b.PetInfoList, 0, s.TotalPetCount, "PetInfo"); break;
    case SummonType::RELIC:
        AddRows(pool.ids, pool.weights, b.RelicInfoList, 0, static_cast<long long>(b.RelicInfoList.size()), "RelicInfo");
        break;
    case SummonType::LEGEMDARY_RELIC: {
        // Full relics are left out, and the remaining weights are normalised among themselves.
        // When all are full the pool is empty, so Summon refuses before taking gems.
        BalanceTable<RelicInfoModel> open;
        for (const auto& row : b.LegendaryRelicInfoList)
            if (!IsFull(*row, *live.inventory)) open.Add(row);
        AddRows(pool.ids, pool.weights, open, 0, static_cast<long long>(open.size()), "LegendaryRelicInfo");
        break;
    }
    default: break;
    }
    float sum = 0;
    for (float w : pool.weights) sum += w;
    // An infinite sum is as useless as a zero one, since dividing by either gives no chances to
    // draw from. Weights of 1 and 3 become 0.25 and 0.75.
    pool.usable = std::isfinite(sum) && sum > 0;
    for (float& w : pool.weights) w = pool.usable ? w / sum : 0.0f;
    return pool;
}

// Positions are those of the pool, not of the balance table: entry 0 is the first row that got
// into the pool. Each call rebuilds it from the live records.
std::vector<float> SummonController::Table(SummonType type) const { return BuildPool(type).weights; }
std::vector<float> SummonController::WeaponSummonTable() const { return Table(SummonType::WEAPON); }
std::vector<float> SummonController::ClassSummonTable() const { return Table(SummonType::CLASS); }
std::vector<float> SummonController::MercenarySummonTable() const { return Table(SummonType::MERCENARY); }
std::vector<float> SummonController::EchoSummonTable() const { return Table(SummonType::ECHO); }
std::vector<float> SummonController::RelicSummonTable() const { return Table(SummonType::RELIC); }
std::vector<float> SummonController::LegendaryRelicSummonTable() const { return Table(SummonType::LEGEMDARY_RELIC); }
std::vector<float> SummonController::PetSummonTable() const { return Table(SummonType::PET); }
// In the same order as LegendaryRelicSummonTable, so the two can be read side by side while the
// records do not change.
std::vector<std::string> SummonController::PossibleLegendaryRelicIds() const {
    return BuildPool(SummonType::LEGEMDARY_RELIC).ids;
}

int32_t SummonController::MinimumIndexOfWeaponSummon() const {
    return MinimumIndexOfKind(&UserModel::WeaponGachaLevel, &SettingModel::TotalWeaponCount, false);
}
int32_t SummonController::MinimumIndexOfClassSummon() const {
    return MinimumIndexOfKind(&UserModel::ClassGachaLevel, &SettingModel::TotalClassCount, false);
}
int32_t SummonController::MinimumIndexOfMercenarySummon() const {
    return MinimumIndexOfKind(&UserModel::MercenaryGachaLevel, &SettingModel::TotalMercenaryCount, false);
}
// Echoes read their own minimum index column, hence the true.
int32_t SummonController::MinimumIndexOfEchoSummon() const {
    return MinimumIndexOfKind(&UserModel::EchoGachaLevel, &SettingModel::TotalEchoCount, true);
}

// Divides in double and narrows last. The top draw of 4294967295 gives exactly 1.0, so both ends
// of the range are possible, and Pick handles both.
float SummonController::NextDraw() {
    return static_cast<float>(static_cast<double>(random()) / 4294967295.0);
}

// Answers for a level given by the caller, so it needs the balance tables but no user record.
int32_t SummonController::MinimumIndexAtLevel(int32_t level, bool echo, int32_t total) {
    return MinimumIndex(BalanceInfoManager::Instance(), level, echo, total);
}

SummonResult SummonController::SummonWeapons(int32_t amount) { return Summon(SummonType::WEAPON, amount); }
SummonResult SummonController::SummonClass(int32_t amount) { return Summon(SummonType::CLASS, amount); }
SummonResult SummonController::SummonMercenary(int32_t amount) { return Summon(SummonType::MERCENARY, amount); }
SummonResult SummonController::SummonEcho(int32_t amount) { return Summon(SummonType::ECHO, amount); }
SummonResult SummonController::SummonRelic(int32_t amount) { return Summon(SummonType::RELIC, amount); }
SummonResult SummonController::SummonLegendaryRelic(int32_t amount) { return Summon(SummonType::LEGEMDARY_RELIC, amount); }
SummonResult SummonController::SummonPet(int32_t amount) { return Summon(SummonType::PET, amount); }

// Each early return leaves before success is set and before any record is touched. The order is
// price, gems, pool, payment, draws, then inventory and level.
SummonResult SummonController::Summon(SummonType type, int32_t amount) {
    SummonResult result;
    const Live live = LiveRecords();
    if (!live.ok()) return result;
    const auto price = SummonPrice(type, amount, *live.setting);
    if (!price) {
        Debug::LogWarning("SummonController: no summon of " + EnumName(type) + " x " + std::to_string(amount));
        return result;
    }
    if (live.client->TotalGem() < *price) return result;
    // the pool is judged before paying: a pool without weights refuses instead of taking the gems
    const Pool pool = BuildPool(type);
    if (!pool.usable) {
        Debug::LogError("SummonController: the " + EnumName(type) + " summon has no row to draw");
        return result;
    }

    // Nothing below may refuse the summon, as the gems are gone from here on.
    outgame::SpendGems(*live.client, *live.user, *price);

    result.summonItemIdList.reserve(static_cast<size_t>(amount));
    // The whole batch is drawn before any copy is booked, so the pool and its chances stay the
    // same from the first pull to the last. The pool is usable here, so it has at least one id to
    // index.
    for (int32_t i = 0; i < amount; ++i) result.summonItemIdList.push_back(pool.ids[Pick(pool.weights, NextDraw())]);

    // A reference into the result that AddPulls also writes to; AddPulls must leave
    // summonItemIdList alone while walking it.
    const auto& ids = result.summonItemIdList;
    const int32_t good = GoodSummonNumber(type);
    InventoryModel& inv = *live.inventory;
    UserModel& user = *live.user;
    const SettingModel& s = *live.setting;
    const BalanceInfoManager& b = *live.balance;
    // the kinds with a summon level: the copies, then at most one level step below the kind's cap
    auto levelled = [&](auto& owned, int32_t& level, int32_t& experience, int32_t cap) {
        AddPulls(ids, owned, good, result, [](auto&) {});
        StepSummonLevel(b, level, experience, amount, level < cap);
    };
    switch (type) {
    case SummonType::WEAPON: levelled(inv.WeaponList, user.WeaponGachaLevel, user.WeaponGachaExp, s.MaxSummonLevel); break;
    case SummonType::CLASS: levelled(inv.ClassList, user.ClassGachaLevel, user.ClassGachaExp, s.MaxSummonLevel); break;
    case SummonType::MERCENARY:
        levelled(inv.MercenaryList, user.MercenaryGachaLevel, user.MercenaryGachaExp, s.MaxMercenarySummonLevel);
        break;
    case SummonType::ECHO: levelled(inv.EchoList, user.EchoGachaLevel, user.EchoGachaExp, s.MaxEchoSummonLevel); break;
    case SummonType::PET: levelled(inv.PetList, user.PetGachaLevel, user.PetGachaExp, kMaxPetSummonLevel); break;
    case SummonType::RELIC:
        AddPulls(ids, inv.RelicList, good, result, [](RelicModel& relic) {
            // Item numbers start at 1 and the enumeration at 0: an id ending in "03" becomes value
            // 2. Pool ids have a number, so the fallback is just a guard.
            relic.RelicType = static_cast<RelicType>(ItemNumber(relic.Id).value_or(1) - 1);
        });
        break;
    case SummonType::LEGEMDARY_RELIC:
        AddPulls(ids, inv.LegendaryRelicList, good, result, [](LegendaryRelicModel& relic) {
            relic.LegendaryRelicType = static_cast<LegendaryRelicType>(ItemNumber(relic.Id).value_or(1) - 1);
        });
        break;
    default: break;
    }
    // relics count in the stage numbers at once; the other kinds count once equipped
    if (type == SummonType::RELIC || type == SummonType::LEGEMDARY_RELIC)
        if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Refresh();
    result.success = true;
    return result;
}

} // namespace game
