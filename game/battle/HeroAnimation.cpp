/*
 * Builds the hero's model from class, weapon, costume, orb and wing, then walks and animates it.
 * RefreshVisual replaces the model and with it the references into it, so the parts are mounted
 * again on the new one. Walking runs as one approach routine at a time, which checks the distance
 * every quarter second. The attack methods set an animator trigger and start routines that time
 * effects, sounds and camera shake by the attack speed. Start records how the skill effects are
 * placed, and PlaySkillEffect restores that placement, so Start has to run before the first skill.
 */
#include "game/battle/HeroAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/UserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

using engine::Vector3;

constexpr float kBaseMoveSpeed = 8;
constexpr float kApproachCheckSeconds = 0.25f;
const Vector3 kSkill1ModelTop{0, 5.5f, 0};
const Vector3 kSkill1FeverTop{0, 4.5f, 0};
const Vector3 kWingPosition{-0.4f, -0.75f, 0};

// An attack speed of 0 or below would stretch the effect's wait forever.
float PlaybackSpeed(float speed) {
    return speed > 0 ? speed : 1.0f;
}

// An id without its first character ("class_01" is "lass_01"); empty for an empty id.
std::string WithoutFirst(const std::string& id) {
    return id.empty() ? std::string() : id.substr(1);
}

void PlaceAtLocalOrigin(engine::SceneObject& object) {
    object.transform().SetLocalPosition(Vector3::zero());
    object.transform().SetLocalRotation(engine::Quaternion::identity());
}

// Searches depth first, the root included, and returns the first match. A destroyed child is
// skipped together with everything below it.
engine::SceneObject* FindNamed(engine::SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const auto& child : root.children())
        if (!child->IsDestroyed())
            if (auto* found = FindNamed(*child, name)) return found;
    return nullptr;
}

std::string WingPreferenceKey() {
    // The player id keeps the wing setting separate for each account on a device.
    const UserModel* user = ServerNetworkManager::LiveUser();
    return (user ? user->PlayerId : std::string()) + "_isWingVisualActive";
}

} // namespace

// The aura hangs under the hero but must not turn with it. Doing this in LateUpdate lets it undo
// turns already made in the frame's Update calls.
void AuraVisual::LateUpdate() {
    transform().SetRotation(engine::Quaternion::identity());
}

void OrbVisual::Update() {
    _degree += engine::Time::deltaTime() * _speed;
    if (_degree >= 360) _degree -= 360;
    const float a = _degree; // used as radians, as the orb always circled
    // The x swing runs from -1.5 to 0.5 times the spacing, y from -1 to 1 and z from 2 to 4, with
    // z at half the pace of the other two.
    transform().SetLocalPosition({(std::cos(2 * a) - 0.5f) * _spacing, std::sin(2 * a), std::cos(a) + 3});
}

// --- model build

