// The login's apply of the save records the backend holds ("user_data", "inventory_data",
// "scroll_inventory") into the live records, with the device's newer local copy winning over the backend's.
#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/BuffManager.h"
#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/PetModel.h"
#include "game/model/RelicModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/TrophyModel.h"
#include "game/model/WeaponModel.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// Guards state that belongs to the running game rather than to the target record, such as the buff
// manager's flags and the gem counters. Without a live user it is false.
bool IsSignedInPlayer(const std::string& playerId) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user && user->PlayerId == playerId;
}

// Makes a new item from the three fields that the owned rows have in common; callers add what is
// particular to their kind.
template <class Model, class Row> std::shared_ptr<Model> Owned(const Row& row) {
    auto item = std::make_shared<Model>();
    item->Id = row.id;
    item->Level = row.level;
    item->Count = row.count;
    return item;
}

// Returns the list's own shared item, not a copy, so a selection and its list entry stay one
// object. Null entries are passed over, and an id that is not found gives null.
template <class List> typename List::value_type FirstWithId(const List& list, std::string_view id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item && item->Id == id; });
    return it == list.end() ? nullptr : *it;
}

// The number written from `from` on in an id ("relic_07" from 6: 7), less one; none when it is no number.
std::optional<int32_t> IndexInId(std::string_view id, size_t from) {
    // An id that ends at or before the start position has no digits to read.
    if (id.size() <= from) return std::nullopt;
    auto number = ParseInt32(id.substr(from));
    // Taking one from the smallest 32-bit value would overflow, so that value counts as no number.
    if (!number || *number == INT32_MIN) return std::nullopt;
    // Ids count from 1 while the result counts from 0: "relic_07" gives 6.
    return *number - 1;
}

} // namespace

// --- the user record ----------------------------------------------------------------------------------

void ServerNetworkManager::AddBasicAttackInfo(UserModel& target, const ServerUserModel& record) {
    // Rebuilt from nothing, so applying a record twice does not double the entries.
    target.BasicAttackUpgrade.clear();
    for (const auto& row : record.BasicAttackUpgrade) {
        BasicAttackUpgradeInfoModel entry;
        entry.Type = EnumHelper::Parse(row.Type, BasicAttackType::NONE);
        entry.Level(row.Level);
        target.BasicAttackUpgrade.push_back(entry);
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Without the balance table the list holds just the rows the record had.
    if (!balance) return;
    for (const auto& row : balance->BasicAttackUpgradeValueInfo) {
        // Adds the types the table lists and the record lacks. If the record holds one type at
        // level 5 and the table lists that type and another, the result is the first at 5 and the
        // second at 0.
        const bool present = std::any_of(target.BasicAttackUpgrade.begin(), target.BasicAttackUpgrade.end(),
                                         [&](const BasicAttackUpgradeInfoModel& e) { return e.Type == row->Type; });
        if (present) continue;
        BasicAttackUpgradeInfoModel entry;
        entry.Type = row->Type;
        entry.Level(0);
        target.BasicAttackUpgrade.push_back(entry);
    }
}

namespace {

// One entry per balance row, in balance order, valued from the record row of the same id.
template <class Model, class Table, class Rows, class Fill, class Default>
void RebuildSkills(std::vector<std::shared_ptr<Model>>& out, const Table& table, const Rows& rows, Fill fill,
                   Default fallback) {
    // The balance table decides what exists: a record row whose id the table no longer lists is
    // dropped, and a table row without a record row gets the fallback.
    out.clear();
    for (const auto& balanceRow : table) {
        auto entry = std::make_shared<Model>();
        entry->Id = balanceRow->Id;
        // The first record row with the id is used; a later duplicate has no effect.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == entry->Id; });
        if (row != rows.end()) fill(*entry, *row);
        else fallback(*entry);
        out.push_back(std::move(entry));
    }
}

} // namespace

// Without the balance data there are no ids to build from, so the list is emptied instead of
// keeping entries of an earlier record. The three methods after this one do the same.
void ServerNetworkManager::AddSkillInfo(UserModel& target, const ServerUserModel& record) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return target.SkillInfo.clear();
    // A skill without a record row keeps the model's own defaults, as the fallback does nothing.
    // The bonus levels are restored as saved, not computed again here.
    RebuildSkills(
        target.SkillInfo, balance->SkillInfoList, record.SkillInfo,
        [](SkillModel& s, const ServerSkillModel& r) {
            s.Level = r.Level;
            s.GoldLevelUpCount = r.GoldLevelUpCount;
            s.BonusLevel = r.BonusLevel;
            s.BonusLevelByRune = r.BonusLevelByRune;
            s.BonusLevelByOrb = r.BonusLevelByOrb;
        },
        [](SkillModel&) {});
}

