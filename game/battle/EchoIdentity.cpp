/*
 * Runs the echo that accompanies the hero as a state machine with one coroutine per state. Each
 * state routine stores the next state, waits a frame and calls UpdateState, which stops the
 * running coroutines and starts the routine of the stored state. The echo picks no target of its
 * own: it chases the hero's target and strikes with damage calculated by the hero. While attacking
 * it chooses a skill from the cooldowns that Update advances, and ProcessAttack then plays the
 * animation, waits for the strike and hits every living monster in reach. Init has to come first,
 * since UpdateState and Update do nothing before it.
 */
#include "game/battle/EchoIdentity.h"

#include <algorithm>
#include <vector>

#include "engine/NavAgent.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EchoAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BuffManager.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"

namespace game {

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// A missing or null row counts as level 0, which callers treat as not learned.
template <class Rows> int RowLevel(const Rows& rows, size_t index) {
    return index < rows.size() && rows[index] ? rows[index]->Level : 0;
}

// Maps Skill_01 to Skill_03 to the indexes 0 to 2. Only a skill may be passed, as the result
// indexes the cooldown arrays; NONE has to be sorted out before.
size_t SlotOf(EchoSkillKind kind) {
    return static_cast<size_t>(kind) - 1;
}

} // namespace

// --- binding

void EchoIdentity::Init(HeroIdentity* hero, const std::optional<std::string>& echoId,
                        const std::string& auraId) {
    // Base cooldowns in seconds for skills 1 to 3. The elapsed times start at zero, so no skill is
    // ready at first: without a bonus, skill 3 can come after 20 seconds at the earliest.
    _skillCoolTimes = {7, 12, 20};
    _elapsedSkillCooldowns = {0, 0, 0};
    _myHeroIdentity = hero;
    _echoVisual = GetComponent<EchoVisual>();
    _echoAnimation = GetComponent<EchoAnimation>();
    if (!_navMeshAgent) _navMeshAgent = GetComponent<engine::NavAgent>();
    // An absent id leaves the visuals untouched, while an empty id reaches EchoVisual::Init, which
    // removes the model. Both end without a model, so the echo moves but does not attack.
    if (echoId) {
        engine::SceneObject* model = _echoVisual ? _echoVisual->Init(*echoId, auraId) : nullptr;
        if (_echoAnimation) _echoAnimation->Init(model);
        _hasModel = model != nullptr;
    } else {
        _hasModel = false;
    }
    _isInitialized = true;
}

void EchoIdentity::Reset(bool needsReposition) {
    if (const HeroIdentity* hero = _myHeroIdentity.get(); needsReposition && hero) {
        // One unit from the hero along the world's x axis, whichever way the hero faces.
        const engine::Vector3 beside = hero->transform().position() - engine::Vector3::right();
        if (engine::NavAgent* agent = _navMeshAgent.get()) {
            // The destination moves together with the agent, so that it does not walk off toward
            // an older one after the warp.
            agent->SetDestination(beside);
            agent->Warp(beside);
        } else {
            transform().SetPosition(beside);
        }
    }
    if (_echoAnimation) _echoAnimation->PlayIdleAnimation();
    // The stored state is not changed: its routine is started afresh.
    UpdateState();
}

void EchoIdentity::UpdateState() {
    if (!_isInitialized) return;
    Debug::LogFormat("[Echo]curr {0}", EnumName(_curEchoState));
    // Also stops the routine that is making this call, which is why UpdateState is the last
    // statement in each state routine. Effects already begun go on, as their coroutines run on
    // EchoAnimation.
    StopAllCoroutines();
    // A strike stopped halfway never reaches its own reset of this flag, and Attacking would then
    // wait on it without end.
    _isAttacking = false;
    switch (_curEchoState) {
    case EchoState::Idle:
        StartCoroutine(Idle());
        break;
    case EchoState::FollowingHero:
        StartCoroutine(FollowingHero());
        break;
    case EchoState::Chasing:
        StartCoroutine(Chasing());
        break;
    case EchoState::Attacking:
        StartCoroutine(Attacking());
        break;
    }
}