void HeroAnimation::RefreshVisual(const std::string& classId, const std::string& weaponId,
                                  const std::string& costumeBodyId, const std::string& costumeWeaponId,
                                  const std::string& orbId, int wingIndex, bool forceChange) {
    // An empty class id alone does not cause a rebuild, so a caller can change just the weapon.
    // With a class id given, taking a body costume off counts as a change too, because the empty
    // id differs from the stored one.
    const bool rebuild = forceChange || (!classId.empty() &&
                                         (classId != currentClassId || costumeBodyId != _equipCostumeBodyId));
    if (rebuild) {
        // The wings belong to the hero: take them off the old model before it goes.
        for (const auto& wing : wingList)
            if (wing) {
                wing->SetParent(&gameObject(), false);
                wing->SetActive(false);
            }
        if (characterVisual) engine::Destroy(characterVisual.get());
        // These all point into the model just destroyed. Empty references make ChangeWeapon and
        // ChangeOrb look up the mesh and build their mounts again on the new model.
        characterVisual.reset();
        weaponVisual.reset();
        _equipCostumeWeaponParent.reset();
        _equipCostumeWeaponTran.reset();
        _equipOrbParent.reset();
        animator.reset();

        const bool isCostume = !costumeBodyId.empty();
        if (!isCostume && classId.empty()) {
            Debug::LogError("HeroAnimation: no class and no body costume to build the hero's model from");
            return;
        }
        // The capital stands in for the id's first letter: "class_01" gives
        // "Heroes/Visuals/Class_01". A body costume replaces the class model altogether and uses
        // its id unchanged.
        const std::string path =
            isCostume ? "CostumeBody/Visuals/" + costumeBodyId : "Heroes/Visuals/C" + WithoutFirst(classId);
        engine::SceneObject* model = engine::Resources::Instantiate(path, &gameObject());
        if (!model) return; // logged by the template registry; the next refresh tries again
        PlaceAtLocalOrigin(*model);
        if (!isCostume) model->transform().SetLocalScale(Vector3::one());
        characterVisual = model;
        animator = model->GetComponentInChildren<engine::Animator>(true);

        ChangeWeapon(weaponId, costumeWeaponId);
        PlaceWing(wingIndex);
        if (!orbId.empty()) ChangeOrb(orbId);
        currentClassId = classId;
        _equipCostumeBodyId = costumeBodyId;
    }
    const bool costumeChanged = !costumeWeaponId.empty() && costumeWeaponId != _equipCostumeWeapon;
    // This also catches a costume weapon being taken off: while one is worn currentWeaponId is
    // empty, so "weapon_07" differs from it and ChangeWeapon brings the plain weapon back.
    const bool weaponChanged = !weaponId.empty() && weaponId != currentWeaponId;
    if (costumeChanged || weaponChanged || forceChange) ChangeWeapon(weaponId, costumeWeaponId);
}

// Wings count as shown until the player's preference says otherwise. The wing is hung on the
// model's fx_center node so that it follows the body; a bad index, an empty slot or a model
// without that node leaves the hero without wings. Other wings are not hidden here, as
// RefreshVisual has done that before.
void HeroAnimation::PlaceWing(int wingIndex) {
    if (!engine::Prefs::HasKey(WingPreferenceKey())) engine::Prefs::SetInt(WingPreferenceKey(), 1);
    if (engine::Prefs::GetInt(WingPreferenceKey(), 1) != 1) return;
    if (wingIndex < 0 || static_cast<size_t>(wingIndex) >= wingList.size()) return;
    engine::SceneObject* wing = wingList[static_cast<size_t>(wingIndex)].get();
    engine::SceneObject* anchor = characterVisual ? FindNamed(*characterVisual, "fx_center") : nullptr;
    if (!wing || !anchor) return;
    wing->SetParent(anchor, false);
    wing->SetActive(true);
    wing->transform().SetLocalPosition(kWingPosition);
    wing->transform().SetLocalEulerAngles({0, -90, -180});
}

// The mesh is found by its WeaponVisual component and remembered until a rebuild clears the
// reference.
void HeroAnimation::FindWeaponMesh() {
    if (weaponVisual || !characterVisual) return;
    if (auto* mesh = characterVisual->GetComponentInChildren<WeaponVisual>(true))
        weaponVisual = &mesh->gameObject();
}

