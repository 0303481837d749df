// The seven basic-attack tiers the hero levels with gold.
#pragma once

#include "game/shell/Enum.h"

namespace game {

// Numbers the tiers from 1 to 7, with NONE as 0 for no tier and MAX_CNT one past the last, so a
// new tier has to go before MAX_CNT and into the name list below.
enum class BasicAttackType {
    NONE = 0,
    BASIC_ATTACK_NORMAL = 1,
    BASIC_ATTACK_CRITICAL = 2,
    BASIC_ATTACK_SUPER = 3,
    BASIC_ATTACK_ULTIMATE = 4,
    BASIC_ATTACK_HYPER = 5,
    BASIC_ATTACK_EXCEED = 6,
    BASIC_ATTACK_UNLIMITED = 7,
    MAX_CNT = 8,
};
HALBERD_ENUM_NAMES(BasicAttackType, NONE, BASIC_ATTACK_NORMAL, BASIC_ATTACK_CRITICAL, BASIC_ATTACK_SUPER,
                   BASIC_ATTACK_ULTIMATE, BASIC_ATTACK_HYPER, BASIC_ATTACK_EXCEED, BASIC_ATTACK_UNLIMITED, MAX_CNT)

} // namespace game