void ServerNetworkManager::AddSkillExInfo(UserModel& target, const ServerUserModel& record) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return target.SkillExInfo.clear();
    RebuildSkills(
        target.SkillExInfo, balance->SkillExInfoList, record.SkillExInfo,
        [](SkillExModel& s, const ServerSkillExModel& r) {
            s.Level = r.Level;
            s.GoldLevelUpCount = r.GoldLevelUpCount;
        },
        [](SkillExModel&) {});
}

// Differs from the other skill lists in its fallback: an enchant skill without a record row starts
// at level 1.
void ServerNetworkManager::AddEnchantSkillInfo(UserModel& target, const ServerUserModel& record) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return target.EnchantSkillInfo.clear();
    RebuildSkills(
        target.EnchantSkillInfo, balance->EnchantSkillInfoList, record.EnchantSkillInfo,
        [](EnchantSkillModel& s, const ServerEnchantSkillModel& r) {
            s.Level = r.Level;
            s.GoldLevelUpCount = r.GoldLevelUpCount;
        },
        [](EnchantSkillModel& s) { s.Level = 1; });
}

// The level goes through a setter, and a skill without a record row is set to 0 by name instead of
// being left to the model's default.
void ServerNetworkManager::AddMercenarySkillInfo(UserModel& target, const ServerUserModel& record) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return target.MercenarySkillInfo.clear();
    RebuildSkills(
        target.MercenarySkillInfo, balance->MercenarySkillInfo.MercenarySkill, record.MercenarySkillInfo,
        [](MercenarySkillModel& s, const ServerMercenarySkillModel& r) { s.Level(r.Level); },
        [](MercenarySkillModel& s) { s.Level(0); });
}

