// A late-game player on the sample title data, with every growth source of the stat engine in use: high
// stat and basic-attack levels, the best weapon and class, relics of every kind (three with bonus-stat
// levels), the ultimate legendary relic, two pets, a mercenary, two wings and the wing body, permanent
// buffs with the newbie bundle, and the rune, aura, costume, orb, echo, enchant-scroll, accessory, torch
// and knight-road bonuses the growth screens leave in the profile. Shared by the golden test and the
// benchmark; the expected numbers live with the test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberProcess.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/RelicInfoModel.h"
#include "game/model/WingInfoModel.h"
#include "support/OwnedItem.h"

namespace testsupport {

class LateGamePlayer {
public:
    /// Fills the backend client's records; the balance holds the sample title data. The sample has no
    /// wing ranks and relic rows for the gold and attack relics only: the ranks and relic rows the
    /// player needs beyond those are added here.
    static void Build(game::ServerNetworkManager& backend, game::BalanceInfoManager& balance) {
        AddMissingRows(balance);
        backend.user = std::make_shared<game::UserModel>();
        backend.inventory = std::make_shared<game::InventoryModel>();
        if (!backend.setting) backend.setting = std::make_shared<game::SettingModel>();
        Profile(*backend.user);
        Inventory(*backend.inventory);
        backend.purchasedLimitedPackageList = {"bundle_package_newbie"};
        // Owned stats: A 2 = 30 and A 1 = 4; E 3 = 4 and E 0 = 1.
        backend.purchasedWingList = {Wing("wing_01", "A", 2, "A", 1), Wing("wing_02", "E", 3, "E", 0)};
        backend.wingBodyInfo = std::make_shared<game::WingBodyInstanceModel>(true, 4);
    }

    /// What the stage battle sets when it loads stage 40 with best stage 41: the stage's gold, the
    /// best stage's gold, stage 40's drop chance and hit points, ten times those for the boss.
    static void StageInputs(game::NumberProcess& numbers, const game::BalanceInfoManager& balance) {
        numbers.GoldIncomeByEnemy = balance.RewardGoldInfoList.At(39)->FinalValue();
        numbers.GoldIncomeByBestEnemy = balance.RewardGoldInfoList.At(40)->FinalValue();
        numbers.FarmingChanceByEnemy = 0.01f;
        numbers.EnchantScrollFarmingChanceByEnemy = 0.05f;
        numbers.MonsterHPByEnemy = balance.StageInfoList.At(39)->FinalHP();
        numbers.BossHPByEnemy = numbers.MonsterHPByEnemy * 10;
    }

    /// The player's profile alone, as an arena opponent's save would carry it.
    static void Profile(game::UserModel& user) {
        Levels(user);
        Bonuses(user);
    }

private:
    static void AddMissingRows(game::BalanceInfoManager& balance) {
        for (auto [rank, min1, max1, min2, max2] :
             {std::tuple{"E", 1, 4, 1, 1}, std::tuple{"A", 10, 40, 2, 8}}) {
            auto row = std::make_shared<game::WingInfoModel>();
            row->Rank = rank;
            row->OwnedStatBonus1Min = min1;
            row->OwnedStatBonus1Max = max1;
            row->OwnedStatBonus2Min = min2;
            row->OwnedStatBonus2Max = max2;
            row->SummonPower = "100";
            balance.WingInfoList.Add(row);
        }
        // d + e × level of relics 05 to 11 (berserk point, berserk time, berserk gold, return gold,
        // farming, monster and boss hit points).
        for (auto [id, d, e] : {std::tuple{"relic_05", "-100", "-10"}, std::tuple{"relic_06", "2", "0.5"},
                                std::tuple{"relic_07", "50", "10"}, std::tuple{"relic_08", "20", "5"},
                                std::tuple{"relic_09", "1", "0.5"}, std::tuple{"relic_10", "-10", "-2"},
                                std::tuple{"relic_11", "-5", "-1"}}) {
            auto row = std::make_shared<game::RelicInfoModel>();
            row->Id = id;
            row->DefaultEffect = d;
            row->EffectPower = e;
            row->MaxLevel = "-1";
            row->SummonPower = "100";
            balance.RelicInfoList.Add(row);
        }
    }

