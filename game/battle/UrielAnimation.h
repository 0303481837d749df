// Uriel's figure in the fallen-angel arena: it only animates; its soldiers take the hits.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class UrielAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;

    void PlayIdleAnimation();
    void PlayAttackAnimation();
};

/// Clears every trigger, then sets one: the bosses' animators never queue two states.
void PlayOnly(engine::Animator* animator, const char* trigger);

} // namespace game