// Picks one record as a whole, the backend's or the device's, and copies it into target; the two
// are not mixed field by field. The backend's record is taken by non-const reference because the
// stage flag is written back into the chosen one.
bool ServerNetworkManager::ApplyUserDataFromServer(const std::string& playerId, UserModel& target,
                                                   ServerUserModel& serverUserData) {
    ServerNetworkManager* live = Instance();
    if (live) live->GetInventory_Costume();

    ServerUserModel* chosen = &serverUserData;
    std::unique_ptr<ServerUserModel> local = LocalServerCache::ReadUser(playerId);
    // The device's copy must be strictly newer. With stamps 101 and 100 it wins; with 100 and 100
    // the backend's record stays.
    if (local && local->TimeStamp > serverUserData.TimeStamp) {
        chosen = local.get();
        localCacheUsed = true;
    }
    // When the device's copy was chosen this refers into local, which therefore has to live until
    // the end of the method.
    ServerUserModel& r = *chosen;

    target.TimeStamp = r.TimeStamp;
    target.SyncVersion = r.SyncVersion;
    // The buff manager serves the running game, so the record of another player must not change
    // its flags.
    if (IsSignedInPlayer(playerId)) {
        if (BuffManager* buffs = BuffManager::Instance()) {
            buffs->AutoEnablePassed = r.AutoEnableFreeBuffPassed;
            buffs->AttackBuffPassed = r.AttackFreeBuffPassed;
            buffs->GoldBuffPassed = r.GoldFreeBuffPassed;
            buffs->SpeedBuffPassed = r.SpeedFreeBuffPassed;
        }
    }
    UpgradeModel& u = target.Upgrade;
    u.BaseAttackLevel = r.BaseAttackLevel;
    u.CriticalAttackLevel = r.CriticalAttackLevel;
    u.CriticalChanceLevel = r.CriticalChanceLevel;
    u.SuperAttackLevel = r.SuperAttackLevel;
    u.SuperChanceLevel = r.SuperChanceLevel;
    u.UltimateAttackLevel = r.UltimateAttackLevel;
    u.UltimateChanceLevel = r.UltimateChanceLevel;
    u.HyperAttackLevel = r.HyperAttackLevel;
    u.HyperChanceLevel = r.HyperChanceLevel;
    u.ExceedAttackLevel = r.ExceedAttackLevel;
    u.ExceedChanceLevel = r.ExceedChanceLevel;
    u.UnlimitedAttackLevel = r.UnlimitedAttackLevel;
    u.UnlimitedChanceLevel = r.UnlimitedChanceLevel;
    AddBasicAttackInfo(target, r);
    target.AutoEnabledTier = r.AutoAttackTier;

    // Stage unit: the numbers follow the remote setting; the flag is written to both records.
    const SettingModel* setting = LiveSetting();
    // Without a live setting the model's default flag is used, so the stage numbers still get a
    // definite unit.
    const bool multi = setting ? setting->IsStageMulti : SettingModel{}.IsStageMulti;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // The factor between the two stage units; 10 stands in while the balance data is not loaded.
    const int32_t m = balance ? balance->StageMultiValue : 10;
    // Both conversions read the record's old flag as the unit to convert from. They must come
    // before that flag is overwritten below, or the numbers would be taken as converted already.
    target.StageProgress = ServerUserModel::ConvertStage(r.StageProgress, r.isStageMulti, multi, m);
    target.SelectedStage = ServerUserModel::ConvertStage(r.SelectedStage, r.isStageMulti, multi, m);
    target.isStageMulti = multi;
    r.isStageMulti = multi;

    // summon levels start at 1 (the summon and odds screens name the level, the first table row is level
    // 1's); a record of a kind never summoned holds 0 or 1
    target.WeaponGachaLevel = r.WeaponGachaLevel < 2 ? 1 : r.WeaponGachaLevel;
    // The same floor for the other kinds: 0 becomes 1 and 5 stays 5.
    target.ClassGachaLevel = r.ClassGachaLevel < 2 ? 1 : r.ClassGachaLevel;
    target.PetGachaLevel = r.PetGachaLevel < 2 ? 1 : r.PetGachaLevel;
    target.MercenaryGachaLevel = r.MercenaryGachaLevel < 2 ? 1 : r.MercenaryGachaLevel;
    target.OrbGachaLevel = r.OrbGachaLevel < 2 ? 1 : r.OrbGachaLevel;
    target.EchoGachaLevel = r.EchoGachaLevel < 2 ? 1 : r.EchoGachaLevel;

// Copies a field that has the same name in both records. The semicolon is part of the macro, so
// the uses below have none. A field that needs a floor, a parse or a conversion must stay out of
// this list and be handled by itself.
#define HALBERD_COPY(field) target.field = r.field;
    HALBERD_COPY(AttackBuffTier) HALBERD_COPY(SpeedBuffTier) HALBERD_COPY(GoldBuffTier)
    HALBERD_COPY(KillCountForBestStage) HALBERD_COPY(WeaponGachaExp)
    HALBERD_COPY(ClassGachaExp) HALBERD_COPY(MercenaryGachaExp)
    HALBERD_COPY(PetGachaExp) HALBERD_COPY(OrbGachaExp) HALBERD_COPY(VIPLevel)
    HALBERD_COPY(VIPExp) HALBERD_COPY(EchoGachaExp) HALBERD_COPY(TotalWingAttackBonus)
    HALBERD_COPY(TotalWingGoldBonus) HALBERD_COPY(RuneAttackBonous) HALBERD_COPY(RuneCriticalAttackBonus)
    HALBERD_COPY(RuneSuperAttackBonus) HALBERD_COPY(RuneUltimateAttackBonus) HALBERD_COPY(RuneHyperAttackBonus)
    HALBERD_COPY(RuneGoldBonus) HALBERD_COPY(AuraAttackBonous) HALBERD_COPY(AuraCriticalAttackBonus)
    HALBERD_COPY(AuraSuperAttackBonus) HALBERD_COPY(AuraUltimateAttackBonus) HALBERD_COPY(AuraHyperAttackBonus)
    HALBERD_COPY(AuraGoldBonus) HALBERD_COPY(FinalAuraAttackBonous) HALBERD_COPY(FinalAuraCriticalAttackBonus)
    HALBERD_COPY(FinalAuraSuperAttackBonus) HALBERD_COPY(FinalAuraUltimateAttackBonus)
    HALBERD_COPY(FinalAuraHyperAttackBonus) HALBERD_COPY(FinalAuraGoldBonus)
    HALBERD_COPY(EnchantScrollAttackBonus) HALBERD_COPY(EnchantScrollCriticalAttackBonus)
    HALBERD_COPY(EnchantScrollSuperAttackBonus) HALBERD_COPY(EnchantScrollUltimateAttackBonus)
    HALBERD_COPY(EnchantScrollHyperAttackBonus) HALBERD_COPY(EnchantScrollExceedAttackBonus)
    HALBERD_COPY(EnchantScrollUnlimitedAttackBonus) HALBERD_COPY(EnchantScrollGoldBonus)
    HALBERD_COPY(EnchantScrollSkill1Bonus) HALBERD_COPY(EnchantScrollSkill2Bonus)
    HALBERD_COPY(EnchantScrollSkill3Bonus) HALBERD_COPY(EnchantScrollSkillEx1Bonus)
    HALBERD_COPY(EnchantScrollSkillEx2Bonus) HALBERD_COPY(EnchantScrollSkillEx3Bonus)
    HALBERD_COPY(AccessoryAttackBonus) HALBERD_COPY(AccessoryCriticalAttackBonus)
    HALBERD_COPY(AccessorySuperAttackBonus) HALBERD_COPY(AccessoryUltimateAttackBonus)
    HALBERD_COPY(AccessoryHyperAttackBonus) HALBERD_COPY(AccessoryExceedAttackBonus) HALBERD_COPY(AccessoryGoldBonus)
    HALBERD_COPY(AccessoryFeverGoldBonus) HALBERD_COPY(AccessoryScrollDropBonus)
    HALBERD_COPY(AccessoryMonsterSpeedBonus) HALBERD_COPY(AccessoryCoolTimeDownBonus)
    HALBERD_COPY(AccessoryDoubleAttackBonus) HALBERD_COPY(AccessoryNormalMonsterDamageBonus)
    HALBERD_COPY(AccessoryWeaponAttackBonus) HALBERD_COPY(AccessoryMercenaryAttackBonus)
    HALBERD_COPY(AccessoryPetAttackBonus) HALBERD_COPY(AccessoryOrbAttackBonus) HALBERD_COPY(TorchAttackBonus)
    HALBERD_COPY(TorchCriticalAttackBonus) HALBERD_COPY(TorchGoldBonus) HALBERD_COPY(TorchBossAttackBonus)
    HALBERD_COPY(TorchSkillBonus) HALBERD_COPY(OrbAttackBonus) HALBERD_COPY(OrbAllCriticalBonus)
    HALBERD_COPY(OrbAllSkillLevelBonus) HALBERD_COPY(EchoAttackBonus) HALBERD_COPY(EchoAllCriticalBonus)
    HALBERD_COPY(EchoKillCount) HALBERD_COPY(SavedEchoStone) HALBERD_COPY(UnsyncedGemChangeCount)
    HALBERD_COPY(CurrentGuideMissionIndex) HALBERD_COPY(GuideMissionSubType) HALBERD_COPY(GuideMissionValue1)
    HALBERD_COPY(CurrentGuideMissionProgress) HALBERD_COPY(SelectTitleNaming) HALBERD_COPY(TitleNamingComplets)
    HALBERD_COPY(TitleNamingRewards)
#undef HALBERD_COPY

    // A knight-road bonus of exactly 0 was never computed: the table's value stands in.
    const int32_t promotion = live ? live->knightRoadPromotionLevel : 1;
    // The saved values go in first and are replaced below just where they are 0, so a missing
    // balance table leaves them as saved.
    target.KnightRoadAttackBonus = r.KnightRoadAttackBonus;
    target.KnighRoadAllCriticalAttackBonus = r.KnighRoadAllCriticalAttackBonus;
    // A saved 0 is replaced by the table's attack value for the player's promotion level; a value
    // such as 0.5 is kept. Without a live manager the promotion level is taken as 1.
    if (balance && r.KnightRoadAttackBonus == 0)
        target.KnightRoadAttackBonus = balance->KnightRoadInfo.GetPowerValue(KnightRoadOption::ATTACK, promotion);
    if (balance && r.KnighRoadAllCriticalAttackBonus == 0)
        target.KnighRoadAllCriticalAttackBonus =
            balance->KnightRoadInfo.GetPowerValue(KnightRoadOption::ALL_CIRITICAL_ATTACK, promotion);

    const size_t costumes = std::min({r.CostumeBodyBuff.size(), r.CostumeWeaponBuff.size(), target.CostumeBodyBuff.size()});
    for (size_t i = 0; i < costumes; ++i) {
        // 1.0 is the floor for both buffs: a saved 0 becomes 1.0, while 1.25 stays.
        target.CostumeBodyBuff[i] = std::max(r.CostumeBodyBuff[i], 1.0f);
        target.CostumeWeaponBuff[i] = std::max(r.CostumeWeaponBuff[i], 1.0f);
    }

    AddSkillInfo(target, r);
    AddSkillExInfo(target, r);
    AddEnchantSkillInfo(target, r);
    AddMercenarySkillInfo(target, r);

    // Emptied first, since the loop appends and a second apply would otherwise list the
    // achievements twice.
    target.AchievementInfo.clear();
    for (const auto& a : r.AchievementInfo) {
        AchievementModel entry;
        entry.Id = a.Id;
        entry.Count = a.Count;
        entry.Goal = a.Goal;
        entry.Level = a.Level;
        entry.IsMaxLevel = a.IsMaxLevel;
        target.AchievementInfo.push_back(std::move(entry));
    }
    // Kept out of the macro because the record holds this value in another form; None is the
    // fallback when it does not parse.
    target.GuideMissionMainType = EnumHelper::Parse(r.GuideMissionMainType, GuideMissionType::None);
    target.TitleNamingProgress.clear();
    // The saved rows have their own type, and ToLocal turns each into the one the live record
    // keeps.
    for (const auto& p : r.TitleNamingProgress) target.TitleNamingProgress.push_back(p.ToLocal());
    // the event daily missions: today's saved rows or fresh ones while the slot event runs, else none
    EventDailyMissionController::Instance()->TakeLoginProgress(target, r.EventDailyMission.get());
    // This flag outlives the call: it is set when a device copy wins and is not cleared here when
    // the backend's record is used.
    return localCacheUsed;
}

