/*
 * Runs what is seen and heard of a mercenary and flies its projectiles. RefreshVisual swaps the
 * model and picks the projectile that ShootRoutine later spawns from a pool. Movement is a follow
 * loop that reads the hero's target again on each pass, while Update turns the standing mercenary
 * toward that target. A skill cast runs as a coroutine that moves and plays effects found by name,
 * and it leaves the latest one in currentSkillEffect for callers that wait for its end.
 * SetUpMercenaryVisuals has to fill the lists, audio sources and agent before these calls have
 * anything to show.
 */
#include "game/battle/MercenaryAnimation.h"

#include <algorithm>
#include <array>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/WorldShape.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/DespawnIn.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/PoolsManager.h"
#include "game/shell/SoundManager.h"

namespace game {
namespace {

// Beyond this squared distance to the hero's target the mercenary walks closer.
constexpr float kFollowDistanceSqr = 225;
// Projectiles fly at this speed, in units per second.
constexpr float kProjectileSpeed = 10;

// The first effect of each skill's run, one effect per landing point.
constexpr std::array<const char*, 3> kSkillEffectNames = {"Mercenaries_Skill_01", "Mercenaries_Skill_02",
                                                          "Mercenaries_Skill_03"};
// Seconds between the landing points of one cast.
constexpr std::array<float, 3> kSkillEffectDelays = {0.15f, 0, 0.3f};

// Gives the text after the last slash, so "Sound/Mercenary/mercenary_skill_01" becomes
// "mercenary_skill_01"; a path without a slash comes back whole. The result points into the
// caller's text and lives no longer than it.
std::string_view LastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// --- model and aura

void MercenaryAnimation::RefreshVisual(const std::string& mercenaryId) {
    // The same id as last time keeps the present model, so repeated refreshes cost nothing.
    if (!mercenaryId.empty() && mercenaryId != currentMercenaryId) {
        if (mercenaryVisual) engine::Destroy(*mercenaryVisual);
        mercenaryVisual = nullptr;
        animator = nullptr;
        // Dropping the first letter and putting a capital M in front turns "mercenary_3" into
        // "Mercenary_3", the form the model paths use.
        const std::string path = "Mercenaries/Visuals/M" + mercenaryId.substr(1);
        if (engine::SceneObject* model = engine::Resources::Instantiate(path, &gameObject())) {
            model->transform().SetLocalPosition(engine::Vector3::zero());
            model->transform().SetLocalRotation(engine::Quaternion::identity());
            mercenaryVisual = model;
            animator = model->GetComponentInChildren<engine::Animator>(true);
        }
        // the number after "mercenary_" picks the projectile; numbers beyond the list take the last one
        const std::optional<int32_t> number =
            mercenaryId.size() > 10 ? ParseInt32(std::string_view(mercenaryId).substr(10)) : std::nullopt;
        // The error does not stop the refresh: without a number the value 1 is used below, which
        // selects the first projectile.
        if (!number) Debug::LogError("MercenaryAnimation: no number in the mercenary id \"" + mercenaryId + "\"");
        // Signed on purpose: an empty list gives -1 here, which the outer max below lifts to 0.
        const int last = static_cast<int>(defaultAttackEffectList.size()) - 1;
        // Ids count from 1 and the list from 0. With five templates, number 3 gives index 2,
        // number 9 gives 4 and number 0 gives 0. The subtraction is done in 64 bits so that the
        // smallest 32-bit number cannot overflow.
        defaultAttackEffectIndex = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(int64_t{number.value_or(1)} - 1, last)));
    }
    // Stored even when the id is empty. The old model then stays, but the next id that is not
    // empty differs from the stored one and builds a new model, even if it names the same
    // mercenary.
    currentMercenaryId = mercenaryId;
}

// Removes the old aura before any test, so each early return leaves the mercenary without one. The
// new aura hangs under this object and not under the model, which is why RefreshVisual can replace
// the model without touching it.
void MercenaryAnimation::RefreshVisualAura(const std::string& auraId) {
    if (auraVisual) engine::Destroy(*auraVisual);
    auraVisual = nullptr;
    if (auraId.empty() || !mercenaryVisual) return;
    const std::string path = "Auras/Model/" + auraId;
    if (!engine::Resources::HasTemplate(path)) {
        Debug::LogWarning("MercenaryAnimation: no aura model \"" + path + "\"; the mercenary goes without aura");
        return;
    }
    engine::SceneObject* aura = engine::Resources::Instantiate(path, &gameObject());
    if (!aura) return;
    aura->AddComponent<AuraVisual>();
    aura->transform().SetLocalRotation(engine::Quaternion::identity());
    aura->transform().SetLocalPosition(engine::Vector3::zero());
    aura->transform().SetLocalScale(engine::Vector3::one() * 0.8f);
    auraVisual = aura;
}

