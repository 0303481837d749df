// The player's four buffs (auto play, attack, speed, gold): times the temporary ones a rewarded video
// grants and turns a buff tier into the multiplier the stat engine uses. The tiers live in the profile;
// the passed times here are saved with the profile so a temporary buff resumes where it stopped.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/shell/Enum.h"

namespace game {

enum class BuffTier {
    NONE = 0,
    BUFF_TIER_FREE = 1, // the temporary buff: lasts its duration, then falls back to NONE
    BUFF_TIER_1 = 2,
    BUFF_TIER_2 = 3,
    BUFF_TIER_3 = 4,
    BUFF_TIER_4 = 5,
    BUFF_TIER_5 = 6,
};
HALBERD_ENUM_NAMES(BuffTier, NONE, BUFF_TIER_FREE, BUFF_TIER_1, BUFF_TIER_2, BUFF_TIER_3, BUFF_TIER_4,
                   BUFF_TIER_5)

enum class BuffType { NONE = 0, ATK = 1, GOLD = 2, SPEED = 3 };
HALBERD_ENUM_NAMES(BuffType, NONE, ATK, GOLD, SPEED)

class BuffManager : public engine::Behaviour {
public:
    /// The live component: the one that woke last, else the first in the loaded scenes.
    static BuffManager* Instance();

    float AutoEnablePassed = 0;
    float DebugTimeRate = 0.3f; // factor on every duration on development project types
    float AttackBuffPassed = 0;
    float SpeedBuffPassed = 0;
    float GoldBuffPassed = 0;

    // The durations in seconds; shortened by DebugTimeRate on DevServer_Dev and DevServer_QA.
    float AutoEnableDuration() const { return Scaled(_autoEnableDuration); }
    float attackBuffDuration() const { return Scaled(_attackBuffDuration); }
    float speedBuffDuration() const { return Scaled(_speedBuffDuration); }
    float goldBuffDuration() const { return Scaled(_goldBuffDuration); }
    /// Scene settings of the component.
    void SetDurations(float autoEnable, float attack, float speed, float gold);

    // Seconds left of a temporary buff (tier exactly 1), truncated; 0 otherwise.
    int32_t AutoEnableTimeLeftSecond() const;
    int32_t AttackBuffTimeLeftSecond() const;
    int32_t SpeedBuffTimeLeftSecond() const;
    int32_t GoldBuffTimeLeftSecond() const;

    static bool GetAutoEnabled(int32_t buffTier, bool isLocal) { return buffTier != 0; }
    /// 10, 10, 25, 75, 250, 1000 for tiers 1 to 6; 1 for any other tier.
    static int32_t GetAttackBuffValue(int32_t buffTier, bool isLocal);
    static int32_t GetGoldBuffValue(int32_t buffTier, bool isLocal);
    /// 10 once the newbie bundle was bought, else 0.
    static int32_t GetAttackPackageValue();
    static int32_t GetGoldPackageValue();
    static int32_t GetTotalAttackBuffValue(int32_t buffTier, bool isLocal);
    static int32_t GetTotalGoldBuffValue(int32_t buffTier, bool isLocal);
    /// 4 with any speed tier, else 2.
    static float GetSpeedBuffValue(int32_t buffTier, bool isLocal) { return buffTier != 0 ? 4.0f : 2.0f; }

    /// Gives the temporary tier to a buff that has none; a permanent tier is never lowered.
    void StartTemporrayBuff(BuffType buffType);
    /// Makes the numbers that depend on the buffs be computed again.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<BuffManager> instance;
    float _autoEnableDuration = 900;
    float _attackBuffDuration = 900;
    float _speedBuffDuration = 900;
    float _goldBuffDuration = 900;

    float Scaled(float duration) const;
    static int32_t TimeLeft(int32_t tier, float duration, float passed);
    static int32_t TierMultiplier(int32_t buffTier);
    static int32_t NewbiePackageValue();
};

} // namespace game