// --- the inventory record -------------------------------------------------------------------------------

bool ServerNetworkManager::ApplyInventoryDataFromServer(const std::string& playerId, InventoryModel& target,
                                                        ServerInventoryModel& serverInventoryData) {
    // The same choice as for the user record, made separately with the inventory's own time stamp.
    // One record can thus come from the device and the other from the backend.
    ServerInventoryModel* chosen = &serverInventoryData;
    std::unique_ptr<ServerInventoryModel> local = LocalServerCache::ReadInventory(playerId);
    // Belongs to this call alone, so the result speaks for this inventory and not for an earlier
    // apply.
    bool localUsed = false;
    if (local && local->TimeStamp > serverInventoryData.TimeStamp) {
        chosen = local.get();
        localUsed = true;
    }
    ServerInventoryModel& r = *chosen;

    target.SyncVersion = r.SyncVersion;
    // These gem counters are kept by the live manager and not by target, so they follow the
    // signed-in player's record alone.
    if (IsSignedInPlayer(playerId)) {
        if (ServerNetworkManager* live = Instance()) {
            live->UnsyncedGem = r.UnsyncedGem;
            live->AcquiredGem(r.AcquiredGem);
            live->UsedGem(r.UsedGem);
        }
    }
    // Amounts are saved as optional text. When the text is missing or does not parse, target keeps
    // the amount it has instead of falling to 0; the same holds for the four amounts below.
    if (r.Gold)
        if (auto v = BigInteger::Parse(*r.Gold, NumberStyle::Permissive)) target.Gold = *v;
    if (r.Heart)
        if (auto v = BigInteger::Parse(*r.Heart, NumberStyle::Permissive)) target.Heart = *v;
    if (r.TicketRaid)
        if (auto v = ParseInt32(*r.TicketRaid, NumberStyle::Permissive)) target.TicketRaid = *v;
    if (r.EchoStone)
        if (auto v = ParseInt32(*r.EchoStone, NumberStyle::Permissive)) target.EchoStone = *v;
    // Read as a 64-bit number, unlike the two 32-bit counts above.
    if (r.EnhanceStone)
        if (auto v = ParseInt64(*r.EnhanceStone, NumberStyle::Permissive)) target.EnhanceStone = *v;

    // Replaces an owned list by new items, one per row and in row order. The item type is taken
    // from the list, so one lambda serves the different kinds.
    auto fill = [](auto& list, const auto& rows) {
        using Model = typename std::decay_t<decltype(list)>::value_type::element_type;
        list.clear();
        for (const auto& row : rows) {
            auto item = Owned<Model>(row);
            item->IsNew = row.isNew;
            list.push_back(std::move(item));
        }
    };
    // Lists are filled before their selection is looked up. The selection points at an item of the
    // new list; looked up earlier, it would hold an object that the list has since dropped.
    fill(target.ClassList, r.OwnedClassList);
    // Becomes null when no owned class has the saved id, so readers have to allow for no
    // selection.
    target.SelectedClass = FirstWithId(target.ClassList, r.ClassId.value_or(""));
    fill(target.WeaponList, r.OwnedWeaponList);
    target.SelectedWeapon = FirstWithId(target.WeaponList, r.WeaponId.value_or(""));
    fill(target.MercenaryList, r.OwnedMercenaryList);
    // The mercenary goes through a setter, where the class and the weapon are plain fields.
    target.SelectedMercenary(FirstWithId(target.MercenaryList, r.MercenaryId.value_or("")));
    fill(target.EchoList, r.OwnedEchoList);
    fill(target.RelicList, r.OwnedRelicList);
    // The type comes from the number in the id, not from a saved field: "relic_07" has its number
    // at position 6 and gives index 6. An id without a number leaves the type as it was made,
    // which is also the fallback for the parse.
    for (auto& relic : target.RelicList)
        if (auto index = IndexInId(relic->Id, 6)) relic->RelicType = EnumHelper::Parse(*index, relic->RelicType);
    fill(target.LegendaryRelicList, r.OwnedLegendaryRelicList);
    // The same rule with the number starting at position 16: the digits "03" there give index 2.
    for (auto& relic : target.LegendaryRelicList)
        if (auto index = IndexInId(relic->Id, 16))
            relic->LegendaryRelicType = EnumHelper::Parse(*index, relic->LegendaryRelicType);
    fill(target.PetList, r.OwnedPetList);
    // Relies on fill making one item for each row in the same order, so that an index means the
    // same pet in both lists. If fill skipped or sorted rows, the counts would land on the wrong
    // pets.
    for (size_t i = 0; i < target.PetList.size(); ++i) {
        target.PetList[i]->GoldLevelUpCount = r.OwnedPetList[i].goldLevelUpCount;
        target.PetList[i]->HeartLevelUpCount = r.OwnedPetList[i].heartLevelUpCount;
        target.PetList[i]->PetLevelUpCount = r.OwnedPetList[i].mergeLevelUpCount;
    }
    // Built by a loop of its own, as the trophies take two more counts and no new flag.
    target.TrophyList.clear();
    for (const auto& row : r.OwnedTrophyList) {
        auto trophy = Owned<TrophyModel>(row);
        trophy->HeartLevelUpCount = row.heartLevelUpCount;
        trophy->TrophyLevelUpCount = row.mergeLevelUpCount;
        target.TrophyList.push_back(std::move(trophy));
    }

    // Equipped and selected lists name owned items; ids of items not owned are skipped.
    auto select = [](auto& out, const auto& owned, std::optional<std::vector<std::string>>& ids) {
        // A missing id list is written back as an empty one, which changes the chosen record as
        // well and gives the loop something to walk.
        if (!ids) ids.emplace();
        out.clear();
        // The order of the ids is kept, so the slots come back as they were saved. An id listed
        // twice is added twice.
        for (const auto& id : *ids)
            if (auto item = FirstWithId(owned, id)) out.push_back(item);
    };
    // Needs EchoList already filled, since the entries are looked up there; the pet and trophy
    // calls below depend on their lists in the same way.
    select(target.EquippedEchoList, target.EchoList, r.EquippedEchoList);
    // Looked up among the equipped echoes, so an echo that is owned but not equipped gives null.
    // The main pet below is looked up among all owned pets instead.
    target.MainEcho(FirstWithId(target.EquippedEchoList, r.MainEchoId.value_or("")));
    select(target.SelectedPetList, target.PetList, r.PetIdList);
    target.MainPet(FirstWithId(target.PetList, r.MainPetId.value_or("")));
    select(target.SelectedTrophyList, target.TrophyList, r.TrophyIdList);
    // Orbs are kept as ids and not turned into items, so no check against owned ones happens here;
    // the main orb and the aura are treated alike.
    target.EquipedOrbIdList = r.OrbIdList.value_or(std::vector<std::string>());
    target.MainOrbId = r.MainOrbId.value_or("");
    target.WingIndex = r.WingIndex;
    target.AuraId = r.AuraId.value_or("");
    target.EquipCostumeBodyIdx = r.EquipCostumeBodyIdx;
    target.EquipCostumeWeaponIdx = r.EquipCostumeWeaponIdx;

    // A new container replaces the old one, so no amount of an earlier record remains.
    auto hot = std::make_unique<HotTimeItemContainer>();
    hot->HotTimeFeather = r.HotTimeItemContainer.HotTimeFeather;
    hot->HotTimeRuneDust = r.HotTimeItemContainer.HotTimeRuneDust;
    hot->HotTimeLatentAbilityStone = r.HotTimeItemContainer.HotTimeLatentAbilityStone;
    target.HotTimeItemContainer = std::move(hot);
    target.LastHotTimeDate = r.LastHotTimeDate.value_or("");
    // Merged by event id, not rebuilt. If target knows events 1 and 2 and the record holds 2 and
    // 3, then 1 stays as it is, 2 gets new counts and 3 is appended.
    for (const auto& row : r.HotTimeItemLimitContainerList) {
        auto same = std::find_if(target.HotTimeItemLimitContainerList.begin(), target.HotTimeItemLimitContainerList.end(),
                                 [&](const HotTimeItemLimitContainer& c) { return c.EventId == row.EventId; });
        if (same == target.HotTimeItemLimitContainerList.end()) {
            target.HotTimeItemLimitContainerList.push_back(row.ToClientModel());
            continue;
        }
        // For a known event just the current counts are taken over; its other values stay as
        // target has them.
        same->CurrentGemCount = row.CurrentGemCount;
        same->CurrentFeatherCount = row.CurrentFeatherCount;
        same->CurrentEnhanceStoneCount = row.CurrentEnhanceStoneCount;
        same->CurrentLatentAbilityStoneCount = row.CurrentLatentAbilityStoneCount;
        same->CurrentRuneDustCount = row.CurrentRuneDustCount;
    }

    // Walks the cost kinds instead of the saved rows, so a kind without a row is reset to 0 and
    // does not keep the amount of an earlier record.
    for (int v = 0; v < static_cast<int>(EVENT_COST::MaxCount); ++v) {
        const auto cost = static_cast<EVENT_COST>(v);
        // The first row of a kind is used. A saved type that does not parse is compared as None.
        auto row = std::find_if(r.EventCosts.begin(), r.EventCosts.end(), [&](const EventCostDB& c) {
            return EnumHelper::Parse(c.itemType, EVENT_COST::None) == cost;
        });
        target.EventCosts[cost] = row == r.EventCosts.end() ? 0 : row->itemCount;
        // The date is written for a kind without a row too, as an empty text, so that an old date
        // does not outlast its amount.
        target.EventCostDelTime.Set(cost, row == r.EventCosts.end() ? std::string() : row->costDelDate);
    }
    return localUsed;
}