// --- movement

void MercenaryAnimation::Reset(bool resetPosition) {
    // The spot is the hero's position less the fixed forward vector, so it does not depend on
    // where the hero is facing.
    if (resetPosition && targetHero) {
        const engine::Vector3 beside = targetHero->transform().position() - engine::Vector3::forward();
        // With an agent the jump goes through Warp, so that the agent itself is moved; the
        // transform is set directly when there is none.
        if (navMeshAgent)
            navMeshAgent->Warp(beside);
        else
            transform().SetPosition(beside);
    }
    PlayIdleAnimation();
    // the placed skill's loop would otherwise outlive the routine that ends it
    if (skillSoundLoop_.running()) EndSkillSoundLoop();
    // Ends pending shots, running skill effects and the old follow loop. This must come before
    // ApproachTarget, or the new loop would be stopped as well.
    StopAllCoroutines();
    ApproachTarget();
}

// Starts one more follow loop without ending an earlier one. Reset stops all coroutines first,
// which keeps it at one loop.
void MercenaryAnimation::ApproachTarget() { StartCoroutine(FollowRoutine()); }

// Endless loop that ends only when the coroutine is stopped. The hero's target is looked up again
// on each pass, so a changed or lost target needs no notice from outside.
engine::Routine MercenaryAnimation::FollowRoutine() {
    while (true) {
        BaseIdentity* target = targetHero ? targetHero->TargetIdentity() : nullptr;
        if (!target) {
            co_await engine::WaitForSeconds(0.1f);
            continue;
        }
        const engine::Vector3 at = target->transform().position();
        // Both sides are squared, so the limit of 225 means 15 units. At exactly 15 the mercenary
        // counts as near and idles.
        if (CommonUtil::DistanceMultiply(transform().position(), at) > kFollowDistanceSqr) {
            if (navMeshAgent) navMeshAgent->SetDestination(at);
            PlayRunAnimation();
            co_await engine::WaitForSeconds(0.25f);
        } else {
            PlayIdleAnimation();
            // Near the target the check is rare: a target that runs off or is replaced may be
            // noticed up to two seconds later, against a quarter of a second while running.
            co_await engine::WaitForSeconds(2);
        }
    }
}

void MercenaryAnimation::Update() {
    BaseIdentity* target = targetHero ? targetHero->TargetIdentity() : nullptr;
    if (!target) return;
    // while standing, face the target
    if (navMeshAgent && navMeshAgent->velocity().magnitude() >= 0.1f) return;
    // The height difference stays in the vector, so the mercenary also tilts toward a target above
    // or below it.
    const engine::Vector3 toTarget = target->transform().position() - transform().position();
    // On the target's very spot there is no direction to look in, so the rotation stays as it is.
    if (toTarget.sqrMagnitude() <= 1e-10f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(toTarget, engine::Vector3::up());
    // Each frame turns by a share of the angle that is left, about 2 percent for a frame of 0.02
    // seconds. The turn therefore starts fast and eases out.
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), look, engine::Time::deltaTime()));
}

// --- animation

void MercenaryAnimation::PlayIdleAnimation() {
    if (!animator) return;
    // An attack sets its own speed on the animator and nothing sets it back afterwards, so idle
    // and run each return it to 1.
    animator->speed = 1;
    animator->ResetTrigger("Die");
    animator->SetTrigger("Idle");
    // Clearing the other triggers keeps a Run or Attack that is still waiting from taking over
    // right after Idle.
    animator->ResetTrigger("Run");
    animator->ResetTrigger("Attack");
}

void MercenaryAnimation::PlayRunAnimation() {
    if (!animator) return;
    animator->speed = 1;
    animator->SetTrigger("Run");
}

// The shot does not depend on the animator: without a model the projectile still flies. The target
// goes into a Ref so that the routine can tell after its wait whether it still exists.
void MercenaryAnimation::PlayDefaultAttackAnimation(engine::SceneObject* target, float speed) {
    if (animator) {
        animator->speed = speed;
        animator->SetTrigger("Attack");
    }
    StartCoroutine(ShootRoutine(engine::Ref<engine::SceneObject>(target), speed));
}

