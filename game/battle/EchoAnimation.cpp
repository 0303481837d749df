/*
 * Turns the echo's states and attacks into animator triggers, timed effects and sounds, and keeps
 * its model and aura as children of the echo object. Each attack call sets a trigger and starts a
 * coroutine whose first delays are divided by the attack speed, so that effects stay in step with
 * the animation. SetUpEchoVisuals has to fill the attack records before the first
 * EchoAnimation::Init, which reads the normal effects' placements from where they then stand. The
 * model that EchoVisual returns has to be handed on to EchoAnimation, since the two components
 * hold separate references to it.
 */
#include "game/battle/EchoAnimation.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EchoIdentity.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroAnimation.h"
#include "game/shell/Debug.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {

// A missing effect gives the default placement with scale one, so a record without an effect needs
// no special case.
EffectTransform PlacementOf(const engine::ParticleSystem* effect) {
    if (!effect) return {};
    const engine::Transform& t = effect->transform();
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

void PlaceAtLocalOrigin(engine::SceneObject& object) {
    object.transform().SetLocalPosition(engine::Vector3::zero());
    object.transform().SetLocalRotation(engine::Quaternion::identity());
}

} // namespace

// --- EchoAnimation: binding

void EchoAnimation::Init(engine::SceneObject* model) {
    // Taken once: a cast effect is left in the world, and its placement there is not the template's.
    if (!placementsTaken_) {
        // Only the normal effects are measured here; SetUpEchoVisuals has already stored the Ex
        // placements. An effect still unset at the first Init keeps the default placement, because
        // later calls skip this block.
        for (AttackResources* record : {&_defaultAttack, &_skill1Attack, &_skill2Attack, &_skill3Attack})
            record->effectTransform = PlacementOf(record->attackEffect.get());
        placementsTaken_ = true;
    }
    SetModel(model);
}

// A null model leaves the earlier model and animator bound. Whether the echo may attack is decided
// by EchoIdentity's own flag, not by this binding.
void EchoAnimation::SetModel(engine::SceneObject* model) {
    if (!model) return;
    _model = model;
    _animator = model->GetComponentInChildren<engine::Animator>(true);
}

// Guards every Play...Animation method: without an animator neither the trigger nor the effect
// routine behind it starts.
bool EchoAnimation::HasAnimator() const {
    return static_cast<bool>(_animator);
}

// --- EchoAnimation: states

void EchoAnimation::PlayIdleAnimation() {
    if (!HasAnimator()) return;
    // Attacks leave the animator at the attack speed, so idle and run set it back to 1.
    _animator->speed = 1;
    _animator->ResetTrigger("Die");
    _animator->SetTrigger("Idle");
    // Run and attack triggers that were set but not yet used up are cleared, so they cannot pull
    // the animator out of idle later.
    _animator->ResetTrigger("Run");
    _animator->ResetTrigger("Attack");
}

void EchoAnimation::PlayRunAnimation() {
    if (!HasAnimator()) return;
    _animator->speed = 1;
    _animator->SetTrigger("Run");
}

// The target is not used. The swing itself makes no sound here: EchoIdentity asks for the impact
// or the miss sound once it knows whether something was hit.
void EchoAnimation::PlayDefaultAttackAnimation(engine::SceneObject*, float speed) {
    if (!HasAnimator()) return;
    _animator->speed = speed;
    _animator->SetTrigger("Attack");
    StartCoroutine(DefaultAttackRoutine(speed));
}

// The animator and the routine get the same speed, which must be above zero because the routine
// divides its delays by it.
void EchoAnimation::PlaySkill1AttackAnimation(engine::SceneObject*, bool isExSkill, float speed) {
    if (!HasAnimator()) return;
    _animator->speed = speed;
    _animator->SetTrigger("Skill 1");
    StartCoroutine(Skill1Routine(isExSkill, speed));
}

void EchoAnimation::PlaySkill2AttackAnimation(engine::SceneObject*, bool isExSkill, float speed) {
    if (!HasAnimator()) return;
    _animator->speed = speed;
    _animator->SetTrigger("Skill 2");
    StartCoroutine(Skill2Routine(isExSkill, speed));
}

void EchoAnimation::PlaySkill3AttackAnimation(engine::SceneObject*, bool isExSkill, float speed) {
    if (!HasAnimator()) return;
    _animator->speed = speed;
    _animator->SetTrigger("Skill 3");
    StartCoroutine(Skill3Routine(isExSkill, speed));
}

