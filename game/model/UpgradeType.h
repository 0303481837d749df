// What the upgrade screen raises: the thirteen gold-bought stats, and the kinds of its change log.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class UpgradeType {
    ATTACK_POWER = 0,
    CRITICAL_POWER = 1,
    CRITICAL_ATTACK_CHANCE = 2,
    SUPER_POWER = 3,
    SUPER_ATTACK_CHANCE = 4,
    ULTIMATE_POWER = 5,
    ULTIMATE_ATTACK_CHANCE = 6,
    HYPER_POWER = 7,
    HYPER_ATTACK_CHANCE = 8,
    EXCEED_POWER = 9,
    EXCEED_ATTACK_CHANCE = 10,
    SKILL_01 = 11,
    SKILL_02 = 12,
    SKILL_03 = 13,
    WEAPON = 14,
    CLASS = 15,
    UNLIMITED_POWER = 16,
    UNLIMITED_ATTACK_CHANCE = 17,
};
HALBERD_ENUM_NAMES(UpgradeType, ATTACK_POWER, CRITICAL_POWER, CRITICAL_ATTACK_CHANCE, SUPER_POWER, SUPER_ATTACK_CHANCE,
                   ULTIMATE_POWER, ULTIMATE_ATTACK_CHANCE, HYPER_POWER, HYPER_ATTACK_CHANCE, EXCEED_POWER,
                   EXCEED_ATTACK_CHANCE, SKILL_01, SKILL_02, SKILL_03, WEAPON, CLASS, UNLIMITED_POWER,
                   UNLIMITED_ATTACK_CHANCE)

} // namespace game