engine::Routine MercenaryAnimation::ShootRoutine(engine::Ref<engine::SceneObject> target, float speed) {
    // The wait shrinks with the attack speed to match the faster swing: 0.18 seconds at speed 1,
    // 0.09 at speed 2. The speed must be above zero.
    co_await engine::WaitForSeconds(0.18f / speed);
    if (!target || defaultAttackEffectList.empty()) co_return;
    // Clamped again because the list may have changed since RefreshVisual chose the index. The
    // list is known not to be empty here, so size minus one cannot wrap around.
    const size_t index = std::min(static_cast<size_t>(std::max(defaultAttackEffectIndex, 0)),
                                  defaultAttackEffectList.size() - 1);
    // Read after the wait, so the shot leaves from where the mercenary is now. The start point,
    // one unit up and one ahead, and the projectile speed also appear in
    // MercenaryIdentity::NormalHitRoutine, which times the damage by them; change both together.
    const engine::Vector3 position = transform().position();
    engine::SceneObject* copy =
        PoolsManager::Spawn(defaultAttackEffectList[index], position, engine::Quaternion::identity());
    if (!copy) co_return;
    if (Projectile* projectile = copy->GetComponent<Projectile>())
        projectile->SetProjectile(position + engine::Vector3::up() + transform().forward(), target.get());
}

void MercenaryAnimation::PlaySkillAttackAnimation(const std::vector<engine::Vector3>& points, float speed,
                                                  MercenarySkill skill) {
    // NONE has to stop here, because SkillEffectRoutine uses the skill as an array index.
    if (skill == MercenarySkill::NONE) return;
    if (animator) {
        animator->speed = speed;
        animator->SetTrigger("Attack");
    }
    StartCoroutine(SkillEffectRoutine(points, skill));
}

// Takes the points by value: the caller's list is emptied or extended while this coroutine is
// still waiting between landings.
engine::Routine MercenaryAnimation::SkillEffectRoutine(std::vector<engine::Vector3> points, MercenarySkill skill) {
    // The skill's numeric value is the index into the name and delay tables, with skill 01 at 0.
    const size_t k = static_cast<size_t>(skill);
    const float delay = kSkillEffectDelays[k];
    auto first = std::find_if(mercenarySkillEffectList.begin(), mercenarySkillEffectList.end(), [&](const auto& e) {
        return e && e->gameObject().name() == kSkillEffectNames[k];
    });
    if (first == mercenarySkillEffectList.end()) {
        Debug::LogError(Format("MercenaryAnimation: no skill effect \"{0}\"; the cast shows nothing", kSkillEffectNames[k]));
        co_return;
    }
    // Landing point i uses list entry start + i, so the effects of one skill must stand next to
    // each other behind the named one. As SetUpMercenaryVisuals fills the list, skill 02 starts at
    // entry 3.
    const size_t start = static_cast<size_t>(first - mercenarySkillEffectList.begin());
    if (start + points.size() > mercenarySkillEffectList.size())
        Debug::LogError(Format("MercenaryAnimation: the run of \"{0}\" has fewer effects than landing points",
                               kSkillEffectNames[k]));
    // Past the end of the list the answer is null; such a landing point still gets its sound and
    // camera shake.
    auto effectAt = [&](size_t i) -> engine::ParticleSystem* {
        return start + i < mercenarySkillEffectList.size() ? mercenarySkillEffectList[start + i].get() : nullptr;
    };
    // The effects are reused from cast to cast, so particles left from the previous one are
    // cleared before anything is moved.
    for (size_t i = 0; i < points.size(); ++i)
        if (engine::ParticleSystem* effect = effectAt(i))
            effect->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    // currentSkillEffect is set only after this frame. Code that polls IsCurrentSkillEffectEnd has
    // to wait longer than that first, or it may take the cast for finished.
    co_await engine::NextFrame();
    for (size_t i = 0; i < points.size(); ++i) {
        if (engine::ParticleSystem* effect = effectAt(i)) {
            // the blast stays where it landed while the mercenary moves on
            effect->gameObject().SetParent(gameObject().parent(), true);
            effect->transform().SetPosition(points[i]);
            effect->Play();
            // Moves on with each landing, so the end of a cast is judged by the effect started
            // last.
            currentSkillEffect = effect;
        }
        // Runs once per landing point, so a ring of three points plays its sound three times,
        // spaced by the skill's delay.
        PlayMercenarySkillSound(skill);
        if (IngameMainController* stage = IngameMainController::Instance()) {
            if (skill == MercenarySkill::mercenary_skill_03) stage->ShakeCamera(20, 0.45f, 0.02f, 0.75f, ShakeAxis::ALL);
            if (skill == MercenarySkill::mercenary_skill_01) stage->ShakeCamera(20, 0.15f, 0.02f, 0.1f, ShakeAxis::ALL);
        }
        co_await engine::WaitForSeconds(delay);
    }
}

