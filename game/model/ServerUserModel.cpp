/*
 * Fills the flat save record from the live profile, with help from the balance tables, the buff
 * manager and the remote setting. FromLocalModel drives the build: it has the costume totals
 * refreshed, copies the plain numbers, settles the stage unit and calls the list helpers. The
 * skill lists follow the balance tables and come out empty without them, while basic attacks keep
 * the profile's own entries. The build also changes the profile's stage numbers and unit flag.
 * ProgressPoint reduces a finished record to one sum.
 */
#include "game/model/ServerUserModel.h"

#include <chrono>
#include <limits>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/BuffManager.h"
#include "game/model/UserModel.h"
#include "game/shell/Timer.h"

namespace game {

namespace {

double NowUnixSeconds() {
    const auto now = std::chrono::floor<std::chrono::seconds>(Timer::NowUTC());
    return static_cast<double>(now.time_since_epoch().count());
}

// Writes one row per table entry, in table order, and lets `copy` add the numbers of the first
// profile skill with the same Id. A table of a, b, c and a profile of c, a, x give a, b, c: b
// keeps the default zeros and x is left out. Table entries must not be null, while null profile
// entries are skipped.
template <class Row, class Table, class Profile, class Copy>
void AddSkillRows(std::vector<Row>& out, const Table& table, const Profile& profile, Copy copy) {
    out.clear();
    out.reserve(table.size());
    for (const auto& tableRow : table) {
        Row row;
        row.Id = tableRow->Id;
        for (const auto& skill : profile) {
            if (skill && skill->Id == row.Id) {
                copy(row, *skill);
                break;
            }
        }
        out.push_back(std::move(row));
    }
}

} // namespace

// Equal units leave the number alone, whatever multiValue is. With multiValue 10, stage 57 becomes
// 570 going to multi, and 579 becomes 57 coming back, so the way down loses the remainder and a
// round trip from 579 ends at 570.
int32_t ServerUserModel::ConvertStage(int32_t stage, bool storedMulti, bool targetMulti, int32_t multiValue) {
    if (storedMulti == targetMulti) return stage;
    // Multiplied as unsigned because signed overflow is undefined behaviour; a product past 32
    // bits wraps instead.
    if (targetMulti) return static_cast<int32_t>(static_cast<uint32_t>(stage) * static_cast<uint32_t>(multiValue));
    // Keeps a multiplier of 0 away from the division below.
    if (multiValue == 0) return 0;
    // The one quotient that doesn't fit: the lowest int32 divided by -1 would overflow, so the
    // stage is returned as it is, which equals the wrapped result.
    if (multiValue == -1 && stage == std::numeric_limits<int32_t>::min()) return stage;
    return stage / multiValue;
}

// Starts with the profile's entries in their own order, then appends a level 0 row for each type
// the balance table has and the profile lacks. A profile of A 4, C 2 against a table of A, B, C
// gives A 4, C 2, B 0.
void ServerUserModel::AddBasicAttackInfo(ServerUserModel& record, const UserModel& user) {
    auto& list = record.BasicAttackUpgrade;
    list.clear();
    for (const auto& entry : user.BasicAttackUpgrade) list.push_back({{}, EnumName(entry.Type), entry.Level()});
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return;
    for (const auto& row : balance->BasicAttackUpgradeValueInfo) {
        // Rows hold the type as text, so names are compared. The search also sees rows appended by
        // this loop, so a type that fills several table rows is added once.
        std::string name = EnumName(row->Type);
        bool present = false;
        for (const auto& saved : list)
            if (saved.Type == name) {
                present = true;
                break;
            }
        if (!present) list.push_back({{}, std::move(name), 0});
    }
}

// Without balance tables there are no ids to follow, so the list is emptied even if the profile
// has skills. Otherwise AddSkillRows lays out the rows and the lambda copies the numbers.
void ServerUserModel::AddSkillInfo(ServerUserModel& record, const UserModel& user) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return record.SkillInfo.clear();
    AddSkillRows(record.SkillInfo, balance->SkillInfoList, user.SkillInfo, [](ServerSkillModel& row, const SkillModel& s) {
        row.Level = s.Level;
        row.GoldLevelUpCount = s.GoldLevelUpCount;
        row.BonusLevel = s.BonusLevel;
        row.BonusLevelByRune = s.BonusLevelByRune;
        row.BonusLevelByOrb = s.BonusLevelByOrb;
    });
}