// Switches between two exclusive states: the plain weapon mesh with its texture, or that mesh
// hidden and a costume weapon on its own mount. Each state clears the id recorded for the other,
// which lets RefreshVisual notice a later switch back.
void HeroAnimation::ChangeWeapon(const std::string& weaponId, const std::string& costumeWeaponId, bool) {
    FindWeaponMesh();
    if (!_equipCostumeWeaponParent && weaponVisual) {
        // The mount goes beside the weapon mesh, not under it, so hiding the mesh does not hide
        // the costume weapon as well.
        engine::SceneObject* root =
            engine::Resources::Instantiate("CostumeWeapon/costumeWeaponRoot", weaponVisual->parent());
        if (root) {
            PlaceAtLocalOrigin(*root);
            _equipCostumeWeaponParent = root->childCount() > 0 ? root->GetChild(0) : root;
        }
    }

    if (costumeWeaponId.empty()) {
        if (weaponVisual) weaponVisual->SetActive(true);
        // The costume weapon is only hidden with its mount; it is destroyed when the next one is
        // put on.
        if (_equipCostumeWeaponParent) _equipCostumeWeaponParent->SetActive(false);
        SetWeaponTexture(weaponId);
        currentWeaponId = weaponId;
        _equipCostumeWeapon.clear();
        SelectDefaultAttackEffect(weaponId);
        return;
    }

    if (_equipCostumeWeaponTran) engine::Destroy(_equipCostumeWeaponTran.get());
    _equipCostumeWeaponTran.reset();
    if (weaponVisual) weaponVisual->SetActive(false);
    if (_equipCostumeWeaponParent) {
        _equipCostumeWeaponParent->SetActive(true);
        // keeps the placement the costume weapon has in its template
        _equipCostumeWeaponTran = engine::Resources::Instantiate("CostumeWeapon/Visuals/" + costumeWeaponId,
                                                                 _equipCostumeWeaponParent.get());
    }
    _equipCostumeWeapon = costumeWeaponId;
    currentWeaponId.clear();
    if (defaultAttackEffectIndex >= 0 &&
        static_cast<size_t>(defaultAttackEffectIndex) < defaultAttackEffectList.size())
        selectAttackEffect = defaultAttackEffectList[static_cast<size_t>(defaultAttackEffectIndex)];
    // An entry for this costume weapon decides the attack effect. Without one the effect follows
    // the number of the weapon underneath, as if no costume were worn.
    for (const auto& info : costumeWeaponAttackEffectInfo)
        if (info.CostumeWeapon == costumeWeaponId) {
            selectAttackEffect = info.AttackEffect;
            return;
        }
    SelectDefaultAttackEffect(weaponId);
}

void HeroAnimation::SetWeaponTexture(const std::string& weaponId) {
    auto* mesh = weaponVisual ? weaponVisual->GetComponent<WeaponVisual>() : nullptr;
    if (!mesh || weaponId.empty()) return;
    // "weapon_07" gives "Weapons/Visuals/Weapon_07". If no such template exists, the mesh keeps
    // the texture it has.
    const std::string path = "Weapons/Visuals/W" + WithoutFirst(weaponId);
    if (!engine::Resources::HasTemplate(path)) {
        Debug::LogError("HeroAnimation: no weapon texture \"" + path + "\"");
        return;
    }
    mesh->_MainTex = path;
}

void HeroAnimation::SelectDefaultAttackEffect(const std::string& weaponId) {
    // "weapon_07" is weapon number 7; a number the list does not reach takes its last effect
    const int count = static_cast<int>(defaultAttackEffectList.size());
    // An id too short to carry a number, or one that does not parse, counts as weapon 1. Weapon 7
    // gives index 6, or index 4 in a list of five. The inner max keeps the upper bound at 0 for an
    // empty list, since clamp must not get an upper bound below its lower one.
    const int number = weaponId.size() > 7 ? ParseInt32(std::string_view(weaponId).substr(7)).value_or(1) : 1;
    // In 64 bits: the id may carry any 32-bit number.
    defaultAttackEffectIndex = static_cast<int>(std::clamp<int64_t>(int64_t{number} - 1, 0, std::max(count - 1, 0)));
    selectAttackEffect =
        count > 0 ? defaultAttackEffectList[static_cast<size_t>(defaultAttackEffectIndex)] : nullptr;
}

// Does nothing on a model without a weapon_r node. The mount is built on first use beside the
// weapon mesh and kept for later orbs. An empty id still clears the mount, which is how an orb is
// taken off.
void HeroAnimation::ChangeOrb(const std::string& orbId) {
    if (!characterVisual || !FindNamed(*characterVisual, "weapon_r")) return;
    FindWeaponMesh();
    if (!_equipOrbParent && weaponVisual) {
        if (engine::SceneObject* mount =
                engine::Resources::Instantiate("Orbs/OrbRoot", weaponVisual->parent())) {
            PlaceAtLocalOrigin(*mount);
            mount->transform().SetLocalScale(Vector3::one());
            _equipOrbParent = mount;
        }
    }
    if (!_equipOrbParent) return;
    // one orb at a time: the one shown before makes way
    for (const auto& child : _equipOrbParent->children())
        if (!child->IsDestroyed()) engine::Destroy(child.get());
    if (orbId.empty()) return;
    if (engine::SceneObject* orb =
            engine::Resources::Instantiate("Orbs/Visuals/" + orbId, _equipOrbParent.get())) {
        PlaceAtLocalOrigin(*orb);
        orb->transform().SetLocalScale(Vector3::one() * 0.45f);
    }
}

