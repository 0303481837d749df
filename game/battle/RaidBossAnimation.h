// The boss figure of the raid and the guild raid: a visual only, since raid damage is booked on the
// hero. Idle in the room, attacking during the run, dying on a won raid.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

namespace game {

class RaidBossAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> attackAudioSource;
    engine::Ref<engine::AudioSource> dieAudioSource;

    void PlayIdleAnimation();
    void PlayAttackAnimation();
    void PlayDieAnimation();
};

} // namespace game