void ServerUserModel::AddSkillExInfo(ServerUserModel& record, const UserModel& user) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return record.SkillExInfo.clear();
    AddSkillRows(record.SkillExInfo, balance->SkillExInfoList, user.SkillExInfo,
                 [](ServerSkillExModel& row, const SkillExModel& s) {
                     row.Level = s.Level;
                     row.GoldLevelUpCount = s.GoldLevelUpCount;
                     row.BonusLevel = s.BonusLevel;
                     row.BonusLevelByRune = s.BonusLevelByRune;
                     row.BonusLevelByOrb = s.BonusLevelByOrb;
                 });
}

// These rows have no bonus levels, so two numbers are copied; a table skill the profile lacks
// still gets a row with zeros.
void ServerUserModel::AddEnchantSkillInfo(ServerUserModel& record, const UserModel& user) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return record.EnchantSkillInfo.clear();
    AddSkillRows(record.EnchantSkillInfo, balance->EnchantSkillInfoList, user.EnchantSkillInfo,
                 [](ServerEnchantSkillModel& row, const EnchantSkillModel& s) {
                     row.Level = s.Level;
                     row.GoldLevelUpCount = s.GoldLevelUpCount;
                 });
}

// The table sits one level deeper in the balance data, and the level is read through a call here,
// not from a plain field.
void ServerUserModel::AddMercenarySkillInfo(ServerUserModel& record, const UserModel& user) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return record.MercenarySkillInfo.clear();
    AddSkillRows(record.MercenarySkillInfo, balance->MercenarySkillInfo.MercenarySkill, user.MercenarySkillInfo,
                 [](ServerMercenarySkillModel& row, const MercenarySkillModel& s) { row.Level = s.Level(); });
}

// Leaves the pointer null outside an event period, and also inside one when the profile has no
// event missions. The reset comes first so that a record filled before doesn't keep old missions
// through the early return.
void ServerUserModel::AddEventDailyMissioinInfo(ServerUserModel& record, const UserModel& user, bool isEventPeriod) {
    record.EventDailyMission.reset();
    if (!isEventPeriod || !user.EventDailyMission) return;
    auto missions = std::make_unique<EventDailyMissionServerModel>();
    missions->LastDate = user.EventDailyMission->LastTimeText();
    for (const auto& p : user.EventDailyMission->Progress)
        missions->Progresses.push_back({{}, p.Idx(), EnumName(p.Type()), p.Value(), p.IsReceive()});
    record.EventDailyMission = std::move(missions);
}

