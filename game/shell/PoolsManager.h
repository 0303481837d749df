// Every object pool of the scene: callers ask for a copy of a template (by template or by its name) at a
// position and rotation, and give the copy back when done. The pools are scene data.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/Pool.h"

namespace game {

class PoolsManager : public Singleton<PoolsManager> {
public:
    /// The live manager: cached, else the scene's, else a new object "Pool manager" carrying one.
    static PoolsManager* Instance();
    /// The live manager when there is one; never creates one.
    static PoolsManager* Current();

    std::vector<std::shared_ptr<Pool>> pools;
    /// Off: neither the growth warning nor "No such object left" is written.
    bool debugMessages = true;
    /// Whether copies are told "OnSpawn" and "OnDespawn".
    bool spawnDespawnMessages = true;

    /// The first pool of that name, or null.
    Pool* operator[](std::string_view name) const;
    /// The templates of all pools, in pool order.
    std::vector<engine::TemplateRef> Templates() const;

    static std::shared_ptr<Pool> CreatePool(const engine::TemplateRef& templateRef);
    /// Appends the pool unless it is already there.
    static void RegisterPool(std::shared_ptr<Pool> pool);
    /// A copy from the pool of that name; null (and "No such object left") when none can be had.
    static engine::SceneObject* Spawn(std::string_view name, engine::Vector3 position,
                                      engine::Quaternion rotation);
    /// A copy from the first pool of that template; null, silently, when none can be had.
    static engine::SceneObject* Spawn(const engine::TemplateRef& templateRef, engine::Vector3 position,
                                      engine::Quaternion rotation);
    /// Gives a handed-out copy back to its pool; anything else is left alone.
    static void Despawn(engine::SceneObject& copy);
    static void DespawnAll();
    static void RemovePool(std::string_view name);

protected:
    void Start() override;
};

} // namespace game