// --- the scroll record ----------------------------------------------------------------------------------

namespace {

// Counts list entries whose id contains the kind's text at any position. It counts entries, not
// how many scrolls an entry stands for.
size_t ScrollsOfKind(const std::vector<ScrollItemModel>& list, std::string_view kind) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](const ScrollItemModel& s) {
        return s.Id.find(kind) != std::string::npos;
    }));
}
// The same count over the backend's item type, so that both sides are measured by one rule.
size_t ScrollsOfKind(const std::vector<ServerScrollItemModel>& list, std::string_view kind) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](const ServerScrollItemModel& s) {
        return s.Id.find(kind) != std::string::npos;
    }));
}

} // namespace

void ServerNetworkManager::SetEnchantScrollInvetory(ScrollInventoryModel& target,
                                                    const ServerScrollInventoryModel& serverScrollData) {
    // Pairs the text looked for in the ids with the flag it raises, so a further kind needs one
    // more row here and no new code.
    const std::pair<const char*, bool ScrollInventoryModel::*> kinds[] = {
        {"WeaponScroll", &ScrollInventoryModel::IsNewWeaponScrollObtained},
        {"ClassScroll", &ScrollInventoryModel::IsNewClassScrollObtained},
        {"MercenaryScroll", &ScrollInventoryModel::IsNewMercenaryScrollObtained},
    };
    // Must run before the list is replaced, or both counts would be equal. Going from 3 weapon
    // scrolls to 4 raises the flag; from 4 to 3 leaves it as it is, since nothing here lowers a
    // flag.
    for (const auto& [kind, flag] : kinds)
        if (ScrollsOfKind(target.OwnedScrollList, kind) < ScrollsOfKind(serverScrollData.OwnedScrollList, kind))
            target.*flag = true;
    // The list first: a cache saved before it would keep the old scrolls under a fresh time stamp.
    target.OwnedScrollList = serverScrollData.ToClientModelScrollList();
    if (loginChainRunning) return; // written again from the first second after the sign-in
    // Outside the sign-in the new list is saved at once; without a controller this step is left
    // out.
    if (OutgameController* controller = OutgameController::Instance()) controller->SaveLocalCache(true);
}

