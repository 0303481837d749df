// The pet of the stage battle: it shows the main pet's model and trots after the hero. It never fights;
// the pet's bonuses reach the battle through the stat engine.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class NavAgent;
class SceneObject;
} // namespace engine

namespace game {

class PetAnimation : public engine::Behaviour {
public:
    /// Beyond this distance to the hero the pet runs after it.
    static constexpr float kFollowDistance = 2.5f;

    std::string currentPetId;
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<engine::SceneObject> targetHero;

    bool IsApproaching() const { return isApproaching; }

    /// Shows the model of that pet (none for an empty id); the same id changes nothing.
    void RefreshVisual(const std::string& petId);
    /// Optionally puts the pet behind the hero, then starts following afresh.
    void Reset(bool resetPosition);
    void ApproachTarget();
    void PlayIdleAnimation();
    void PlayRunAnimation();

    void Update() override;

private:
    engine::Routine FollowRoutine();

    bool isApproaching = false;
};

/// Resource path of a pet's model: "pet_01" is "Pets/Visuals/Pet_01".
std::string PetModelPath(const std::string& petId);

} // namespace game