// Answers true when no effect was started, when it was destroyed or when it has stopped. A
// finished effect is also forgotten, so the call changes state and later calls stay true until the
// next cast sets a new one.
bool MercenaryAnimation::IsCurrentSkillEffectEnd() {
    engine::ParticleSystem* effect = currentSkillEffect.get();
    if (!effect) return true;
    if (effect->isPlaying()) return false;
    currentSkillEffect = nullptr;
    return true;
}

// --- sound

std::shared_ptr<const engine::AudioClip> MercenaryAnimation::SkillClip(MercenarySkill skill) const {
    // The enum's name doubles as the last part of the clip's path, so renaming either one breaks
    // the match and silences the skill.
    const std::string name = EnumName(skill);
    for (const auto& clip : mercenarySkillSoundList)
        if (clip && LastPart(clip->name()) == name) return clip;
    Debug::LogWarning("MercenaryAnimation: no skill sound \"" + name + "\"");
    return nullptr;
}

// Each skill sounds in its own way: 01 at once, 02 as a loop on the source, 03 after a wait. A
// missing source or clip leaves the cast silent but otherwise unchanged.
void MercenaryAnimation::PlayMercenarySkillSound(MercenarySkill skill) {
    if (skill == MercenarySkill::NONE || !audioSourceAttack) return;
    auto clip = SkillClip(skill);
    if (!clip) return;
    switch (skill) {
    case MercenarySkill::mercenary_skill_01: audioSourceAttack->PlayOneShot(clip); break;
    case MercenarySkill::mercenary_skill_02:
        // The handle is kept so that Reset can see that the loop is running and end it.
        skillSoundLoop_ = StartCoroutine(LoopSkillSoundRoutine(std::move(clip)));
        break;
    case MercenarySkill::mercenary_skill_03: StartCoroutine(DelayedSkillSoundRoutine(std::move(clip))); break;
    case MercenarySkill::NONE: break;
    }
}

engine::Routine MercenaryAnimation::LoopSkillSoundRoutine(std::shared_ptr<const engine::AudioClip> clip) {
    audioSourceAttack->clip = std::move(clip);
    audioSourceAttack->loop = true;
    audioSourceAttack->Play();
    // Half a second longer than the five seconds SetUpMercenaryVisuals gives the placed effect, so
    // the sound does not break off before the area fades.
    co_await engine::WaitForSeconds(5.5f);
    EndSkillSoundLoop();
}

// Serves both ends of the loop, the timed one and Reset. The source may be gone by then, hence the
// check.
void MercenaryAnimation::EndSkillSoundLoop() {
    if (!audioSourceAttack) return;
    audioSourceAttack->loop = false;
    audioSourceAttack->clip = nullptr;
}

engine::Routine MercenaryAnimation::DelayedSkillSoundRoutine(std::shared_ptr<const engine::AudioClip> clip) {
    // The same 0.75 seconds that MercenaryIdentity::MercenaryAttack passes as casting time for
    // skill 03, which keeps the sound and the first hits together.
    co_await engine::WaitForSeconds(0.75f);
    if (audioSourceAttack) audioSourceAttack->PlayOneShot(std::move(clip));
}

// --- projectile