// Brings the scroll list and its three new flags up to date from the device's copy and the
// backend's record. Returns true when the device's copy was strictly newer and was used.
bool ServerNetworkManager::ApplyScrollDataFromServer(const std::string& playerId, ScrollInventoryModel& target,
                                                     const ServerScrollInventoryModel& serverScrollData) {
    // A copy that is absent or does not read (set aside by the cache) leaves the backend's record, never
    // an empty list.
    std::unique_ptr<ServerScrollInventoryModel> local = LocalServerCache::ReadScroll(playerId);
    if (!local) {
        SetEnchantScrollInvetory(target, serverScrollData);
        return false;
    }
    // Puts the device's list into the live inventory first. When target is that inventory, the
    // comparison in SetEnchantScrollInvetory then runs against what the device last knew, and just
    // kinds with more entries than that are marked new.
    if (scrollInventory) scrollInventory->OwnedScrollList = local->ToClientModelScrollList();
    // The saved flags are restored whichever record wins. The call below can raise them but not
    // clear them, so a mark the player has not yet dismissed survives the sign-in.
    target.IsNewWeaponScrollObtained = local->IsNewWeaponScrollObtained;
    target.IsNewClassScrollObtained = local->IsNewClassScrollObtained;
    target.IsNewMercenaryScrollObtained = local->IsNewMercenaryScrollObtained;
    // The time stamp decides about the list alone, and equal stamps keep the backend's.
    const bool localWins = local->TimeStamp > serverScrollData.TimeStamp;
    SetEnchantScrollInvetory(target, localWins ? *local : serverScrollData);
    return localWins;
}

} // namespace game
