/*
 * Judges guide missions by comparing the server's running totals with the part earlier missions
 * have already used. `CurrentGuideCounts` gathers the totals and `GuideCountsUsed` loads the used
 * part; `GuideMissionMet` tests a row against their difference, while upgrade, equip and boss rows
 * look at levels, item ids or the ranked stage. `UseGuideCounts` must follow the test, not precede
 * it, or the row's own target would already be subtracted. It changes only the struct in memory,
 * which lasts past the call once `KeepGuideCountsUsed` writes it back.
 */
#include "server/functions/GuideMissions.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/MobType.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/UpgradeType.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/KeptRecords.h"

namespace server {

namespace {

using nlohmann::json;

// The used counts are both read and written under this key. Changing it would make them start from
// zero again, so totals already used would count a second time.
constexpr std::string_view kCountsKey = "guide_mission_counts";

// An id's number: its second "_"-separated part ("weapon_17" is 17).
std::optional<std::int64_t> IdNumber(const std::string& id) {
    // The number ends at the next underscore, so "pet_12_3" gives 12; an id without an underscore
    // has no number.
    const size_t first = id.find('_');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = id.find('_', first + 1);
    return game::ParseInt64(id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

bool NumberAtLeast(const std::optional<std::string>& id, std::int64_t least) {
    if (!id) return false;
    const auto n = IdNumber(*id);
    return n && *n >= least;
}

// Levels 1, 4 and 10 give 0 + 3 + 9 = 12. The floor of 0 applies to the whole sum, not to each
// item.
template <class List> std::int64_t LevelsAboveOne(const List& list) {
    std::int64_t sum = 0;
    for (const auto& item : list) sum += std::int64_t{item.level} - 1;
    return std::max<std::int64_t>(sum, 0);
}

// `n` counts from 0, and a skill beyond the end of the list has level 0.
std::int64_t SkillLevel(const game::ServerUserModel& user, size_t n) {
    return n < user.SkillInfo.size() ? user.SkillInfo[n].Level : 0;
}

// The synced level an upgrade mission reads.
std::int64_t UpgradeLevel(Call& c, const game::ServerUserModel& user, game::UpgradeType type) {
    using U = game::UpgradeType;
    switch (type) {
    case U::ATTACK_POWER: return user.BaseAttackLevel;
    case U::CRITICAL_POWER: return user.CriticalAttackLevel;
    case U::CRITICAL_ATTACK_CHANCE: return user.CriticalChanceLevel;
    case U::SUPER_POWER: return user.SuperAttackLevel;
    case U::SUPER_ATTACK_CHANCE: return user.SuperChanceLevel;
    case U::ULTIMATE_POWER: return user.UltimateAttackLevel;
    case U::ULTIMATE_ATTACK_CHANCE: return user.UltimateChanceLevel;
    case U::HYPER_POWER: return user.HyperAttackLevel;
    case U::HYPER_ATTACK_CHANCE: return user.HyperChanceLevel;
    case U::SKILL_01: return SkillLevel(user, 0);
    case U::SKILL_02: return SkillLevel(user, 1);
    case U::SKILL_03: return SkillLevel(user, 2);
    // These two add up levels over all owned items of the kind, and read them from the kept
    // inventory instead of `user`. Without a kept inventory the level is 0.
    case U::WEAPON: case U::CLASS: {
        const auto inv = ReadKeptRecord<game::ServerInventoryModel>(c, "inventory_data");
        if (!inv) return 0;
        return type == U::WEAPON ? LevelsAboveOne(inv->OwnedWeaponList) : LevelsAboveOne(inv->OwnedClassList);
    }
    default: return 0;
    }
}

// A `Value1` of zero or less is met for any kind, before the inventory is read. Otherwise a
// missing inventory or an unhandled kind is not met.
bool EquipMet(Call& c, const game::GuideMissionModel& row) {
    auto kind = game::EnumHelper::Parse(row.GuideMissionSubType, game::GameItemType::None);
    if (static_cast<int>(kind) < 100) kind = game::GameItemType::None;
    if (row.Value1 <= 0) return true;
    const auto inv = ReadKeptRecord<game::ServerInventoryModel>(c, "inventory_data");
    if (!inv) return false;
    switch (kind) {
    // Any owned pet with a high enough number will do, while the other kinds check the single id
    // the inventory names.
    case game::GameItemType::PET:
        return std::any_of(inv->OwnedPetList.begin(), inv->OwnedPetList.end(),
                           [&](const auto& p) { return NumberAtLeast(p.id, row.Value1); });
    case game::GameItemType::WEAPON: return NumberAtLeast(inv->WeaponId, row.Value1);
    case game::GameItemType::CLASS: return NumberAtLeast(inv->ClassId, row.Value1);
    case game::GameItemType::MERCENARY: return NumberAtLeast(inv->MercenaryId, row.Value1);
    case game::GameItemType::AURA: return NumberAtLeast(inv->AuraId, row.Value1);
    default: return false;
    }
}

// A player without a statistics row ranks at stage 0.
std::int64_t RankedStage(Call& c) {
    auto st = c.store.Prepare("SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
    st.Bind(1, c.playerId);
    return st.Step() ? st.Int(0) : 0;
}

std::int64_t Field(const json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

} // namespace

// The values fill the struct by position, so they must stay in its field order; all four have the
// same type and a swap would still compile. Arena games are wins plus losses.
GuideCounts CurrentGuideCounts(Call& c, std::int64_t achievementsAccepted) {
    return {KillBound(c), ProgressCount(c, "summons"),
            ProgressCount(c, "arena_wins") + ProgressCount(c, "arena_losses"), achievementsAccepted};
}

GuideCounts GuideCountsUsed(Call& c) {
    // Parsing with exceptions off turns damaged text into a discarded value, which is not an
    // object and so gives all zeros, just as a missing value does.
    const json doc = json::parse(ReadOnlyValue(c.store, c.playerId, kCountsKey).value_or("{}"), nullptr, false);
    if (!doc.is_object()) return {};
    return {Field(doc, "kills"), Field(doc, "summons"), Field(doc, "arenaGames"), Field(doc, "achievements")};
}

// These names must match the ones `GuideCountsUsed` reads, because `Field` turns an unknown name
// into 0.
void KeepGuideCountsUsed(Call& c, const GuideCounts& used) {
    const json doc{{"kills", used.kills}, {"summons", used.summons}, {"arenaGames", used.arenaGames},
                   {"achievements", used.achievements}};
    SetReadOnlyValue(c.store, c.playerId, kCountsKey, doc.dump(), c.nowSeconds());
}

void UseGuideCounts(const game::GuideMissionModel& row, GuideCounts& used) {
    // The floor of 0 keeps a negative target from giving counts back. Kinds judged by levels or
    // items use nothing.
    const std::int64_t target = std::max(row.Value0, 0);
    switch (row.guideMissionMainType) {
    case game::GuideMissionType::SUMMON: used.summons += target; break;
    case game::GuideMissionType::ACHIEVE: used.achievements += target; break;
    case game::GuideMissionType::KILL: used.kills += target; break;
    case game::GuideMissionType::CONTENT: used.arenaGames += target; break;
    default: break;
    }
}

bool GuideMissionMet(Call& c, const game::GuideMissionModel& row, const game::ServerUserModel* user,
                     const GuideCounts& now, const GuideCounts& used) {
    // With 50 summons now, 30 used and a target of 20, the row is met; once its target is taken,
    // used is 50 and the next summon mission needs new summons.
    const std::int64_t target = row.Value0;
    switch (row.guideMissionMainType) {
    case game::GuideMissionType::UPGRADE:
        // Without a user record no upgrade row is met, not even a weapon or class one that reads
        // the inventory.
        return user && UpgradeLevel(c, *user, game::EnumHelper::Parse(row.GuideMissionSubType, game::UpgradeType::ATTACK_POWER)) >= target;
    case game::GuideMissionType::BUFF: return true;
    case game::GuideMissionType::SUMMON: return now.summons - used.summons >= target;
    case game::GuideMissionType::ACHIEVE: return now.achievements - used.achievements >= target;
    case game::GuideMissionType::EQUIPED: return EquipMet(c, row);
    case game::GuideMissionType::KILL:
        // A boss row naming stage 50 is met from ranked stage 51 on. Below that it falls through
        // to the kill count like any other kill row.
        if (game::EnumHelper::Parse(row.GuideMissionSubType, game::MobType::None) == game::MobType::BOSS &&
            RankedStage(c) > row.Value1)
            return true;
        return now.kills - used.kills >= target;
    case game::GuideMissionType::CONTENT: return now.arenaGames - used.arenaGames >= target;
    default: return false;
    }
}

} // namespace server