// Takes the profile by non-const reference because the build changes it. Step 1 has to run before
// step 6 copies the costume totals. A missing backend, buff or balance manager doesn't stop the
// build.
std::unique_ptr<ServerUserModel> ServerUserModel::FromLocalModel(UserModel& user, bool isEventPeriod) {
    // 1. The costume buff totals of the profile.
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance()) backend->GetInventory_Costume();

    // 2.
    auto r = std::make_unique<ServerUserModel>();
    r->TimeStamp = NowUnixSeconds();
    r->SyncVersion = user.SyncVersion;
    const UpgradeModel& u = user.Upgrade;
    r->BaseAttackLevel = u.BaseAttackLevel;
    r->CriticalAttackLevel = u.CriticalAttackLevel;
    r->CriticalChanceLevel = u.CriticalChanceLevel;
    r->SuperAttackLevel = u.SuperAttackLevel;
    r->SuperChanceLevel = u.SuperChanceLevel;
    r->UltimateAttackLevel = u.UltimateAttackLevel;
    r->UltimateChanceLevel = u.UltimateChanceLevel;
    r->HyperAttackLevel = u.HyperAttackLevel;
    r->HyperChanceLevel = u.HyperChanceLevel;
    r->ExceedAttackLevel = u.ExceedAttackLevel;
    r->ExceedChanceLevel = u.ExceedChanceLevel;
    r->UnlimitedAttackLevel = u.UnlimitedAttackLevel;
    r->UnlimitedChanceLevel = u.UnlimitedChanceLevel;
    r->EchoKillCount = user.EchoKillCount;
    r->SavedEchoStone = user.SavedEchoStone;

    // 3.
    AddBasicAttackInfo(*r, user);
    r->AutoAttackTier = user.AutoEnabledTier;
    r->AttackBuffTier = user.AttackBuffTier;
    r->SpeedBuffTier = user.SpeedBuffTier;
    r->GoldBuffTier = user.GoldBuffTier;
    if (const BuffManager* buffs = BuffManager::Instance()) {
        // These four come from the running buff manager, not the profile; without it they stay 0.
        r->AutoEnableFreeBuffPassed = buffs->AutoEnablePassed;
        r->AttackFreeBuffPassed = buffs->AttackBuffPassed;
        r->SpeedFreeBuffPassed = buffs->SpeedBuffPassed;
        r->GoldFreeBuffPassed = buffs->GoldBuffPassed;
    }
    r->KillCountForBestStage = user.KillCountForBestStage;

    // 4. Stage unit: the record takes the setting's unit, and so do the profile's numbers with its flag.
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // With no live setting, the default of a fresh SettingModel decides the unit.
    const bool multi = setting ? setting->IsStageMulti : SettingModel{}.IsStageMulti;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // 10 is used when the balance manager is absent, so the numbers can still be converted.
    const int32_t m = balance ? balance->StageMultiValue : 10;
    // Both numbers must be converted before the flag is set, since ConvertStage reads the old
    // flag. With m 10, a non-multi stage 57 and a multi setting, 57 becomes 570 and the flag true;
    // a second build then finds equal units and leaves 570. Setting the flag first would keep 57
    // under the wrong unit.
    user.StageProgress = ConvertStage(user.StageProgress, user.isStageMulti, multi, m);
    user.SelectedStage = ConvertStage(user.SelectedStage, user.isStageMulti, multi, m);
    user.isStageMulti = multi;
    r->StageProgress = user.StageProgress;
    r->SelectedStage = user.SelectedStage;
    r->isStageMulti = multi;

    // 5.
    r->WeaponGachaLevel = user.WeaponGachaLevel;
    // Plain copies from here to the end of the step: a field left out would silently keep its
    // default from the header.
    r->WeaponGachaExp = user.WeaponGachaExp;
    r->ClassGachaLevel = user.ClassGachaLevel;
    r->ClassGachaExp = user.ClassGachaExp;
    r->MercenaryGachaLevel = user.MercenaryGachaLevel;
    r->MercenaryGachaExp = user.MercenaryGachaExp;
    r->PetGachaLevel = user.PetGachaLevel;
    r->PetGachaExp = user.PetGachaExp;
    r->OrbGachaLevel = user.OrbGachaLevel;
    r->OrbGachaExp = user.OrbGachaExp;
    r->VIPLevel = user.VIPLevel;
    r->VIPExp = user.VIPExp;
    r->EchoGachaLevel = user.EchoGachaLevel;
    r->EchoGachaExp = user.EchoGachaExp;
    r->TotalWingAttackBonus = user.TotalWingAttackBonus;
    r->TotalWingGoldBonus = user.TotalWingGoldBonus;
    r->RuneGoldBonus = user.RuneGoldBonus;
    r->RuneAttackBonous = user.RuneAttackBonous;
    r->RuneCriticalAttackBonus = user.RuneCriticalAttackBonus;
    r->RuneSuperAttackBonus = user.RuneSuperAttackBonus;
    r->RuneUltimateAttackBonus = user.RuneUltimateAttackBonus;
    r->RuneHyperAttackBonus = user.RuneHyperAttackBonus;
    r->AuraGoldBonus = user.AuraGoldBonus;
    r->AuraAttackBonous = user.AuraAttackBonous;
    r->AuraCriticalAttackBonus = user.AuraCriticalAttackBonus;
    r->AuraSuperAttackBonus = user.AuraSuperAttackBonus;
    r->AuraUltimateAttackBonus = user.AuraUltimateAttackBonus;
    r->AuraHyperAttackBonus = user.AuraHyperAttackBonus;
    r->FinalAuraGoldBonus = user.FinalAuraGoldBonus;
    r->FinalAuraAttackBonous = user.FinalAuraAttackBonous;
    r->FinalAuraCriticalAttackBonus = user.FinalAuraCriticalAttackBonus;
    r->FinalAuraSuperAttackBonus = user.FinalAuraSuperAttackBonus;
    r->FinalAuraUltimateAttackBonus = user.FinalAuraUltimateAttackBonus;
    r->FinalAuraHyperAttackBonus = user.FinalAuraHyperAttackBonus;
    r->EnchantScrollGoldBonus = user.EnchantScrollGoldBonus;
    r->EnchantScrollBerserkGoldBonus = user.EnchantScrollBerserkGoldBonus;
    r->EnchantScrollAttackBonus = user.EnchantScrollAttackBonus;
    r->EnchantScrollCriticalAttackBonus = user.EnchantScrollCriticalAttackBonus;
    r->EnchantScrollSuperAttackBonus = user.EnchantScrollSuperAttackBonus;
    r->EnchantScrollUltimateAttackBonus = user.EnchantScrollUltimateAttackBonus;
    r->EnchantScrollHyperAttackBonus = user.EnchantScrollHyperAttackBonus;
    r->EnchantScrollExceedAttackBonus = user.EnchantScrollExceedAttackBonus;
    r->EnchantScrollUnlimitedAttackBonus = user.EnchantScrollUnlimitedAttackBonus;
    r->EnchantScrollSkill1Bonus = user.EnchantScrollSkill1Bonus;
    r->EnchantScrollSkill2Bonus = user.EnchantScrollSkill2Bonus;
    r->EnchantScrollSkill3Bonus = user.EnchantScrollSkill3Bonus;
    r->EnchantScrollSkillEx1Bonus = user.EnchantScrollSkillEx1Bonus;
    r->EnchantScrollSkillEx2Bonus = user.EnchantScrollSkillEx2Bonus;
    r->EnchantScrollSkillEx3Bonus = user.EnchantScrollSkillEx3Bonus;
    r->AccessoryAttackBonus = user.AccessoryAttackBonus;
    r->AccessoryCriticalAttackBonus = user.AccessoryCriticalAttackBonus;
    r->AccessorySuperAttackBonus = user.AccessorySuperAttackBonus;
    r->AccessoryUltimateAttackBonus = user.AccessoryUltimateAttackBonus;
    r->AccessoryHyperAttackBonus = user.AccessoryHyperAttackBonus;
    r->AccessoryExceedAttackBonus = user.AccessoryExceedAttackBonus;
    r->AccessoryGoldBonus = user.AccessoryGoldBonus;
    r->AccessoryFeverGoldBonus = user.AccessoryFeverGoldBonus;
    r->AccessoryScrollDropBonus = user.AccessoryScrollDropBonus;
    r->AccessoryMonsterSpeedBonus = user.AccessoryMonsterSpeedBonus;
    r->AccessoryCoolTimeDownBonus = user.AccessoryCoolTimeDownBonus;
    r->AccessoryDoubleAttackBonus = user.AccessoryDoubleAttackBonus;
    r->AccessoryNormalMonsterDamageBonus = user.AccessoryNormalMonsterDamageBonus;
    r->AccessoryWeaponAttackBonus = user.AccessoryWeaponAttackBonus;
    r->AccessoryMercenaryAttackBonus = user.AccessoryMercenaryAttackBonus;
    r->AccessoryPetAttackBonus = user.AccessoryPetAttackBonus;
    r->AccessoryOrbAttackBonus = user.AccessoryOrbAttackBonus;
    r->TorchAttackBonus = user.TorchAttackBonus;
    r->TorchCriticalAttackBonus = user.TorchCriticalAttackBonus;
    r->TorchGoldBonus = user.TorchGoldBonus;
    r->TorchBossAttackBonus = user.TorchBossAttackBonus;
    r->TorchSkillBonus = user.TorchSkillBonus;
    r->KnightRoadAttackBonus = user.KnightRoadAttackBonus;
    r->KnighRoadAllCriticalAttackBonus = user.KnighRoadAllCriticalAttackBonus;

    // 6. Costume totals: an entry below 1 (no costume of that kind) is written as the neutral 1.
    for (size_t i = 0; i < r->CostumeBodyBuff.size(); ++i) {
        // The floor applies to the record alone; the profile keeps its value. 0 is written as 1,
        // and 1.25 stays 1.25. One index serves body and weapon, so the profile's two arrays need
        // at least as many entries as the record's.
        r->CostumeBodyBuff[i] = user.CostumeBodyBuff[i] < 1 ? 1.0f : user.CostumeBodyBuff[i];
        r->CostumeWeaponBuff[i] = user.CostumeWeaponBuff[i] < 1 ? 1.0f : user.CostumeWeaponBuff[i];
    }

    // 7.
    r->OrbAttackBonus = user.OrbAttackBonus;
    r->OrbAllCriticalBonus = user.OrbAllCriticalBonus;
    r->EchoAttackBonus = user.EchoAttackBonus;
    r->EchoAllCriticalBonus = user.EchoAllCriticalBonus;
    r->OrbAllSkillLevelBonus = user.OrbAllSkillLevelBonus;

    // 8.
    AddSkillInfo(*r, user);
    AddSkillExInfo(*r, user);
    AddEnchantSkillInfo(*r, user);
    AddMercenarySkillInfo(*r, user);
    // Unlike the skills, achievements are taken straight from the profile, in its order and with
    // no table behind them.
    r->AchievementInfo.clear();
    r->AchievementInfo.reserve(user.AchievementInfo.size());
    for (const auto& a : user.AchievementInfo)
        r->AchievementInfo.push_back({{}, a.Id, a.Count, a.Goal, a.Level, a.IsMaxLevel});
    r->LastSummonLogCount = user.LastSummonLogCount;
    r->LastFreeGemRewardLogCount = user.LastFreeGemRewardLogCount;
    r->BuffAndRestRewardCount = user.BuffAndRestRewardCount;
    r->UnsyncedGemChangeCount = user.UnsyncedGemChangeCount;
    r->CurrentGuideMissionIndex = user.CurrentGuideMissionIndex;
    r->GuideMissionMainType = EnumName(user.GuideMissionMainType);
    r->GuideMissionSubType = user.GuideMissionSubType;
    r->GuideMissionValue1 = user.GuideMissionValue1;
    r->CurrentGuideMissionProgress = user.CurrentGuideMissionProgress;
    r->SelectTitleNaming = user.SelectTitleNaming;
    r->TitleNamingProgress.reserve(user.TitleNamingProgress.size());
    for (const auto& p : user.TitleNamingProgress) r->TitleNamingProgress.emplace_back(p);
    r->TitleNamingComplets = user.TitleNamingComplets;
    r->TitleNamingRewards = user.TitleNamingRewards;
    AddEventDailyMissioinInfo(*r, user, isEventPeriod);
    return r;
}

