// Michael's animator in the fallen-angel arena: idle before and after the run, attacking during it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class FallenAngelAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

    void PlayIdleAnimation();
    void PlayAttackAnimation();
};

} // namespace game