// The aura hangs on the hero's own object, not on the model, so a model rebuild leaves it in
// place. The old aura goes before the new id is checked, so an empty or unknown id ends with no
// aura.
void HeroAnimation::RefreshVisualAura(const std::string& auraId) {
    if (auraVisual) engine::Destroy(auraVisual.get());
    auraVisual.reset();
    const std::string path = "Auras/Model/" + auraId;
    if (auraId.empty() || !engine::Resources::HasTemplate(path)) return;
    engine::SceneObject* aura = engine::Resources::Instantiate(path, &gameObject());
    if (!aura) return;
    aura->AddComponent<AuraVisual>();
    PlaceAtLocalOrigin(*aura);
    auraVisual = aura;
}

// --- walking speed

float HeroAnimation::WalkingSpeed(const UserModel* user, const InventoryModel* inventory) {
    const LegendaryRelicModel* owned =
        inventory ? inventory->FirstLegendaryRelic(LegendaryRelicType::MOVEMENT_SPEED) : nullptr;
    // The relic gives a percentage while the costumes give plain factors. A 20 percent relic with
    // a body factor of 1.1 and a weapon factor of 1 makes 8 * 1.2 * 1.1 = 10.56. Without a relic
    // or a user the factors are 1.
    const float relic = owned ? 1 + owned->MovementSpeedIncreasePercent() / 100 : 1.0f;
    const auto move = static_cast<size_t>(COSTUME_BUFF::MOVE);
    const float body = user ? user->CostumeBodyBuff[move] : 1.0f;
    const float weapon = user ? user->CostumeWeaponBuff[move] : 1.0f;
    return kBaseMoveSpeed * relic * body * weapon;
}

void HeroAnimation::AdjustMoveSpeed() {
    if (!navMeshAgent) navMeshAgent = GetComponent<engine::NavAgent>();
    if (!navMeshAgent) return;
    const HeroIdentity* hero = heroIdentity.get();
    // The agent keeps this value, so a change of relic or costume needs another call to take
    // effect.
    navMeshAgent->speed =
        WalkingSpeed(hero ? hero->BoundUser() : nullptr, hero ? hero->BoundInventory() : nullptr);
}

float HeroAnimation::MoveSpeed() const {
    return navMeshAgent ? navMeshAgent->speed : 0.0f;
}

// --- approach

void HeroAnimation::StartApproach(engine::Routine routine) {
    // Two approaches at once would compete for the agent's destination and for isApproaching. A
    // stopped routine never reaches its ending, so the onFinish of an interrupted walk is not
    // called.
    approachCoroutine.Stop();
    approachCoroutine = StartCoroutine(std::move(routine));
}

void HeroAnimation::Reset(Vector3 spawnPoint) {
    if (!navMeshAgent) navMeshAgent = GetComponent<engine::NavAgent>();
    if (navMeshAgent) {
        // The destination is replaced along with the position; otherwise the agent would set off
        // from the spawn point toward its old goal.
        navMeshAgent->SetDestination(spawnPoint);
        navMeshAgent->Warp(spawnPoint);
    } else {
        transform().SetPosition(spawnPoint);
    }
    // This has no effect while isDying is set, so the flag must be cleared before Reset for the
    // idle pose to show.
    PlayIdleAnimation();
}

void HeroAnimation::ApproachTargetMob() {
    StartApproach(ApproachTargetIdentityCoroutine());
}
void HeroAnimation::ApproachTargetHero() {
    StartApproach(ApproachTargetIdentityCoroutine());
}

