// One-line spawn and give-back through the pools.
#pragma once

#include "engine/Math.h"
#include "engine/Resources.h"
#include "game/shell/PoolsManager.h"

namespace game {

class Extentions {
public:
    static engine::SceneObject* Spawn(const engine::TemplateRef& templateRef, engine::Vector3 position,
                                      engine::Quaternion rotation) {
        return PoolsManager::Spawn(templateRef, position, rotation);
    }
    template <class T>
    static T* Spawn(const engine::TemplateRef& templateRef, engine::Vector3 position,
                    engine::Quaternion rotation) {
        // Without an explicit template argument the call picks the plain overload above, since T
        // cannot be deduced from the arguments.
        engine::SceneObject* copy = Spawn(templateRef, position, rotation);
        // The check keeps GetComponent from being called on a null copy, so a failed spawn reaches
        // the caller as a null T*.
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    static void Despawn(engine::SceneObject& copy) { PoolsManager::Despawn(copy); }
};

} // namespace game
