// The accessory table "balance_accessory": the configuration row (level cap, open levels of the four
// slots, enhancement costs), the enhancement steps with their chances, and each accessory's options.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

enum class AccessoryTab { Necklace_01 = 0, Bracelet_01 = 1, Earring_01 = 2, Ring_01 = 3 };
HALBERD_ENUM_NAMES(AccessoryTab, Necklace_01, Bracelet_01, Earring_01, Ring_01)

enum class AccessoryOption {
    NONE = 0,
    ATTACK = 1,
    CIRITICAL_ATTACK = 2,
    SUPER_ATTACK = 3,
    ULTRA_ATTACK = 4,
    HYPER_ATTACK = 5,
    EXCEED_ATTACK = 6,
    BASE_GOLD = 7,
    FEVER_GOLD = 8,
    SCROLL_FARMING = 9,
    MONSTER_SPEED = 101,
    NORMALMONSTER_DAMAGE_UP = 102,
    COOLTIMEDOWN = 103,
    DOUBLEATTACKRATE = 104,
    WEAPON_ATTACK = 105,
    MERCENARY_ATTACK = 106,
    PET_ATTACK = 107,
    ORB_ATTACK = 108,
};
HALBERD_ENUM_NAMES(AccessoryOption, NONE, ATTACK, CIRITICAL_ATTACK, SUPER_ATTACK, ULTRA_ATTACK, HYPER_ATTACK,
                   EXCEED_ATTACK, BASE_GOLD, FEVER_GOLD, SCROLL_FARMING, MONSTER_SPEED,
                   NORMALMONSTER_DAMAGE_UP, COOLTIMEDOWN, DOUBLEATTACKRATE, WEAPON_ATTACK, MERCENARY_ATTACK,
                   PET_ATTACK, ORB_ATTACK)

struct AccessoryConfigModel : ModelBase {
    int32_t AccessoryMaxLevel = 0;
    int32_t accessory2OpenLevel = 0; // necklace level that opens the bracelet
    int32_t accessory3OpenLevel = 0; // bracelet level that opens the earring
    int32_t accessory4OpenLevel = 0; // earring level that opens the ring
    std::string CostItem1ID;
    int32_t CostItem1Count = 0;
    std::string CostItem2ID;
    int32_t CostItem2Count = 0;

    /// The level the slot before must reach to open this one; 0 for the necklace and any other value.
    int32_t GetAccessoryOpenLevel(AccessoryTab accessoryTab) const;
};
HALBERD_RECORD_WITH(AccessoryConfigModel, HALBERD_FIELD(AccessoryMaxLevel).Key("accessoryMaxLevel"),
                    HALBERD_FIELD(accessory2OpenLevel), HALBERD_FIELD(accessory3OpenLevel),
                    HALBERD_FIELD(accessory4OpenLevel), HALBERD_FIELD(CostItem1ID).Key("costItem1ID"),
                    HALBERD_FIELD(CostItem1Count).Key("costItem1Count"),
                    HALBERD_FIELD(CostItem2ID).Key("costItem2ID"),
                    HALBERD_FIELD(CostItem2Count).Key("costItem2Count"))

/// One enhancement step: the levels it gains and its chance as a fraction.
struct AccessoryEnhanceModel : ModelBase {
    int32_t LevelUpValue = 0;
    float Probability = 0;
};
HALBERD_RECORD_WITH(AccessoryEnhanceModel, HALBERD_FIELD(LevelUpValue).Key("levelUpValue"),
                    HALBERD_FIELD(Probability).Key("probability"))

/// One option of an accessory: its value at the first level, its growth per level and its cap.
struct AccessoryOptionModel : ModelBase {
    AccessoryOption OptionType = AccessoryOption::NONE;
    float StartValue = 0;
    float LevelUpValue = 0;
    float MaxValue = 0;
};
HALBERD_RECORD_WITH(AccessoryOptionModel, HALBERD_FIELDS(OptionType),
                    record::Parsed("optionType", &R::OptionType), HALBERD_FIELD(StartValue).Key("startValue"),
                    HALBERD_FIELD(LevelUpValue).Key("levelUpValue"), HALBERD_FIELD(MaxValue).Key("maxValue"))

} // namespace game
