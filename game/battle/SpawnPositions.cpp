/*
 * Rates a map's spawn points by how near the monsters and the hero stand, then picks a quiet one.
 * ScoreSpawnPoints returns its list in the controller's order, and LeastCrowded takes that list by
 * value, so sorting leaves the caller's copy alone.
 */
#include "game/battle/SpawnPositions.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/BaseMobController.h"

namespace game {

std::vector<ScoredSpawnPoint> ScoreSpawnPoints(const BaseMobController& controller, const HeroIdentity* hero) {
    // Where each monster and the hero stand, worked out once for all the points.
    std::vector<engine::Vector3> standing;
    standing.reserve(controller.MobIdentityList().size());
    for (const auto& mob : controller.MobIdentityList())
        if (mob) standing.push_back(mob->transform().position());
    const engine::Vector3 heroAt = hero ? hero->transform().position() : engine::Vector3{};
    std::vector<ScoredSpawnPoint> scored;
    for (const auto& spawn : controller.SpawnPositionList()) {
        if (!spawn) continue;
        const engine::Vector3 p = spawn->transform().position();
        // Near neighbours dominate: monsters at distances 2 and 4 give 1/4 + 1/16 = 0.3125.
        float score = 0;
        // A monster standing on the point makes it infinitely crowded, as it should.
        for (const engine::Vector3& at : standing) score += 1 / (at - p).sqrMagnitude();
        if (hero) score += 1 / (heroAt - p).sqrMagnitude();
        scored.push_back({p, score});
    }
    return scored;
}

engine::Vector3 LeastCrowded(std::vector<ScoredSpawnPoint> scored, engine::Vector3 fallback) {
    if (scored.empty()) return fallback;
    // Equal scores keep their list order, and points with an infinite score go last.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const ScoredSpawnPoint& a, const ScoredSpawnPoint& b) { return a.score < b.score; });
    // Integer division: 12 points give a pool of 3, while 3 points give 0 and the first is taken
    // without a draw.
    const int pool = static_cast<int>(scored.size()) / 4;
    return scored[pool == 0 ? 0 : static_cast<size_t>(engine::Random::Range(0, pool))].point;
}

} // namespace game