engine::Routine HeroAnimation::ApproachTargetIdentityCoroutine() {
    isApproaching = true;
    // This matches the loop's limit of 25, which is five units squared. A stopping distance above
    // five could halt the agent outside the limit and leave the loop waiting for a target that
    // stands still.
    if (navMeshAgent) navMeshAgent->stoppingDistance = 5;
    for (;;) {
        // the target may fall or change while the hero walks
        const BaseIdentity* target = heroIdentity ? heroIdentity->TargetIdentity() : nullptr;
        if (!target || (target->transform().position() - transform().position()).sqrMagnitude() <= 25) break;
        if (navMeshAgent) navMeshAgent->SetDestination(target->transform().position());
        PlayRunAnimation();
        co_await engine::WaitForSeconds(kApproachCheckSeconds);
    }
    PlayIdleAnimation();
    isApproaching = false;
}

void HeroAnimation::ApproachTarget(Vector3 destination, std::function<void()> onFinish) {
    StartApproach(ApproachTargetCoroutine(destination, std::move(onFinish)));
}

engine::Routine HeroAnimation::ApproachTargetCoroutine(Vector3 destination, std::function<void()> onFinish) {
    isApproaching = true;
    if (navMeshAgent) navMeshAgent->stoppingDistance = 0;
    bool first = true;
    // Ends within one unit of the destination, or once the agent's speed setting is below 0.1. The
    // first flag grants one pass regardless, so a hero without an agent waits a single interval
    // and then finishes. onFinish runs in both cases and is therefore no proof of arrival.
    while ((destination - transform().position()).sqrMagnitude() > 1 &&
           (first || (navMeshAgent && navMeshAgent->speed >= 0.1f))) {
        first = false;
        if (navMeshAgent) navMeshAgent->SetDestination(destination);
        PlayRunAnimation();
        co_await engine::WaitForSeconds(kApproachCheckSeconds);
    }
    PlayIdleAnimation();
    // The callback still sees isApproaching set, as the flag drops only after it returns.
    if (onFinish) onFinish();
    isApproaching = false;
}

void HeroAnimation::ApproachStop() {
    approachCoroutine.Stop();
    // Making the hero's own position the goal halts the agent. Stopping the routine skipped its
    // ending, so the idle pose and the flag are handled here.
    if (navMeshAgent) navMeshAgent->SetDestination(transform().position());
    PlayIdleAnimation();
    isApproaching = false;
}

// --- animation

bool HeroAnimation::CanAnimate() const {
    // Once isDying is set, the Play methods that check this leave the animator alone, so a late
    // attack or run cannot break the death animation, and a second death call does nothing.
    return animator && !isDying;
}

// Uses the animator unchecked, so callers must have passed CanAnimate first.
void HeroAnimation::ResetTriggers(std::initializer_list<const char*> names) {
    for (const char* name : names)
        animator->ResetTrigger(name);
}

void HeroAnimation::PlayIdleAnimation() {
    if (!CanAnimate()) return;
    animator->speed = 1;
    animator->ResetTrigger("Die");
    animator->SetTrigger("Idle");
    // A trigger stays set until a transition consumes it. Left alone, one from an interrupted
    // attack would pull the hero straight out of idle.
    ResetTriggers({"Run", "Attack", "Skill 1", "Skill 2", "Skill 3"});
}

void HeroAnimation::PlayRunAnimation() {
    if (!CanAnimate()) return;
    animator->speed = 1;
    animator->SetTrigger("Run");
}

void HeroAnimation::PlayDieAnimation() {
    if (!CanAnimate()) return;
    isDying = true;
    animator->speed = 1;
    animator->SetTrigger("Die");
    ResetTriggers({"Idle", "Run", "Attack", "Skill 1", "Skill 2", "Skill 3"});
}

void HeroAnimation::PlayDefaultAttackAnimation(float speed) {
    if (!CanAnimate()) return;
    speed = PlaybackSpeed(speed);
    animator->speed = speed;
    animator->SetTrigger("Attack");
    // At speed 2 the wait is 0.11 seconds, which keeps the effect in step with the faster swing.
    StartCoroutine(DefaultAttackEffectCoroutine(0.22f / speed));
}

