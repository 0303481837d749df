/*
 * Finds the right pool for a request and leaves the work to it. The static calls go through
 * Instance(), which creates a manager when there is none, and walk its pools in order, the first
 * match by name, template or held copy winning. Pool itself asks Current() for the message flags,
 * so that reading a flag does not create a manager.
 */
#include "game/shell/PoolsManager.h"

#include <algorithm>

#include "engine/Message.h"
#include "engine/Scene.h"
#include "game/shell/Debug.h"

namespace game {

PoolsManager* PoolsManager::Current() {
    // The cached reference gives null once its manager is destroyed, and the scene is then
    // searched again.
    if (PoolsManager* live = instance.get()) return live;
    instance = engine::Ref<PoolsManager>(engine::FindObjectOfType<PoolsManager>());
    return instance.get();
}

PoolsManager* PoolsManager::Instance() {
    if (PoolsManager* live = Current()) return live;
    auto& created = engine::SceneObject::Create("Pool manager").AddComponent<PoolsManager>();
    instance = engine::Ref<PoolsManager>(created);
    return &created;
}

void PoolsManager::Start() {
    // The index and the size read on each pass allow for that: push_back may invalidate iterators,
    // and a pool added meanwhile is filled in the same loop.
    for (size_t i = 0; i < pools.size(); ++i) // a pool may register another while it fills
        if (auto pool = pools[i]) pool->Initialize();
}

Pool* PoolsManager::operator[](std::string_view name) const {
    for (const auto& pool : pools)
        if (pool && pool->IsNamed(name)) return pool.get();
    return nullptr;
}

std::vector<engine::TemplateRef> PoolsManager::Templates() const {
    std::vector<engine::TemplateRef> out;
    for (const auto& pool : pools)
        if (pool) out.push_back(pool->template_);
    return out;
}

std::shared_ptr<Pool> PoolsManager::CreatePool(const engine::TemplateRef& templateRef) {
    auto pool = std::make_shared<Pool>(templateRef);
    RegisterPool(pool);
    return pool;
}

void PoolsManager::RegisterPool(std::shared_ptr<Pool> pool) {
    if (!pool) return;
    auto& list = Instance()->pools;
    // Compares pointers, not templates. Two pools of one template can both be listed, and lookups
    // then find the earlier one.
    if (std::find(list.begin(), list.end(), pool) == list.end()) list.push_back(std::move(pool));
}

engine::SceneObject* PoolsManager::Spawn(std::string_view name, engine::Vector3 position,
                                         engine::Quaternion rotation) {
    Pool* pool = (*Instance())[name];
    if (!pool) return nullptr;
    // Place is called even with null, since it writes the warning.
    return pool->Place(pool->Pop(), position, rotation);
}

engine::SceneObject* PoolsManager::Spawn(const engine::TemplateRef& templateRef, engine::Vector3 position,
                                         engine::Quaternion rotation) {
    for (const auto& pool : Instance()->pools) {
        if (!pool || pool->template_ != templateRef) continue;
        engine::SceneObject* copy = pool->Pop();
        // Null is kept from Place here so that nothing is logged. The search ends at the first
        // pool of the template even when that one is exhausted.
        return copy ? pool->Place(copy, position, rotation) : nullptr;
    }
    return nullptr;
}

void PoolsManager::Despawn(engine::SceneObject& copy) {
    for (const auto& pool : Instance()->pools) {
        if (!pool) continue;
        const bool holds = std::any_of(pool->spawned.begin(), pool->spawned.end(),
                                       [&copy](const auto& ref) { return ref.get() == &copy; });
        if (holds) {
            pool->Despawn(copy);
            return;
        }
    }
}

void PoolsManager::DespawnAll() {
    for (const auto& pool : Instance()->pools)
        if (pool) pool->DespawnAll();
}

void PoolsManager::RemovePool(std::string_view name) {
    auto& list = Instance()->pools;
    auto it = std::find_if(list.begin(), list.end(), [name](const auto& p) { return p && p->IsNamed(name); });
    // Drops the manager's share of the pool; a caller still holding the pointer from CreatePool
    // keeps the pool alive.
    if (it != list.end()) list.erase(it);
}

} // namespace game