// Adds up twenty level and stage fields plus the Level of each skill, extra skill and achievement.
// BaseAttackLevel 5, StageProgress 120 and one skill of Level 3 and BonusLevel 2 give 128.
// StageProgress counts in the record's own unit, so compare sums between records with the same
// isStageMulti.
int32_t ServerUserModel::ProgressPoint() const {
    // Plain 32-bit addition, wrapping as the game's counters do.
    uint32_t sum = 0;
    // A negative value joins as its 32-bit pattern, so adding -1 lowers the sum by one modulo
    // 2^32.
    auto add = [&](int32_t v) { sum += static_cast<uint32_t>(v); };
    for (int32_t v : {BaseAttackLevel, CriticalAttackLevel, CriticalChanceLevel, SuperAttackLevel, SuperChanceLevel,
                      UltimateAttackLevel, UltimateChanceLevel, HyperAttackLevel, HyperChanceLevel, ExceedAttackLevel,
                      ExceedChanceLevel, UnlimitedAttackLevel, UnlimitedChanceLevel, StageProgress, WeaponGachaLevel,
                      ClassGachaLevel, MercenaryGachaLevel, PetGachaLevel, OrbGachaLevel, EchoGachaLevel})
        add(v);
    // Bonus levels and the enchant and mercenary skill lists stay out of the sum.
    for (const auto& s : SkillInfo) add(s.Level);
    for (const auto& s : SkillExInfo) add(s.Level);
    for (const auto& a : AchievementInfo) add(a.Level);
    return static_cast<int32_t>(sum);
}

} // namespace game
