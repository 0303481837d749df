/*
 * Turns keys, a direction held by the caller and touches into what the own hero acts on. Attack,
 * skill and touch-walk wishes are left as flags and values in UIManager and are dropped when there
 * is none, while the keys' walk goes straight to the hero. Nothing is remembered here: direction
 * and step clock belong to the caller, who must pass the same two variables every frame.
 */
#include "game/modes/ModeInput.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/PostEffectVolume.h"
#include "engine/Time.h"
#include "game/battle/HeroIdentity.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"

namespace game::modeinput {

namespace {

constexpr float kMoveStep = 0.15f;

bool IsZero(engine::Vector3 v) { return v.sqrMagnitude() <= 1e-10f; }

engine::Vector3 Normalised(engine::Vector3 v) { return v.magnitude() <= 1e-5f ? engine::Vector3::zero() : v.normalized(); }

} // namespace

void ReadyForAttack() {
    if (UIManager* ui = UIManager::Instance()) ui->IsTouchedForAttackRecently = true;
}

void ReadyForSkill(int skillIndex) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->IsTouchedForAttackRecently = true;
        ui->SelectedSkillIndex = skillIndex;
    }
}

void ReadyForMove(engine::Vector3 targetPosition) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->IsTouchedForMoveRecently = true;
        ui->MoveDestination = targetPosition;
    }
}

void StopMove(const HeroIdentity* hero) {
    if (hero) ReadyForMove(hero->transform().position());
}

void MovementStep(HeroIdentity& hero, engine::Vector3& inputDirection, float& passed, engine::PostEffectVolume* effects) {
    if (hero.IsAttacking()) {
        // Filling the clock makes the first frame after the attack take a step at once instead of
        // waiting another 0.15 s.
        passed = kMoveStep;
        return;
    }
    using engine::Input;
    using engine::KeyCode;
    if (!CommonUtil::IsInputForcers() && (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::A) ||
                                          Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::S))) {
        // Opposite keys cancel, and since the result replaces the caller's direction, holding just
        // A and D also drops one set elsewhere.
        engine::Vector3 d{};
        if (Input::GetKey(KeyCode::D)) d = d + engine::Vector3::right();
        if (Input::GetKey(KeyCode::A)) d = d - engine::Vector3::right();
        if (Input::GetKey(KeyCode::W)) d = d + engine::Vector3::forward();
        if (Input::GetKey(KeyCode::S)) d = d - engine::Vector3::forward();
        inputDirection = Normalised(d);
    }
    if (passed >= kMoveStep) {
        if (!IsZero(inputDirection)) {
            engine::Vector3 world = inputDirection;
            // Only the camera's heading counts: with y dropped and the length restored, a forward
            // of (0, -0.7, 0.7) becomes (0, 0, 1), so a tilted camera does not weaken W and S
            // against A and D. Without a main camera the direction runs along the world axes.
            if (const engine::Camera* camera = engine::Camera::main()) {
                const engine::Vector3 f = camera->transform().forward(), r = camera->transform().right();
                world = Normalised(Normalised({r.x, 0, r.z}) * inputDirection.x + Normalised({f.x, 0, f.z}) * inputDirection.z);
            }
            hero.MoveWithDirection(world);
            inputDirection = engine::Vector3::zero();
        }
        if (effects)
            if (OptionManager* options = OptionManager::Instance()) effects->SetEnabled(options->IsPostEffectOn());
        passed = 0;
    }
    passed += engine::Time::deltaTime();
}

std::optional<engine::Vector3> TouchMoveTarget(engine::Vector2 screenPosition, unsigned layers) {
    OptionManager* options = OptionManager::Instance();
    // Without an OptionManager, touch-move counts as switched on.
    if (options && !options->IsTouchMoveOn()) return std::nullopt;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPosition), hit, 1e30f, layers)) return std::nullopt;
    return hit.point;
}

} // namespace game::modeinput