void Projectile::SetProjectile(engine::Vector3 start, engine::SceneObject* aim) {
    // Stored even when null: the copy comes from a pool and would otherwise keep the target of its
    // last flight, where OnDespawn would show the hit.
    target = aim;
    transform().SetPosition(start);
    // Also left over from the last flight; the short-distance case below relies on these being 0.
    xSpeed = zSpeed = 0;
    if (!despawnIn) despawnIn = GetComponent<DespawnIn>();
    if (!despawnIn) {
        Debug::LogError("Projectile: \"" + gameObject().name() + "\" has no timed give-back; it returns at once");
        PoolsManager::Despawn(gameObject());
        return;
    }
    if (!aim) {
        despawnIn->DespawnImmediate();
        return;
    }
    // Aims one unit above the target's position, the same lift the start point gets.
    const engine::Vector3 v = aim->transform().position() + engine::Vector3::up() - start;
    const float d = v.magnitude();
    // never 0: a copy handed out again would be given back before it is aimed
    despawnIn->time = std::max(d / kProjectileSpeed, 1e-4f);
    // Avoids dividing by a distance of almost zero; the copy then stays in place for its tiny
    // lifetime. Otherwise an offset of 3 across and 4 up has length 5, so the flight lasts 0.5
    // seconds at a ground speed of 6 and covers just the 3 units across.
    if (d > 0.00001f) {
        // level flight: only the ground part of the aim counts, so a higher target is slower to reach
        xSpeed = v.x / d * kProjectileSpeed;
        zSpeed = v.z / d * kProjectileSpeed;
    }
}

void Projectile::Update() {
    // A straight line at constant height. The speeds are fixed at launch, so a target that moves
    // afterwards is not followed; the flight ends by time and not by contact.
    transform().SetPosition(transform().position() + engine::Vector3{xSpeed, 0, zSpeed} * engine::Time::deltaTime());
}

void Projectile::OnMessage(std::string_view message) {
    if (message == "OnDespawn") OnDespawn();
}

void Projectile::OnDespawn() {
    if (hitEffect.empty()) return;
    EffectController* effects = EffectController::Instance();
    // The hit shows on the target if it still exists, wherever it has moved. Without a target or
    // an effect controller it appears where the projectile ended.
    if (engine::SceneObject* hit = target.get(); hit && effects)
        effects->ShowHitEffect(*hit, hitEffect);
    else
        PoolsManager::Spawn(hitEffect, transform().position(), engine::Quaternion::identity());
}

// --- templates and the mercenary object's scene data

namespace {

constexpr int kProjectileCount = 5;
// Projectile numbers start at 1, so number n takes colour n - 1. The projectile and its hit effect
// share the colour.
constexpr std::array<engine::Color, kProjectileCount> kProjectileColours = {
    engine::Color(1, 0.95f, 0.3f), engine::Color(0.3f, 1, 1), engine::Color(1, 0.4f, 1),
    engine::Color(0.5f, 1, 0.3f), engine::Color(1, 0.55f, 0.2f)};

// BuildProjectile stores this path and RegisterMercenaryProjectiles registers and pools it, so
// both must get it from here.
std::string HitEffectPath(int number) { return Format("Mercenaries/Projectiles/ProjectileHit_{0:00}", number); }

engine::SceneObject& BuildProjectile(int number) {
    auto& root = engine::SceneObject::Create(Format("Projectile_{0:00}", number));
    auto& despawn = root.AddComponent<DespawnIn>();
    despawn.time = 5; // set again from the flight distance when aimed
    auto& projectile = root.AddComponent<Projectile>();
    projectile.hitEffect = engine::TemplateRef{HitEffectPath(number)};
    projectile.despawnIn = despawn;
    auto& shape = root.AddComponent<engine::WorldShape>();
    shape.kind = engine::WorldShape::Kind::Mark;
    shape.size = 0.25f;
    shape.colour = kProjectileColours[static_cast<size_t>(number - 1)];
    return root;
}

engine::SceneObject& BuildHitEffect(int number) {
    auto& root = engine::SceneObject::Create(Format("ProjectileHit_{0:00}", number));
    auto& particles = root.AddComponent<engine::ParticleSystem>();
    particles.duration = 0.3f;
    // A little longer than the particles' 0.3 seconds, so the object is not taken back while they
    // still play.
    root.AddComponent<DespawnIn>().time = 0.4f;
    auto& shape = root.AddComponent<engine::WorldShape>();
    shape.kind = engine::WorldShape::Kind::Mark;
    shape.size = 0.5f;
    shape.colour = kProjectileColours[static_cast<size_t>(number - 1)];
    return root;
}

// A template that already has a pool keeps it with its old size, so repeated setup adds no second
// pool. A PoolsManager must exist before this is called.
void EnsurePool(const engine::TemplateRef& templateRef, int32_t size) {
    PoolsManager* pools = PoolsManager::Instance();
    for (const auto& pool : pools->pools)
        if (pool && pool->template_ == templateRef) return;
    auto pool = PoolsManager::CreatePool(templateRef);
    pool->size = size;
    pool->Initialize();
}

// Effect seconds per skill: the ring blasts are short, the placed area ticks for five seconds.
constexpr std::array<float, 3> kSkillEffectDurations = {1.0f, 5.0f, 1.5f};
// Matches the three points of a ring; the placed skill lands on one point and uses only the first
// effect of its run.
constexpr int kEffectsPerRun = 3;

struct ClipSpec {
    const char* path;
    float length;
};
constexpr std::array<ClipSpec, 3> kSkillClips = {ClipSpec{"Sound/Mercenary/mercenary_skill_01", 1.2f},
                                                 ClipSpec{"Sound/Mercenary/mercenary_skill_02", 1.0f},
                                                 ClipSpec{"Sound/Mercenary/mercenary_skill_03", 1.5f}};

engine::AudioSource& MakeSource(engine::SceneObject& mercenary, const char* name) {
    auto& source = engine::SceneObject::Create(name, &mercenary).AddComponent<engine::AudioSource>();
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->mixer)
        source.output = {sound->mixer, SoundManager::kEffectGroup};
    return source;
}

} // namespace

