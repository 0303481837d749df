#include "game/ui/common/ParticleCollisionSpawner.h"

#include "engine/SceneObject.h"
#include "game/shell/PoolsManager.h"

namespace game {

void ParticleCollisionSpawner::Start() { part = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>()); }

void ParticleCollisionSpawner::OnParticleCollision(engine::SceneObject& other) {
    engine::ParticleSystem* system = part.get();
    if (!system) return;
    const int count = system->GetCollisionEvents(other, collisionEvents);
    for (int i = 0; i < count; ++i) {
        const engine::ParticleCollisionEvent& hit = collisionEvents[static_cast<size_t>(i)];
        for (const engine::TemplateRef& effect : EffectsOnCollision) {
            engine::SceneObject* spawned =
                PoolsManager::Spawn(effect, hit.intersection + hit.normal * Offset, engine::Quaternion::identity());
            if (!spawned) continue;
            if (UseFirePointRotation)
                spawned->transform().LookAt(transform().position());
            else
                spawned->transform().LookAt(hit.intersection + hit.normal);
        }
    }
}

} // namespace game