// --- EchoAnimation: effect routines (not stopped by the echo's state changes)

engine::Routine EchoAnimation::DefaultAttackRoutine(float speed) {
    // At speed 2 the effect starts after 0.11 seconds instead of 0.22.
    co_await engine::WaitForSeconds(0.22f / speed);
    if (engine::ParticleSystem* effect = _defaultAttack.attackEffect.get()) effect->Play();
}

// Interpolates from the model's current position, not from a stored start, so the steps add up and
// the model closes in faster than the curve alone suggests. With power 1.5, half the duration
// gives a fraction of about 0.35 of the way still left. The model is fetched anew each frame, as
// it can be replaced or destroyed during the wait.
engine::Routine EchoAnimation::MoveModel(engine::Vector3 to, float duration, float power) {
    float t = 0;
    while (t < duration) {
        engine::SceneObject* model = _model.get();
        if (!model) co_return;
        const float fraction = engine::Mathf::Clamp01(std::pow(t / duration, power));
        model->transform().SetLocalPosition(
            engine::Vector3::Lerp(model->transform().localPosition(), to, fraction));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // The loop ends before a fraction of 1 is applied, so the end point is set exactly here. A
    // duration of zero or less skips the loop and jumps straight to it.
    if (engine::SceneObject* model = _model.get()) model->transform().SetLocalPosition(to);
}

// At speed 1 the model waits 0.25 seconds, rises for 0.25, casts the effect at the top at about
// 0.5, and is down again at about 0.75. The Ex effect replaces the normal one here, whereas skills
// 2 and 3 show both.
engine::Routine EchoAnimation::Skill1Routine(bool isExSkill, float speed) {
    co_await engine::WaitForSeconds(0.25f / speed);
    const float phase = 0.25f / speed;
    co_await MoveModel({0, kSkill1LiftHeight, 0}, phase, 1.5f);
    if (isExSkill)
        PlaySkillEffect(_skill1Attack.exAttackEffect.get(), _skill1Attack.exEffectTransform);
    else
        PlaySkillEffect(_skill1Attack.attackEffect.get(), _skill1Attack.effectTransform);
    co_await MoveModel(engine::Vector3::zero(), phase, 2);
    // The sound belongs to the landing, so it comes last; skills 2 and 3 sound at their start.
    if (_audioSourceAttack) _audioSourceAttack->PlayOneShot(_skill1Attack.attackSound);
}

engine::Routine EchoAnimation::Skill2Routine(bool isExSkill, float speed) {
    if (_audioSourceAttack) _audioSourceAttack->PlayOneShot(_skill2Attack.attackSound);
    co_await engine::WaitForSeconds(0.09f / speed);
    // An Ex cast shows its extra effect first, at 0.09 seconds at speed 1, and the normal effect
    // follows at 0.18.
    if (isExSkill) PlaySkillEffect(_skill2Attack.exAttackEffect.get(), _skill2Attack.exEffectTransform);
    co_await engine::WaitForSeconds(0.09f / speed);
    PlaySkillEffect(_skill2Attack.attackEffect.get(), _skill2Attack.effectTransform);
}

engine::Routine EchoAnimation::Skill3Routine(bool isExSkill, float speed) {
    if (_audioSourceAttack) _audioSourceAttack->PlayOneShot(_skill3Attack.attackSound);
    // This matches the time before the strike that EchoIdentity::GetAttackDuration gives skill 3,
    // so blast and damage fall together. At speed 2 the blast comes at 0.5 seconds and the Ex
    // blast at 0.75.
    co_await engine::WaitForSeconds(1 / speed);
    PlaySkillEffect(_skill3Attack.attackEffect.get(), _skill3Attack.effectTransform);
    if (!isExSkill) co_return;
    // the Ex blast follows after the same time whatever the attack speed
    co_await engine::WaitForSeconds(0.25f);
    PlaySkillEffect(_skill3Attack.exAttackEffect.get(), _skill3Attack.exEffectTransform);
}

void EchoAnimation::PlaySkillEffect(engine::ParticleSystem* effect, const EffectTransform& placement) {
    if (!effect) return;
    // The same effect object serves every cast, so particles left from the previous one are
    // cleared before it moves.
    effect->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    engine::Transform& t = effect->transform();
    // After a cast the effect hangs under the echo's parent. It has to come back under the echo
    // before the local values are set, or they would be relative to the wrong object.
    effect->gameObject().SetParent(&gameObject(), false);
    t.SetLocalPosition(placement.position);
    t.SetLocalScale(placement.scale);
    t.SetLocalRotation(placement.rotation);
    StartCoroutine(SkillEffectRoutine(effect));
}

// Holds a Ref rather than a pointer, because the effect can be destroyed during the frame's wait.
engine::Routine EchoAnimation::SkillEffectRoutine(engine::Ref<engine::ParticleSystem> effect) {
    co_await engine::NextFrame();
    engine::ParticleSystem* cast = effect.get();
    if (!cast) co_return;
    cast->Play();
    // Detached with its world placement kept, so the running effect no longer follows the echo.
    cast->gameObject().SetParent(gameObject().parent(), true);
}

// --- EchoAnimation: hit feedback

void EchoAnimation::HitEffectAndSound(EchoSkillKind kind) {
    if (EffectController* effects = EffectController::Instance()) effects->ShowHitEffect(*this);
    // Skills play their own sound from their routines; only the normal attack needs an impact
    // sound.
    if (kind == EchoSkillKind::NONE) PlayImpactSound();
}

void EchoAnimation::PlayImpactSound() {
    if (_impactSoundList.empty() || !_audioSourceImpact) return;
    // The upper bound is exclusive: two clips give pick 0 or 1. An empty list has already returned
    // above.
    const int pick = engine::Random::Range(0, static_cast<int>(_impactSoundList.size()));
    _audioSourceImpact->PlayOneShot(_impactSoundList[static_cast<size_t>(pick)]);
}

void EchoAnimation::PlayNoImpactSound() {
    if (_audioSourceImpact) _audioSourceImpact->PlayOneShot(_defaultAttack.attackSound);
}

// --- EchoVisual

std::string EchoModelPath(const std::string& echoId) {
    return "Echo/Visuals/" + echoId;
}

// The reference is cleared together with the object, so that UpdateModel and UpdateAura see at
// once that there is no model.
void EchoVisual::DestroyModel() {
    if (_model) engine::Destroy(*_model);
    _model = nullptr;
}

// The old model goes first, so a failed load leaves the echo with none. The null result makes
// EchoIdentity hold back its attacks.
engine::SceneObject* EchoVisual::LoadModel(const std::string& echoId) {
    DestroyModel();
    const std::string path = EchoModelPath(echoId);
    if (!engine::Resources::HasTemplate(path)) {
        Debug::LogError("EchoVisual: no model \"" + path +
                        "\"; the echo goes without a model and does not attack");
        return nullptr;
    }
    engine::SceneObject* model = engine::Resources::Instantiate(path, &gameObject());
    if (!model) return nullptr;
    PlaceAtLocalOrigin(*model);
    _model = model;
    return model;
}

engine::SceneObject* EchoVisual::Init(const std::string& echoId, const std::string& auraId) {
    if (echoId.empty()) {
        _curEchoId.clear();
        DestroyModel();
        return nullptr;
    }
    engine::SceneObject* model = LoadModel(echoId);
    // Comes after the model, because UpdateAura shows nothing while there is none.
    UpdateAura(auraId);
    return model;
}

// Tests three cases in order: an id other than the current one loads its model; the current id, if
// it is also the previous one and the model still exists, returns that model untouched; everything
// else, an empty id included, removes the model.
engine::SceneObject* EchoVisual::UpdateModel(const std::string& echoId, const std::string& prevEchoId) {
    if (!echoId.empty() && echoId != _curEchoId) {
        engine::SceneObject* model = LoadModel(echoId);
        _curEchoId = echoId;
        return model;
    }
    if (!echoId.empty() && echoId == prevEchoId && _model) return _model.get();
    DestroyModel();
    _curEchoId.clear();
    return nullptr;
}

void EchoVisual::UpdateAura() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Without a live inventory the id is empty, which removes the aura.
    UpdateAura(inventory ? inventory->AuraId : std::string());
}

