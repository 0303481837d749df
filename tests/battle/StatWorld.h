// A world for the stat engines: the live records of RecordsWorld and one stage engine bound to them.
// Small() fills a hand-made table set in which every source is neutral unless a test changes it:
// base attack 1000, critical percent 150, super to unlimited percent 100, every chance 0, every
// basic-attack power 100 %, one weapon 1.5, one class (gold 1.2, berserk 1, attack speed 1).
#pragma once

#include <memory>
#include <string>

#include "engine/SceneObject.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"
#include "model/RecordsWorld.h"

namespace testsupport {

class StatWorld : public RecordsWorld {
protected:
    StatWorld() {
        stage = &engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
        stage->Setting(backend->user, backend->inventory);
    }

    void Small() {
        for (int level = 1; level <= 10; ++level) {
            game::UpgradeInfoModel row;
            row.Level = std::to_string(level);
            row.Attack = "1000";
            row.CriticalAttack = "150";
            row.SuperAttack = row.UltimateAttack = row.HyperAttack = "100";
            row.ExceedAttack = row.UnlimitedAttack = "100";
            row.CriticalChance = row.SuperChance = row.UltimateChance = row.HyperChance = "0";
            row.ExceedChance = row.UnlimitedChance = "0";
            AddRow(balance->UpgradeInfoList, row);
        }
        for (int type = 1; type <= 7; ++type) {
            game::BasicAttackUpgradeValueInfoModel row;
            row.Type = static_cast<game::BasicAttackType>(type);
            row.Base = 100;
            row.Multiple = 0;
            AddRow(balance->BasicAttackUpgradeValueInfo, row);
            game::BasicAttackUpgradeInfoModel tier;
            tier.Type = row.Type;
            tier.Level(1);
            user().BasicAttackUpgrade.push_back(tier);
        }
        game::WeaponInfoModel weapon;
        weapon.Id = "weapon_t";
        weapon.AttackPower = "1.5";
        AddRow(balance->WeaponInfoList, weapon);
        inventory().SelectedWeapon = Own<game::WeaponModel>(inventory().WeaponList, "weapon_t");
        game::ClassInfoModel cls;
        cls.Id = "class_t";
        cls.GoldPower = "1.2";
        cls.BerserkPower = cls.AttackSpeedPower = "1";
        AddRow(balance->ClassInfoList, cls);
        inventory().SelectedClass = Own<game::ClassModel>(inventory().ClassList, "class_t");
        // What the inventory load leaves without costumes and accessories.
        user().CostumeBodyBuff.fill(1.0f);
        user().CostumeWeaponBuff.fill(1.0f);
        user().AccessoryGoldBonus = user().AccessoryFeverGoldBonus = user().AccessoryScrollDropBonus = 1;
    }

    /// A relic of a type whose value is d + e × level = value at level 1.
    void Relic(const std::string& id, game::RelicType type, const std::string& value) {
        game::RelicInfoModel row;
        row.Id = id;
        row.DefaultEffect = value;
        row.EffectPower = "0";
        row.MaxLevel = "-1";
        AddRow(balance->RelicInfoList, row);
        Own<game::RelicModel>(inventory().RelicList, id)->RelicType = type;
    }
    /// A selected pet of that power at level 1.
    std::shared_ptr<game::PetModel> Pet(const std::string& id, const std::string& power, bool selected = true) {
        game::PetInfoModel row;
        row.Id = id;
        row.EffectPower = power;
        AddRow(balance->PetInfoList, row);
        auto pet = Own<game::PetModel>(inventory().PetList, id);
        if (selected) inventory().SelectedPetList.push_back(pet);
        return pet;
    }

    game::NumberMainController* stage = nullptr;
};

} // namespace testsupport
