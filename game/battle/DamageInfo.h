// One hit as it travels from the attacker's damage calculation to the actor that books it. A value:
// copied on every call and into every follow-up routine.
#pragma once

#include <cstdint>

#include "game/shell/BigInteger.h"
#include "game/shell/Enum.h"

namespace game {

/// The tiers a hit can reach, in order.
enum class EMaxCriticalType { None = 0, Critical = 1, Super = 2, Ultimate = 3, Hyper = 4, Exceed = 5, Unlimited = 6 };
HALBERD_ENUM_NAMES(EMaxCriticalType, None, Critical, Super, Ultimate, Hyper, Exceed, Unlimited)

struct DamageInfo {
    BigInteger damageToGive;
    /// The extra skill's damage carried by the hit: the base of its damage over time and delayed extra hit.
    BigInteger damageToGive_2;
    /// Weight in the guild-raid score: 1 for a basic attack, 3 for a skill.
    float guildRaiddamageRate = 0;
    bool isCritical = false;
    bool isSuper = false;
    bool isUltimate = false;
    bool isHyper = false;
    bool isExceed = false;
    bool isUnlimited = false;
    bool isInstant = false;
    int32_t maxCriticalType = 0;
    /// Skill index minus one: -1 for a basic attack, 0 to 2 for skills 1 to 3.
    int32_t iSkillIdx = 0;
    bool isExSkillUse = false;
    bool isDoubleAttack = false;
};

} // namespace game