engine::Routine HeroAnimation::DefaultAttackEffectCoroutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The effect is read after the wait, so a weapon changed in the meantime plays its own.
    if (selectAttackEffect) selectAttackEffect->Play();
}

void HeroAnimation::PlaySkill1AttackAnimation(bool isEx, float speed) {
    if (!CanAnimate()) return;
    StartCoroutine(Skill1Coroutine(isEx, PlaybackSpeed(speed)));
}

// Wind-up, rise and fall each take 0.25 seconds at speed 1, so the sound and the shake come after
// about 0.75 seconds, or 0.375 at speed 2. Only the child visuals are moved; the hero's own
// object, whose position the approach routines measure, stays where it is.
engine::Routine HeroAnimation::Skill1Coroutine(bool isEx, float speed) {
    animator->speed = speed;
    animator->SetTrigger("Skill 1");
    co_await engine::WaitForSeconds(0.25f / speed);
    const float d = 0.25f / speed;
    // the hero leaps, then comes down on the skill's impact
    auto move = [&](Vector3 modelTarget, Vector3 feverTarget, float k) {
        // Checked at every step, because RefreshVisual can replace the model while the skill is
        // running.
        if (characterVisual)
            characterVisual->transform().SetLocalPosition(
                Vector3::Lerp(characterVisual->transform().localPosition(), modelTarget, k));
        if (feverVisual)
            feverVisual->transform().SetLocalPosition(
                Vector3::Lerp(feverVisual->transform().localPosition(), feverTarget, k));
    };
    for (float t = 0; t < d;) {
        t += engine::Time::deltaTime();
        // The lerp starts from the model's present position, not from the ground, so the model
        // rises faster than the curve alone suggests. Halfway through, the factor is 0.5 to the
        // power of 1.5, about 0.35 of the distance still left. The last frame usually passes d,
        // hence the clamp.
        move(kSkill1ModelTop, kSkill1FeverTop, engine::Mathf::Clamp01(std::pow(t / d, 1.5f)));
        co_await engine::NextFrame();
    }
    move(kSkill1ModelTop, kSkill1FeverTop, 1);
    // Plain effects sit at 0 to 2 and their Ex forms at 3 to 5. Here the Ex form replaces the
    // plain effect, whereas skills 2 and 3 play both.
    PlaySkillEffect(isEx ? 3 : 0);
    for (float t = 0; t < d;) {
        t += engine::Time::deltaTime();
        move(Vector3::zero(), Vector3::zero(), engine::Mathf::Clamp01(std::pow(t / d, 2.0f)));
        co_await engine::NextFrame();
    }
    move(Vector3::zero(), Vector3::zero(), 1);
    PlayOneShot(audioSourceAttack.get(), skillAttackSoundList, 0);
    ShakeCamera(skill1ShakeData);
}

void HeroAnimation::PlaySkill2AttackAnimation(bool isEx, float speed) {
    if (!CanAnimate()) return;
    StartCoroutine(Skill2Coroutine(isEx, PlaybackSpeed(speed)));
}

engine::Routine HeroAnimation::Skill2Coroutine(bool isEx, float speed) {
    animator->speed = speed;
    animator->SetTrigger("Skill 2");
    PlayOneShot(audioSourceAttack.get(), skillAttackSoundList, 1);
    // The wait is split so that the Ex effect can start halfway, while the plain one comes after
    // 0.18 seconds at speed 1 in either form.
    co_await engine::WaitForSeconds(0.09f / speed);
    if (isEx) PlaySkillEffect(4);
    co_await engine::WaitForSeconds(0.09f / speed);
    PlaySkillEffect(1);
    ShakeCamera(skill2ShakeData);
}

void HeroAnimation::PlaySkill3AttackAnimation(bool isEx, float speed) {
    if (!CanAnimate()) return;
    StartCoroutine(Skill3Coroutine(isEx, PlaybackSpeed(speed)));
}

