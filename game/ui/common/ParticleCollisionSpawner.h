// Spawns effects where the particles of its object's particle system hit something: at the hit point
// moved along the surface normal, facing the emitter or away from the surface.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace game {

class ParticleCollisionSpawner : public engine::Behaviour, public engine::ParticleCollisionListener {
public:
    std::vector<engine::TemplateRef> EffectsOnCollision;
    /// Distance from the surface along its normal.
    float Offset = 0;
    /// Face the emitter instead of away from the surface.
    bool UseFirePointRotation = false;
    engine::Ref<engine::ParticleSystem> part;
    /// Reused between collisions.
    std::vector<engine::ParticleCollisionEvent> collisionEvents;

    void OnParticleCollision(engine::SceneObject& other) override;

protected:
    void Start() override;
};

} // namespace game