void EchoIdentity::UpdateVisual(const std::string& echoId, const std::string& prevEchoId) {
    // The state routine keeps running through the change of model; only _hasModel tells it whether
    // the echo can attack.
    engine::SceneObject* model = _echoVisual ? _echoVisual->UpdateModel(echoId, prevEchoId) : nullptr;
    _hasModel = model != nullptr;
    if (_echoAnimation) _echoAnimation->SetModel(model);
    // Has to follow UpdateModel, because the aura is shown only when there is a model.
    if (_echoVisual) _echoVisual->UpdateAura();
}

void EchoIdentity::UpdateAura(const std::string& auraId) {
    if (_echoVisual) _echoVisual->UpdateAura(auraId);
}

// --- queries

BaseIdentity* EchoIdentity::HeroTarget() const {
    // The hero's target is looked up on each call, so the echo switches as soon as the hero does.
    // Without a hero there is no target.
    const HeroIdentity* hero = _myHeroIdentity.get();
    return hero ? hero->TargetIdentity() : nullptr;
}

// Gives the origin when there is no target, so the result alone does not tell whether one exists.
engine::Vector3 EchoIdentity::TargetPosition() const {
    const BaseIdentity* target = HeroTarget();
    return target ? target->transform().position() : engine::Vector3::zero();
}

bool EchoIdentity::HeroIsNear() const {
    const HeroIdentity* hero = _myHeroIdentity.get();
    // without a hero there is nobody to follow
    return !hero ||
           CommonUtil::IsTargetInRange(transform().position(), hero->transform().position(), DistanceToHero);
}

bool EchoIdentity::TargetInRange() const {
    const BaseIdentity* target = HeroTarget();
    return target &&
           CommonUtil::IsTargetInRange(transform().position(), target->transform().position(), AttackRange);
}

void EchoIdentity::SetDestination(engine::Vector3 destination) {
    if (engine::NavAgent* agent = _navMeshAgent.get()) agent->SetDestination(destination);
}

void EchoIdentity::FaceTarget() {
    const BaseIdentity* target = HeroTarget();
    if (!target) return;
    engine::Vector3 to = target->transform().position() - transform().position();
    // The height difference is dropped so the echo turns without tilting. A target straight above
    // or below leaves a zero vector, which has no direction, and the rotation stays.
    to.y = 0;
    if (to.sqrMagnitude() <= 0) return;
    transform().SetRotation(engine::Quaternion::LookRotation(to));
}

// --- state routines: each ends by storing the next state, a frame's wait and a restart in it

engine::Routine EchoIdentity::Idle() {
    Debug::Log("[Echo]Idle");
    // Sending the agent to its own position ends any walk left from the previous state.
    SetDestination(transform().position());
    if (_echoAnimation) _echoAnimation->PlayIdleAnimation();
    EchoState next;
    for (;;) {
        // The distance to the hero is tested first, so an echo that fell behind catches up before
        // it takes on a target.
        if (!HeroIsNear()) {
            next = EchoState::FollowingHero;
            break;
        }
        if (HeroTarget()) {
            next = EchoState::Chasing;
            break;
        }
        Debug::LogFormat("[Echo]Idle isHeroInRange : {0}", BoolText(true));
        Debug::LogFormat("[Echo]Idle has target : {0}", BoolText(false));
        co_await engine::NextFrame();
    }
    Debug::Log("[Echo]Idle end");
    _curEchoState = next;
    // Spreads the hand-over across frames. Without a model, Chasing and Attacking pass control to
    // each other while the target is in range, and this wait keeps that to one change per frame.
    co_await engine::NextFrame();
    UpdateState();
}

engine::Routine EchoIdentity::FollowingHero() {
    Debug::Log("[Echo]FollowingHero");
    if (_echoAnimation) _echoAnimation->PlayRunAnimation();
    // The destination is renewed each frame because the hero keeps moving. Once near, the echo
    // goes through Idle, which decides whether there is something to chase.
    while (!HeroIsNear()) {
        if (const HeroIdentity* hero = _myHeroIdentity.get()) SetDestination(hero->transform().position());
        co_await engine::NextFrame();
    }
    _curEchoState = EchoState::Idle;
    co_await engine::NextFrame();
    UpdateState();
}

