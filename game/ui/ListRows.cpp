/*
 * Copies the live children into a separate list first, since destroying one may change the child
 * list being walked; null and already destroyed children are skipped.
 */
#include "game/ui/ListRows.h"

#include <vector>

#include "engine/SceneObject.h"

namespace game {

void DestroyRows(engine::SceneObject& parent) {
    std::vector<engine::SceneObject*> rows;
    for (const auto& child : parent.children())
        if (child && !child->IsDestroyed()) rows.push_back(child.get());
    for (engine::SceneObject* row : rows) engine::Destroy(*row);
}

} // namespace game
