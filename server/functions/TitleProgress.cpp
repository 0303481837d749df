#include "server/functions/TitleProgress.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/model/ServerInventoryModel.h"
#include "game/shell/Numbers.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/KeptRecords.h"

namespace server {

namespace {

using Type = game::TitleNamingConditionType;

std::int64_t Column(Call& c, const char* sql) {
    auto st = c.store.Prepare(sql);
    st.Bind(1, c.playerId);
    return st.Step() && !st.IsNull(0) ? st.Int(0) : 0;
}

// The number of an owned id: the id with its prefix taken out, read whole; none for another form.
std::optional<std::int64_t> IdNumber(const std::string& id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    return game::ParseInt64(std::string_view(id).substr(prefix.size()));
}

template <class Entry> std::set<std::int64_t> Numbers(const std::vector<Entry>& owned, std::string_view prefix) {
    std::set<std::int64_t> numbers;
    for (const Entry& e : owned)
        if (auto n = IdNumber(e.id, prefix)) numbers.insert(*n);
    return numbers;
}

// The owned numbers of a collection or an item kind in the kept inventory; none for another kind.
std::optional<std::set<std::int64_t>> OwnedNumbers(const game::ServerInventoryModel& inv, Type type) {
    switch (type) {
    case Type::WEAPONE_COLLECTION: case Type::GETITEM_WEAPONE: return Numbers(inv.OwnedWeaponList, "weapon_");
    case Type::CLASS_COLLECTION: case Type::GETITEM_CLASS: return Numbers(inv.OwnedClassList, "class_");
    case Type::MERCENARY_COLLECTION: case Type::GETITEM_MERCENARY: return Numbers(inv.OwnedMercenaryList, "mercenary_");
    case Type::PET_COLLECTION: case Type::GETITEM_PET: return Numbers(inv.OwnedPetList, "pet_");
    case Type::RELICI_COLLECTION: return Numbers(inv.OwnedRelicList, "relic_");
    case Type::LEGENDARYRELIC_COLLECTION: return Numbers(inv.OwnedLegendaryRelicList, "legendary_relic_");
    default: return std::nullopt;
    }
}

bool IsItemKind(Type type) {
    return type == Type::GETITEM_WEAPONE || type == Type::GETITEM_CLASS || type == Type::GETITEM_MERCENARY ||
           type == Type::GETITEM_PET;
}

// The figure the device reports for the row, as the server's records give it; none where they do not.
std::optional<std::int64_t> ServerFigure(Call& c, const game::TitleNamingDataModel& row) {
    const Type type = row.TitleConditionType;
    switch (type) {
    case Type::STAGE_CLEAR:
        return Column(c, "SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
    case Type::TOWER_FLOOR: return Column(c, "SELECT floor FROM tower_state WHERE player_id = ?");
    case Type::PURGATORY_FLOOR: return LoadBattleMode(c, "purgatory").cleared;
    case Type::RAID_COUNT: return ProgressCount(c, "raid_wins");
    case Type::ARENA_COUNT: return ProgressCount(c, "arena_wins") + ProgressCount(c, "arena_losses");
    case Type::RUNE_MERGE_COUNT: return ProgressCount(c, "rune_merges");
    case Type::MONSTER_KILL: return KillBound(c);
    case Type::SUMMON_CLASS_COUNT: case Type::SUMMON_WEAPONE_COUNT: case Type::SUMMON_MERCENARY:
    case Type::SUMMON_RUNE_COUNT: case Type::SUMMON_AURA_COUNT: case Type::SUMMON_ORB_COUNT:
        return ProgressCount(c, "summons");
    default: break;
    }
    if (!OwnedNumbers(game::ServerInventoryModel{}, type)) return std::nullopt;
    const auto inventory = ReadKeptRecord<game::ServerInventoryModel>(c, "inventory_data");
    if (!inventory) return 0;
    const std::optional<std::set<std::int64_t>> owned = OwnedNumbers(*inventory, type);
    // an item kind reports the number of the item it waits for once it is owned
    if (IsItemKind(type)) return owned->contains(row.TitleConditionValue) ? row.TitleConditionValue : 0;
    // a collection counts the distinct owned numbers up to the row's target
    return static_cast<std::int64_t>(std::count_if(owned->begin(), owned->end(), [&](std::int64_t n) { return n <= row.Value; }));
}

} // namespace

std::optional<std::int64_t> ServerTitleProgress(Call& c, const game::TitleNamingDataModel& row) {
    const std::optional<std::int64_t> figure = ServerFigure(c, row);
    if (!figure) return std::nullopt;
    // a SAME title counts once the figure equals the row's condition value
    if (row.Calculation() == game::CALCULATION_TYPE::SAME) return *figure == row.TitleConditionValue ? 1 : 0;
    // a ranking is never shown by these records, so a COMPARE_LESS title waits as it would at first
    if (row.Calculation() == game::CALCULATION_TYPE::COMPARE_LESS) return std::nullopt;
    return figure;
}

bool TitleEarned(Call& c, const game::TitleNamingDataModel& row) {
    const std::optional<std::int64_t> progress = ServerTitleProgress(c, row);
    return progress && game::TitleNamingMet(row, *progress);
}

} // namespace server