engine::Routine EchoIdentity::Chasing() {
    Debug::Log("[Echo]Chasing");
    if (_echoAnimation) _echoAnimation->PlayRunAnimation();
    EchoState next;
    for (;;) {
        const BaseIdentity* target = HeroTarget();
        if (!target) {
            next = EchoState::Idle;
            break;
        }
        // Range comes before HP here, so the HP test only ends the chase of a target still out of
        // range.
        if (TargetInRange()) {
            next = EchoState::Attacking;
            break;
        }
        if (target->HP <= SoftNumber(0)) {
            next = EchoState::Idle;
            break;
        }
        SetDestination(target->transform().position());
        co_await engine::NextFrame();
    }
    _curEchoState = next;
    co_await engine::NextFrame();
    UpdateState();
}

engine::Routine EchoIdentity::Attacking() {
    Debug::Log("[Echo]Attacking");
    EchoState next;
    for (;;) {
        // Tested before the range, since TargetInRange is also false without a target and would
        // send the echo chasing nothing.
        if (!HeroTarget()) {
            next = EchoState::FollowingHero;
            break;
        }
        if (!TargetInRange()) {
            next = EchoState::Chasing;
            break;
        }
        if (_isAttacking) {
            co_await engine::NextFrame();
            continue;
        }
        if (!_hasModel) {
            next = EchoState::Chasing;
            break;
        }
        // the skill chosen last restarts its cooldown as the next step begins
        if (!ResetSkillCoolTimeWhenSkillUse(_currentSkillKind)) {
            co_await engine::NextFrame();
            continue;
        }
        OptionManager* options = OptionManager::Instance();
        if (options && options->IsAutoSkillOn())
            co_await TryUseSkill([this](EchoSkillKind kind) { return ProcessAttack(kind); });
        else
            co_await ProcessAttack(EchoSkillKind::NONE);
        co_await engine::NextFrame();
    }
    _curEchoState = next;
    co_await engine::NextFrame();
    UpdateState();
}

// --- cooldowns

float EchoIdentity::FinalSkillCooldown(int i) const {
    // An index outside the table gives 0.
    if (i < 0 || static_cast<size_t>(i) >= _skillCoolTimes.size()) return 0;
    const UserModel* user = ServerNetworkManager::LiveUser();
    // The bonus is a fraction: 0.25 shortens skill 3 from 20 to 15 seconds. Without user data the
    // base time holds.
    const float factor = user ? 1 - user->AccessoryCoolTimeDownBonus : 1.0f;
    return _skillCoolTimes[static_cast<size_t>(i)] * factor;
}

void EchoIdentity::Update() {
    if (!_isInitialized) return;
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < _elapsedSkillCooldowns.size(); ++i) {
        const float final = FinalSkillCooldown(static_cast<int>(i));
        // The time is capped exactly at the final cooldown, which counts as ready: 14.99 plus a
        // frame of 0.02 becomes 15 of 15. If a bonus is lost and the cooldown grows, counting
        // resumes from the value reached.
        if (final > _elapsedSkillCooldowns[i])
            _elapsedSkillCooldowns[i] = std::min(_elapsedSkillCooldowns[i] + dt, final);
    }
}

bool EchoIdentity::ResetSkillCoolTimeWhenSkillUse(EchoSkillKind kind) {
    // A normal attack has no cooldown, so it may always go ahead. For a skill, false means that it
    // is still cooling down, and its time is left as it is.
    if (kind == EchoSkillKind::NONE) return true;
    if (kind < EchoSkillKind::Skill_01 || kind > EchoSkillKind::Skill_03) return false;
    float& elapsed = _elapsedSkillCooldowns[SlotOf(kind)];
    if (elapsed < FinalSkillCooldown(static_cast<int>(SlotOf(kind)))) return false;
    elapsed = 0;
    return true;
}

// Asked again before each wait, so a change of speed during an attack applies to the waits that
// follow. Missing data falls back to attack speed 1 and buff tier 0.
float EchoIdentity::SpeedToUse() const {
    const NumberMainController* numbers = NumberMainController::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const float attackSpeed = numbers ? numbers->FinalAttackSpeed : 1.0f;
    return attackSpeed * BuffManager::GetSpeedBuffValue(user ? user->SpeedBuffTier : 0, true);
}