// The old aura is removed in every case, so even the same id builds a new one.
void EchoVisual::UpdateAura(const std::string& auraId) {
    if (_aura) engine::Destroy(*_aura);
    _aura = nullptr;
    _curAuraId.clear();
    if (auraId.empty() || !_model) return;
    // Stored before the template check, so it names the requested aura even if none can be shown.
    _curAuraId = auraId;
    const std::string path = "Auras/Model/" + auraId;
    if (!engine::Resources::HasTemplate(path)) {
        Debug::LogWarning("EchoVisual: no aura model \"" + path + "\"; the echo goes without aura");
        return;
    }
    // The parent is the echo object, not the model: the lift of skill 1 does not carry the aura
    // along, and removing the model does not remove it.
    engine::SceneObject* aura = engine::Resources::Instantiate(path, &gameObject());
    if (!aura) return;
    aura->AddComponent<AuraVisual>();
    PlaceAtLocalOrigin(*aura);
    aura->transform().SetLocalScale(engine::Vector3::one() * 0.8f);
    _aura = aura;
}

// --- the echo object's scene data

namespace {

// The position is local to the echo, with z pointing ahead of it; the seconds become the particle
// system's duration.
struct EffectRow {
    const char* name;
    float seconds;
    engine::Vector3 at;
};
// Normal and Ex effect of the default attack and the three skills, in front of the echo.
constexpr EffectRow kEchoEffects[4][2]{
    {{"Echo_Attack_Effect", 0.3f, {0, 1, 1.5f}}, {"Echo_AttackEx_Effect", 0.3f, {0, 1, 1.5f}}},
    {{"Echo_Skill1_Effect", 1.0f, {0, 0, 0}}, {"Echo_SkillEx1_Effect", 1.2f, {0, 0, 0}}},
    {{"Echo_Skill2_Effect", 0.8f, {0, 0.5f, 3}}, {"Echo_SkillEx2_Effect", 1.0f, {0, 0.5f, 3}}},
    {{"Echo_Skill3_Effect", 1.5f, {0, 0, 4}}, {"Echo_SkillEx3_Effect", 1.8f, {0, 0, 4}}},
};

struct ClipRow {
    const char* path;
    float seconds;
};
// Same order as kEchoEffects and the record list in SetUpEchoVisuals, which share one index.
constexpr ClipRow kAttackClips[4]{{"Sound/Echo_Swing", 0.3f},
                                  {"Sound/Echo_Skill_01", 1.0f},
                                  {"Sound/Echo_Skill_02", 0.8f},
                                  {"Sound/Echo_Skill_03", 1.5f}};

engine::ParticleSystem& MakeEffect(engine::SceneObject& echo, const EffectRow& row) {
    auto& node = engine::SceneObject::Create(row.name, &echo);
    node.transform().SetLocalPosition(row.at);
    auto& effect = node.AddComponent<engine::ParticleSystem>();
    effect.duration = row.seconds;
    // A single particle lives half as long as its effect: 0.5 seconds for a one-second effect.
    effect.startLifetime = row.seconds * 0.5f;
    return effect;
}

engine::AudioSource& MakeSource(engine::SceneObject& echo, const char* name) {
    auto& source = engine::SceneObject::Create(name, &echo).AddComponent<engine::AudioSource>();
    // Without a sound manager or mixer the source keeps its default output.
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->mixer)
        source.output = {sound->mixer, SoundManager::kEffectGroup};
    return source;
}

} // namespace

void SetUpEchoVisuals(engine::SceneObject& echo, EchoAnimation& animation) {
    AttackResources* records[4]{&animation._defaultAttack, &animation._skill1Attack, &animation._skill2Attack,
                                &animation._skill3Attack};
    for (size_t i = 0; i < 4; ++i) {
        AttackResources& record = *records[i];
        record.attackEffect = MakeEffect(echo, kEchoEffects[i][0]);
        engine::ParticleSystem& ex = MakeEffect(echo, kEchoEffects[i][1]);
        record.exAttackEffect = ex;
        // The Ex effect's placement is read right after it is created, before any cast can move
        // it.
        record.exEffectTransform = PlacementOf(&ex);
        record.attackSound = engine::AudioClip::Register(kAttackClips[i].path, kAttackClips[i].seconds);
    }
    animation._impactSoundList = {engine::AudioClip::Register("Sound/Echo_Impact_01", 0.25f),
                                  engine::AudioClip::Register("Sound/Echo_Impact_02", 0.25f)};
    animation._audioSourceAttack = MakeSource(echo, "AudioSourceAttack");
    animation._audioSourceImpact = MakeSource(echo, "AudioSourceImpact");
}

} // namespace game