    static void Levels(game::UserModel& user) {
        auto& up = user.Upgrade;
        up.BaseAttackLevel = 100;
        up.CriticalAttackLevel = 40;
        up.CriticalChanceLevel = 150;
        up.SuperAttackLevel = 30;
        up.SuperChanceLevel = 60;
        up.UltimateAttackLevel = 25;
        up.UltimateChanceLevel = 40;
        up.HyperAttackLevel = 20;
        up.HyperChanceLevel = 30;
        up.ExceedAttackLevel = 15;
        up.ExceedChanceLevel = 20;
        up.UnlimitedAttackLevel = 12;
        up.UnlimitedChanceLevel = 12;
        const int32_t basicLevels[] = {50, 30, 20, 10, 6, 3, 2}; // normal to unlimited
        for (int type = 1; type <= 7; ++type) {
            game::BasicAttackUpgradeInfoModel tier;
            tier.Type = static_cast<game::BasicAttackType>(type);
            tier.Level(basicLevels[type - 1]);
            user.BasicAttackUpgrade.push_back(tier);
        }
        user.AttackBuffTier = 4; // 75
        user.GoldBuffTier = 3;   // 25
        user.SpeedBuffTier = 2;
        user.TotalWingAttackBonus = 40; // what an opponent's save carries instead of the wing records
    }

    static void Bonuses(game::UserModel& user) {
        user.RuneAttackBonous = 1.15f;
        user.RuneCriticalAttackBonus = 1.25f;
        user.RuneSuperAttackBonus = 1.1f;
        user.RuneUltimateAttackBonus = 1.2f;
        user.RuneHyperAttackBonus = 1.3f;
        user.RuneGoldBonus = 1.4f;
        user.AuraAttackBonous = 1.2f;
        user.FinalAuraAttackBonous = 0.35f;
        user.AuraCriticalAttackBonus = 0.6f;
        user.FinalAuraCriticalAttackBonus = 0.3f;
        user.AuraSuperAttackBonus = 0.5f;
        user.FinalAuraSuperAttackBonus = 0.3f;
        user.AuraUltimateAttackBonus = 1.5f;
        user.FinalAuraUltimateAttackBonus = 0.25f;
        user.AuraHyperAttackBonus = 2.0f;
        user.FinalAuraHyperAttackBonus = 0.5f;
        user.AuraGoldBonus = 1.1f;
        user.FinalAuraGoldBonus = 0.2f;

        using B = game::COSTUME_BUFF;
        user.CostumeBodyBuff.fill(1.0f);
        user.CostumeWeaponBuff.fill(1.0f);
        const std::pair<B, std::pair<float, float>> costumes[] = {
            {B::ATTACK, {1.3f, 1.25f}},       {B::CIRITICAL_ATTACK, {1.1f, 1.2f}},
            {B::SUPER_ATTACK, {1.05f, 1.0f}}, {B::ULTRA_ATTACK, {1.0f, 1.15f}},
            {B::HYPER_ATTACK, {1.2f, 1.0f}},  {B::ATTACKSPEED, {1.1f, 1.05f}},
            {B::BASE_GOLD, {1.5f, 1.0f}},     {B::FEVER_GOLD, {1.2f, 1.1f}},
            {B::ITEM_FARMING, {1.5f, 1.25f}}, {B::SKILL_1, {1.2f, 1.1f}},
            {B::SKILL_2, {1.0f, 1.3f}},       {B::SKILL_3, {1.15f, 1.0f}},
            {B::SKILLEX_2, {1.25f, 1.2f}},    {B::SKILLEX_3, {1.0f, 1.05f}},
        };
        for (const auto& [type, values] : costumes) {
            user.CostumeBodyBuff[static_cast<std::size_t>(type)] = values.first;
            user.CostumeWeaponBuff[static_cast<std::size_t>(type)] = values.second;
        }

        user.OrbAttackBonus = 1.005;
        user.OrbAllCriticalBonus = 1.4;
        user.EchoAttackBonus = 1.6;
        user.EchoAllCriticalBonus = 1.15;
        user.EnchantScrollAttackBonus = 1.35;
        user.EnchantScrollCriticalAttackBonus = 1.2;
        user.EnchantScrollSuperAttackBonus = 0; // nothing enchanted yet: counts 1
        user.EnchantScrollUltimateAttackBonus = 1.1;
        user.EnchantScrollHyperAttackBonus = 1.15;
        user.EnchantScrollExceedAttackBonus = 1.25;
        user.EnchantScrollUnlimitedAttackBonus = 1.3;
        user.EnchantScrollGoldBonus = 1.45;
        user.EnchantScrollBerserkGoldBonus = 1.2;
        user.EnchantScrollSkill1Bonus = 1.5;
        user.EnchantScrollSkill2Bonus = 1.25;
        user.EnchantScrollSkill3Bonus = 1.75;
        user.EnchantScrollSkillEx1Bonus = 2.0;
        user.EnchantScrollSkillEx2Bonus = 1.1;
        user.EnchantScrollSkillEx3Bonus = 1.3;
        user.AccessoryAttackBonus = 1.2;
        user.AccessoryWeaponAttackBonus = 1.1;
        user.AccessoryMercenaryAttackBonus = 1.05;
        user.AccessoryPetAttackBonus = 1.5;
        user.AccessoryOrbAttackBonus = 1.3;
        user.AccessoryCriticalAttackBonus = 1.15;
        user.AccessorySuperAttackBonus = 1.1;
        user.AccessoryUltimateAttackBonus = 1.2;
        user.AccessoryHyperAttackBonus = 1.25;
        user.AccessoryExceedAttackBonus = 1.3;
        user.AccessoryUnlimitedAttackBonus = 1.35;
        user.AccessoryGoldBonus = 0.999;
        user.AccessoryFeverGoldBonus = 1.4;
        user.AccessoryScrollDropBonus = 1.5;
        user.TorchAttackBonus = 1.25;
        user.TorchCriticalAttackBonus = 1.5;
        user.TorchGoldBonus = 1.3;
        user.TorchBossAttackBonus = 2.5;
        user.TorchSkillBonus = 1.2;
        user.KnightRoadAttackBonus = 1.45;
        user.KnighRoadAllCriticalAttackBonus = 1.1;
    }