std::pair<float, float> EchoIdentity::GetAttackDuration(EchoSkillKind kind) {
    switch (kind) {
    case EchoSkillKind::Skill_01:
    case EchoSkillKind::Skill_02:
        return {0.6f, 1.4f};
    case EchoSkillKind::Skill_03:
        return {1.0f, 1.0f};
    default:
        return {0.3f, 0.9f};
    }
}

// --- skills and the attack step

bool EchoIdentity::CheckSkillExUse(EchoSkillKind kind, EchoSkillKind& outKind) {
    // Set before the early returns, so the caller can use it whatever the result.
    outKind = kind;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!setting || !setting->IsSkillEx || !user || user->SkillExInfo.empty()) return false;
    const auto& rows = user->SkillExInfo;
    switch (kind) {
    case EchoSkillKind::NONE: {
        // Also makes sure that the first row exists and is not null before it is read below.
        if (RowLevel(rows, 0) <= 0) return false;
        const int r = engine::Random::Range(0, 1000000);
        // EffectPower works as a percentage: 2.5 gives a limit of 25000 out of a million draws, so
        // 2.5 percent of normal attacks turn.
        if (r >= TruncateToInt32(rows[0]->EffectPower() * 10000.0f)) return false;
        outKind = EchoSkillKind::Skill_01; // the normal attack turns into an Ex skill 1
        return true;
    }
    // Skills 2 and 3 need no draw: a level above 0 in their Ex row makes each cast an Ex cast.
    // Skill 1 chosen as a skill falls to the default and stays normal.
    case EchoSkillKind::Skill_02:
        return RowLevel(rows, 1) > 0;
    case EchoSkillKind::Skill_03:
        return RowLevel(rows, 2) > 0;
    default:
        return false;
    }
}

engine::Routine EchoIdentity::TryUseSkill(std::function<engine::Routine(EchoSkillKind)> attack) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    EchoSkillKind chosen = EchoSkillKind::NONE;
    // The highest skill number has priority. With skills 1 and 3 both ready and learned, skill 3
    // is cast and skill 1 waits for a later step.
    for (EchoSkillKind kind : {EchoSkillKind::Skill_03, EchoSkillKind::Skill_02, EchoSkillKind::Skill_01}) {
        const size_t slot = SlotOf(kind);
        const bool ready = _elapsedSkillCooldowns[slot] >= FinalSkillCooldown(static_cast<int>(slot));
        if (ready && user && RowLevel(user->SkillInfo, slot) > 0) {
            chosen = kind;
            break;
        }
    }
    // Stored before the attack runs, because the next step of Attacking restarts the cooldown of
    // the skill named here. NONE means a normal attack, which is still carried out below.
    _currentSkillKind = chosen;
    if (attack) co_await attack(chosen);
}

void EchoIdentity::PlaySkillAnimation(engine::SceneObject* target, EchoSkillKind kind, bool isExSkill) {
    EchoAnimation* animation = _echoAnimation.get();
    if (!animation) return;
    const float speed = SpeedToUse();
    switch (kind) {
    case EchoSkillKind::Skill_01:
        animation->PlaySkill1AttackAnimation(target, isExSkill, speed);
        break;
    case EchoSkillKind::Skill_02:
        animation->PlaySkill2AttackAnimation(target, isExSkill, speed);
        break;
    case EchoSkillKind::Skill_03:
        animation->PlaySkill3AttackAnimation(target, isExSkill, speed);
        break;
    default:
        animation->PlayDefaultAttackAnimation(target, speed);
        break;
    }
}