engine::Routine HeroAnimation::Skill3Coroutine(bool isEx, float speed) {
    animator->speed = speed;
    animator->SetTrigger("Skill 3");
    PlayOneShot(audioSourceAttack.get(), skillAttackSoundList, 2);
    co_await engine::WaitForSeconds(1 / speed);
    PlaySkillEffect(2);
    if (isEx) {
        // This pause runs in real time, so neither the attack speed nor the game's time scale
        // shortens it. In the Ex form the camera shake comes later by the same amount.
        co_await engine::WaitForSecondsRealtime(0.25f);
        PlaySkillEffect(5);
    }
    ShakeCamera(skill3ShakeData);
}

void HeroAnimation::PlaySkillEffect(int effectIndex) {
    if (effectIndex < 0 || static_cast<size_t>(effectIndex) >= skillAttackEffectList.size()) return;
    const size_t i = static_cast<size_t>(effectIndex);
    engine::ParticleSystem* effect = skillAttackEffectList[i].get();
    if (!effect) return;
    // The effect may still be playing from its last use, and PlaySkillEffectCoroutine has left it
    // under the hero's parent. It is emptied and taken back under the hero before it is placed
    // again.
    effect->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    effect->Clear();
    auto& node = effect->gameObject();
    node.SetParent(&gameObject(), false);
    // Start fills the three placement lists together, so one size check covers them all.
    if (i < _skillAttackEffectPtList.size()) {
        node.transform().SetLocalPosition(_skillAttackEffectPtList[i]);
        node.transform().SetLocalScale(_skillAttackEffectScList[i]);
        node.transform().SetLocalRotation(_skillAttackEffectRtList[i]);
    }
    StartCoroutine(PlaySkillEffectCoroutine(effect));
}

engine::Routine HeroAnimation::PlaySkillEffectCoroutine(engine::Ref<engine::ParticleSystem> effect) {
    co_await engine::NextFrame();
    // The effect can be destroyed during the frame's wait, so the reference is tested again before
    // use.
    if (!effect) co_return;
    effect->Play();
    // the effect stays where it went off while the hero moves on
    effect->gameObject().SetParent(gameObject().parent(), true);
}

void HeroAnimation::ShakeCamera(const ShakeData& shakeData) {
    if (IngameMainController* stage = IngameMainController::Instance()) stage->ShakeCamera(shakeData);
}

void HeroAnimation::PlayOneShot(engine::AudioSource* source,
                                const std::vector<std::shared_ptr<const engine::AudioClip>>& clips,
                                size_t index) {
    // A missing source, a short list or an empty slot just means silence, which lets the skills
    // pass fixed indexes unchecked.
    if (source && index < clips.size() && clips[index]) source->PlayOneShot(clips[index]);
}

void HeroAnimation::PlayImpactSound() {
    if (impactSoundList.empty()) return;
    PlayOneShot(audioSourceImpact.get(), impactSoundList,
                static_cast<size_t>(engine::Random::Range(0, static_cast<int>(impactSoundList.size()))));
}

void HeroAnimation::PlayNoImpactSound() {
    if (defaultAttackSoundList.empty()) return;
    PlayOneShot(
        audioSourceAttack.get(), defaultAttackSoundList,
        static_cast<size_t>(engine::Random::Range(0, static_cast<int>(defaultAttackSoundList.size()))));
}

void HeroAnimation::SetFeverEffect(bool on) {
    if (feverVisual) feverVisual->SetActive(on);
}

void HeroAnimation::Start() {
    if (!navMeshAgent) navMeshAgent = GetComponent<engine::NavAgent>();
    _skillAttackEffectPtList.clear();
    _skillAttackEffectScList.clear();
    _skillAttackEffectRtList.clear();
    for (const auto& effect : skillAttackEffectList) {
        // An empty slot still adds default values, so the placement lists keep the same indexes as
        // skillAttackEffectList.
        const engine::Transform* t = effect ? &effect->transform() : nullptr;
        _skillAttackEffectPtList.push_back(t ? t->localPosition() : Vector3::zero());
        _skillAttackEffectScList.push_back(t ? t->localScale() : Vector3::one());
        _skillAttackEffectRtList.push_back(t ? t->localRotation() : engine::Quaternion::identity());
    }
}

} // namespace game