    static void Inventory(game::InventoryModel& inventory) {
        inventory.SelectedWeapon = OwnItem<game::WeaponModel>(inventory.WeaponList, "weapon_08", 20);
        OwnItem<game::ClassModel>(inventory.ClassList, "class_04", 1);
        inventory.SelectedClass = OwnItem<game::ClassModel>(inventory.ClassList, "class_05", 10);
        inventory.SelectedMercenary(OwnItem<game::MercenaryModel>(inventory.MercenaryList, "mercenary_03", 5));
        inventory.BonusStat = 3;
        const std::tuple<const char*, game::RelicType, int32_t> relics[] = {
            {"relic_01", game::RelicType::GOLD_INCOME, 4},
            {"relic_02", game::RelicType::BASE_ATTACK, 10},
            {"relic_03", game::RelicType::CRITICAL_ATTACK, 20},
            {"relic_05", game::RelicType::BERSERK_POINT, 15},
            {"relic_06", game::RelicType::BERSERK_TIME, 5},
            {"relic_07", game::RelicType::BERSERK_GOLD, 5},
            {"relic_08", game::RelicType::RETURN_GOLD, 6},
            {"relic_09", game::RelicType::FARMING, 4},
            {"relic_10", game::RelicType::MONSTER_HP, 5},
            {"relic_11", game::RelicType::BOSS_HP, 10},
        };
        for (const auto& [id, type, level] : relics)
            OwnItem<game::RelicModel>(inventory.RelicList, id, level)->RelicType = type;
        OwnItem<game::LegendaryRelicModel>(inventory.LegendaryRelicList, "legendary_relic_02", 7)
            ->LegendaryRelicType = game::LegendaryRelicType::ULTIMATE_ATTACK;
        auto pet4 = OwnItem<game::PetModel>(inventory.PetList, "pet_04", 1);
        auto pet5 = OwnItem<game::PetModel>(inventory.PetList, "pet_05", 11);
        inventory.SelectedPetList = {pet5, pet4};
    }

    static std::shared_ptr<game::WingInstanceModel> Wing(std::string id, std::string rank1, int32_t sub1,
                                                         std::string rank2, int32_t sub2) {
        game::WingOwnedStatBonusModel owned;
        owned.Stat1Rank = std::move(rank1);
        owned.Stat1SubRank = sub1;
        owned.Stat2Rank = std::move(rank2);
        owned.Stat2SubRank = sub2;
        return std::make_shared<game::WingInstanceModel>(std::move(id), owned,
                                                         game::WingEquipmentStatBonusModel{});
    }
};

} // namespace testsupport