engine::Routine EchoIdentity::ProcessAttack(EchoSkillKind kind) {
    _isAttacking = true;
    bool hit = false;
    EchoSkillKind played = kind;
    const bool isExSkillUse = CheckSkillExUse(kind, played);
    // From here a turned normal attack counts as skill 1 in timing, animation, reach and damage.
    // _currentSkillKind is left alone, so the turn itself does not use up the cooldown of skill 1.
    kind = played;
    const auto [before, after] = GetAttackDuration(kind);

    BaseIdentity* target = HeroTarget();
    Debug::Log("[Echo]ProcessAttack " + (target ? target->gameObject().name() : std::string()));
    if (target && target->transform().position() != transform().position()) FaceTarget();
    // Returns at once: the animation's effects run in their own coroutine beside the waits here.
    // The target only serves for facing and animation, as the strike below searches all monsters
    // itself.
    PlaySkillAnimation(target ? &target->gameObject() : nullptr, kind, isExSkillUse);

    bool isDoubleAttack = false;
    if (kind != EchoSkillKind::NONE) {
        _isUsingSkill = true;
    } else {
        // The draw is 0 to 99 and the comparison includes equality: a bonus of 0.25 doubles on
        // draws 0 to 25.
        const int r = engine::Random::Range(0, 100);
        const UserModel* user = ServerNetworkManager::LiveUser();
        const float bonus = user ? user->AccessoryDoubleAttackBonus : 0.0f;
        // Without a bonus a normal attack never doubles; the draw is made all the same.
        isDoubleAttack = bonus > 0 && bonus * 100 >= static_cast<float>(r);
    }

    co_await engine::WaitForSeconds(before / SpeedToUse());

    // The reach is a squared distance, as it is compared with sqrMagnitude: 16 means 4 units.
    const auto [reach, forwardOnly] = HeroIdentity::GetSkillDistanceAndForward(kind);
    // Hero and stage are fetched only after the wait, since either can be gone by then. Without
    // one of them the attack plays out but hits nothing.
    HeroIdentity* hero = _myHeroIdentity.get();
    IngameMainController* stage = IngameMainController::Instance();
    if (hero && stage) {
        // The kill callback can outlive this routine's frame, so it holds a Ref and checks it
        // instead of keeping a raw pointer.
        const engine::Ref<IngameMainController> stageRef(stage);
        const float killDelay = 0.9f / SpeedToUse();
        // Position and direction are those at the moment of the strike, not at the start of the
        // attack.
        const engine::Vector3 own = transform().position();
        const engine::Vector3 forward = transform().forward();
        // A copy: a kill may reset monsters while the strike goes through them.
        const std::vector<engine::Ref<MobIdentity>> mobs = stage->MobIdentityList();
        for (const auto& ref : mobs) {
            MobIdentity* mob = ref.get();
            if (!mob) continue;
            const engine::Vector3 to = mob->transform().position() - own;
            const float d2 = to.sqrMagnitude();
            // Skips monsters out of reach and those already dead, so a corpse neither takes damage
            // nor counts as a hit.
            if (d2 > reach || mob->HP <= SoftNumber(0)) continue;
            // A quarter of the squared reach is half the distance. With a reach of 16, a forward
            // skill hits on all sides up to 2 units, and from there to 4 units only within 60
            // degrees of straight ahead, where the dot product is at least 0.5.
            if (forwardOnly && d2 > reach * 0.25f) {
                const float length = to.magnitude();
                const engine::Vector3 direction = length < 0.00001f ? engine::Vector3::zero() : to / length;
                if (engine::Vector3::Dot(direction, forward) < 0.5f) continue;
            }
            hit = true;
            // Calculated for each monster separately, because the result depends on whether it is
            // a boss.
            DamageInfo record = hero->GetDamageCalculateResult(kind != EchoSkillKind::NONE, kind,
                                                               isExSkillUse, isDoubleAttack, mob->IsBoss());
            mob->AttackByDemage(std::move(record), mob, [stageRef, killDelay](BaseIdentity* killed) {
                if (IngameMainController* controller = stageRef.get())
                    controller->OnMonsterKill(killed, killDelay);
            });
        }
    }
    // Feedback comes once per attack, however many monsters were hit. A skill that hits nothing
    // gets none, as its own sound has been started by its routine.
    if (EchoAnimation* animation = _echoAnimation.get()) {
        if (hit)
            animation->HitEffectAndSound(kind);
        else if (kind == EchoSkillKind::NONE)
            animation->PlayNoImpactSound();
    }

    co_await engine::WaitForSeconds(after / SpeedToUse());

    // Looked up again because the stage can change during the wait. In boss mode an attack is
    // reported whether it hit or not.
    if (IngameMainController* controller = IngameMainController::Instance();
        controller && controller->IsShowingBoss)
        controller->OnAttackDuringBossMode();
    _isAttacking = false;
    _isUsingSkill = false;
}

} // namespace game
