// The one place that spawns short-lived battle effects from the object pools: hit sparks on targets and
// in front of attackers, and the currency bursts above targets.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class SceneObject;
}

namespace game {

class BaseIdentity;

class EffectController : public engine::Behaviour {
public:
    /// The last one woken.
    static EffectController* Instance();

    /// Entry 0 is the hit spark.
    std::vector<engine::TemplateRef> hitEffects;
    /// 0 gold burst, 1 sky-stone burst, 2 sky-ember burst.
    std::vector<engine::TemplateRef> goldEffects;

    /// The hit spark at a target.
    void ShowHitEffect(const engine::SceneObject& target, bool isHeroAttack);
    void ShowHitEffect(const engine::SceneObject& target, const engine::TemplateRef& effect);
    /// The hit spark five units in front of the attacker (an actor or the echo).
    void ShowHitEffect(const engine::Component& attacker);
    void ShowGoldEffect(const engine::SceneObject& target, bool many = false);
    void ShowSkyStoneEffect(const engine::SceneObject& target);
    void ShowSkyEmberEffect(const engine::SceneObject& target);

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowBurst(size_t index, const engine::SceneObject& target, float height);
};

} // namespace game