std::string MercenaryProjectilePath(int number) { return Format("Mercenaries/Projectiles/Projectile_{0:00}", number); }

void RegisterMercenaryProjectiles() {
    for (int number = 1; number <= kProjectileCount; ++number) {
        const std::string projectile = MercenaryProjectilePath(number), hit = HitEffectPath(number);
        // An already registered template is kept. The builder captures the number by value because
        // it may run after the loop has ended.
        if (!engine::Resources::HasTemplate(projectile))
            engine::Resources::RegisterTemplate(projectile, [number]() -> engine::SceneObject& { return BuildProjectile(number); });
        if (!engine::Resources::HasTemplate(hit))
            engine::Resources::RegisterTemplate(hit, [number]() -> engine::SceneObject& { return BuildHitEffect(number); });
        // Comes after the registration, since the pool is made for a template that must be known
        // by then.
        EnsurePool(engine::TemplateRef{projectile}, 4);
        EnsurePool(engine::TemplateRef{hit}, 4);
    }
}

void SetUpMercenaryVisuals(engine::SceneObject& mercenary, MercenaryAnimation& animation) {
    RegisterMercenaryProjectiles();
    // Emptied first so that a second setup does not double the entries. Projectile n must end up
    // at index n - 1, and the list must be full before RefreshVisual clamps its index against the
    // size.
    animation.defaultAttackEffectList.clear();
    for (int number = 1; number <= kProjectileCount; ++number)
        animation.defaultAttackEffectList.push_back(engine::TemplateRef{MercenaryProjectilePath(number)});

    animation.mercenarySkillEffectList.clear();
    for (size_t k = 0; k < kSkillEffectNames.size(); ++k)
        for (int i = 0; i < kEffectsPerRun; ++i) {
            // Only the first effect of a run has the plain name that SkillEffectRoutine searches
            // for; the next two are called "Mercenaries_Skill_01 (1)" and "Mercenaries_Skill_01
            // (2)".
            const std::string name = i == 0 ? kSkillEffectNames[k] : Format("{0} ({1})", kSkillEffectNames[k], i);
            auto& effect = engine::SceneObject::Create(name, &mercenary).AddComponent<engine::ParticleSystem>();
            effect.duration = kSkillEffectDurations[k];
            animation.mercenarySkillEffectList.emplace_back(effect);
        }

    animation.mercenarySkillSoundList.clear();
    for (const ClipSpec& clip : kSkillClips)
        animation.mercenarySkillSoundList.push_back(engine::AudioClip::Register(clip.path, clip.length));
    animation.defaultAttackSoundList = {engine::AudioClip::Register("Sound/Mercenary/Attack", 0.3f)};
    animation.impactSoundList = {engine::AudioClip::Register("Sound/Mercenary/Impact", 0.3f)};
    animation.audioSourceAttack = MakeSource(mercenary, "AudioSourceAttack");
    animation.audioSourceImpact = MakeSource(mercenary, "AudioSourceImpact");

    engine::NavAgent* agent = mercenary.GetComponent<engine::NavAgent>();
    // An agent already on the object is reused, and its speed and stopping distance are
    // overwritten below.
    if (!agent) agent = &mercenary.AddComponent<engine::NavAgent>();
    agent->speed = 6;
    // it walks until it is well within the follow distance of the target
    agent->stoppingDistance = 10;
    animation.navMeshAgent = agent;
}

} // namespace game
