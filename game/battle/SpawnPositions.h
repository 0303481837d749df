// The spawn points of a map scene; the monster controllers read them after the map loads.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class SpawnPositions : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> SpawnPositionList;
};

} // namespace game
