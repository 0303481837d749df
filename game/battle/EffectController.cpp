/*
 * Works out where a short-lived effect appears and hands it to PoolsManager. The spark methods and
 * the currency bursts all end in Spawn, which ignores an empty template. Sparks are shifted two
 * units against the main camera's view direction, so they need a main camera, while the bursts do
 * not. Awake publishes the shared instance and OnDestroy withdraws it, so callers can get null
 * outside that span.
 */
#include "game/battle/EffectController.h"

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/battle/BaseIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/PoolsManager.h"

namespace game {
namespace {

EffectController* instance = nullptr;

// The random part of a spark's position, drawn x, y, z in this order.
engine::Vector3 SparkJitter() {
    float x = engine::Random::Range(-0.25f, 0.5f);
    float y = engine::Random::Range(1.0f, 1.5f);
    float z = engine::Random::Range(-0.25f, 0.5f);
    return {x, y, z};
}

void Spawn(const engine::TemplateRef& effect, engine::Vector3 at, engine::Quaternion rotation) {
    if (!effect.empty()) PoolsManager::Spawn(effect, at, rotation);
}

} // namespace

EffectController* EffectController::Instance() { return instance; }

void EffectController::Awake() { instance = this; }

void EffectController::OnDestroy() {
    // A controller woken later may already hold the slot, and destroying the older one must not
    // empty it.
    if (instance == this) instance = nullptr;
}

void EffectController::ShowHitEffect(const engine::SceneObject& target, const engine::TemplateRef& effect) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return; // no spark and no draws
    engine::Vector3 jitter = SparkJitter();
    engine::Vector3 scale = target.transform().lossyScale();
    // With a y scale of 2, a y draw of 1.2 lifts the spark 2.4 units, so it stays at body height
    // on large targets.
    engine::Vector3 at = target.transform().position() + engine::Vector3{jitter.x, jitter.y * scale.y, jitter.z * scale.z} -
                         camera->transform().forward() * 2;
    Spawn(effect, at, engine::Quaternion::identity());
}

void EffectController::ShowHitEffect(const engine::SceneObject& target, bool isHeroAttack) {
    if (!hitEffects.empty()) ShowHitEffect(target, hitEffects[0]);
    // Every hero-side hit pays berserk gold, and shows it.
    if (!isHeroAttack) return;
    // This runs even when the spark was skipped for lack of a camera.
    if (auto* stage = IngameMainController::Instance(); stage && stage->IsBerserk()) ShowGoldEffect(target);
}

void EffectController::ShowHitEffect(const engine::Component& attacker) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || hitEffects.empty()) return;
    const engine::Transform& t = attacker.transform();
    engine::Vector3 at = t.position() + t.forward() * 5 + SparkJitter() - camera->transform().forward() * 2;
    Spawn(hitEffects[0], at, engine::Quaternion::identity());
}

void EffectController::ShowBurst(size_t index, const engine::SceneObject& target, float height) {
    // A shorter list means no burst for the currencies beyond its end.
    if (index >= goldEffects.size()) return;
    engine::Vector3 at = target.transform().position() + engine::Vector3{0, height * target.transform().lossyScale().y, 0};
    Spawn(goldEffects[index], at, engine::Quaternion::Euler(-90, 0, 0));
}

void EffectController::ShowGoldEffect(const engine::SceneObject& target, bool) { ShowBurst(0, target, 2); }
void EffectController::ShowSkyStoneEffect(const engine::SceneObject& target) { ShowBurst(1, target, 1); }
void EffectController::ShowSkyEmberEffect(const engine::SceneObject& target) { ShowBurst(2, target, 1); }

} // namespace game
