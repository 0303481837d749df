// The spawn points of a map scene; the monster controllers read them after the map loads. Actors that
// spawn or respawn take the least crowded points.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class BaseMobController;
class HeroIdentity;

class SpawnPositions : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> SpawnPositionList;
};

struct ScoredSpawnPoint {
    engine::Vector3 point;
    float score;
};

/// Each of the controller's spawn points scored by its crowding: 1 / d² to each of its monsters, and to
/// the hero when one is given.
std::vector<ScoredSpawnPoint> ScoreSpawnPoints(const BaseMobController& controller, const HeroIdentity* hero);

/// One of the least crowded quarter of the points, drawn uniformly (the least crowded when there are
/// fewer than four); the fallback without points.
engine::Vector3 LeastCrowded(std::vector<ScoredSpawnPoint> scored, engine::Vector3 fallback);

} // namespace game
