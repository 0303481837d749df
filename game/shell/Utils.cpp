/*
 * Hangs a new root under the shared parent; only the parent is looked up, so repeating a name
 * makes another root.
 */
#include "game/shell/Utils.h"

namespace game {

engine::SceneObject& Utils::CreateRoot(const std::string& name) {
    engine::SceneObject* instances = engine::SceneObject::Find("Instances");
    if (!instances) instances = &engine::SceneObject::Create("Instances");
    return engine::SceneObject::Create(name + "_Root", instances);
}

} // namespace game
