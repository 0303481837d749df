// One pool of one template: ready copies kept hidden and handed out on demand, instead of creating and
// destroying an object each time an effect or projectile shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace game {

enum class DespawnMode {
    Deactivate = 0, // a returned copy is switched off
    Move = 1,       // a returned copy stays on and is parked at the pool's despawn position
};

/// Bit flags.
enum class ComponentHandlingType : int { playOnSpawn = 1, stopOnDespawn = 2 };
inline bool HasFlag(int flags, ComponentHandlingType flag) {
    return (flags & static_cast<int>(flag)) != 0;
}

class Pool {
public:
    Pool() = default;
    /// A pool of one copy of the template.
    explicit Pool(engine::TemplateRef templateRef);

    /// The template (`template` in the scene data).
    engine::TemplateRef template_;
    std::string id;
    DespawnMode mode = DespawnMode::Deactivate;
    engine::Vector3 despawnPos{-100, -100, -100};
    /// Copies ready to hand out, oldest first.
    std::vector<engine::Ref<engine::SceneObject>> despawned;
    /// Copies handed out.
    std::vector<engine::Ref<engine::SceneObject>> spawned;
    engine::Ref<engine::SceneObject> m_Root;
    bool allowGrowth = true;
    bool debugMessages = true;
    bool useCustomRoot = false;
    int audioSourceHandling = 3;
    int particleSystemHandling = 3;
    std::int32_t size = 0;
    bool playOnSpawn = false, stopOnDespawn = false;
    /// The template has a sound source / a particle system; taken from the first copy made.
    bool Audio = false;
    bool Particles = false;

    const engine::TemplateRef& Template() const { return template_; }
    void SetTemplate(engine::TemplateRef t) { template_ = std::move(t); }
    /// The template's name, or "None" without one.
    std::string poolName() const;
    /// poolName() == name, without building the name.
    bool IsNamed(std::string_view name) const;
    size_t spawnedCount() const { return spawned.size(); }
    size_t leftCount() const { return despawned.size(); }
    size_t totalCount() const { return spawned.size() + despawned.size(); }
    bool Empty() const { return despawned.empty(); }
    /// A plain object: neither sound nor particles.
    bool GO() const { return !Audio && !Particles; }

    /// Creates the root and the copies up to `size`. A missing template is logged once and skipped.
    void Initialize();
    /// Growth: one more ready copy, only when empty and allowed to grow.
    void AddewObject();
    /// The oldest ready copy, now handed out (switched on in Deactivate mode); null when none is left.
    engine::SceneObject* Pop();
    /// A copy placed at the position and rotation, told "OnSpawn", its sounds and particles started.
    engine::SceneObject* Spawn(engine::Vector3 position, engine::Quaternion rotation);
    template <class T> T* Spawn(engine::Vector3 position, engine::Quaternion rotation) {
        engine::SceneObject* copy = Spawn(position, rotation);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    /// Takes a handed-out copy back and hides it; anything else is left alone.
    void Push(engine::SceneObject& copy);
    /// Push, then "OnDespawn" and the sounds and particles stopped.
    void Despawn(engine::SceneObject& copy);
    /// Every handed-out copy back, without messages.
    void DespawnAll();
    /// Destroys the ready copies; handed-out ones stay.
    void ClearAndDestroy();

private:
    friend class PoolsManager;
    engine::SceneObject* MakeCopy();
    void Hide(engine::SceneObject& copy);
    engine::SceneObject* Place(engine::SceneObject* copy, engine::Vector3 position,
                               engine::Quaternion rotation);
    bool probed_ = false;
};

} // namespace game
