/*
 * Runs an effect as a small state machine: playing and emitting, playing with emission over while
 * the last particles linger, then stopped. Play, Stop and Clear apply a per-system step to this
 * system or its tree, and Update moves the clock between the states. Enabling and disabling keep a
 * shared list of systems up to date. Collide separately publishes one batch of hits to listeners,
 * which read it back through GetCollisionEvents during the call.
 */
#include "engine/ParticleSystem.h"

#include <vector>

#include <cmath>

#include "engine/BehaviourSwitch.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

namespace {
template <class F> void ForTree(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self.gameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}
} // namespace

void ParticleSystem::Play(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(*this, withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(*this, withChildren, [](ParticleSystem& p) { p.ClearSelf(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return state_ == State::Playing;
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (p->state_ == State::Playing) return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return; // an inactive effect shows nothing
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    lingering_ = 0;
    // Update skips this frame, so a play started mid-frame is not charged with that frame's delta.
    startFrame_ = Time::frameCount();
    ++playCount_;
    detail::WakeUpdates(*this);
}

// The system stays Playing until the last particles run out: a startLifetime of 2 leaves 2 seconds
// to count down, while 0 or less stops it at once.
void ParticleSystem::EndEmission() {
    emitting_ = false;
    lingering_ = startLifetime > 0 ? startLifetime : 0;
    if (lingering_ <= 0) state_ = State::Stopped;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    if (state_ != State::Playing) return;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        state_ = State::Stopped;
        emitting_ = false;
        lingering_ = 0;
    } else if (emitting_) {
        // Skipped when emission is already over, so a repeated Stop does not restart the
        // countdown.
        EndEmission();
    }
    time_ = 0;
}

void ParticleSystem::ClearSelf() {
    if (state_ != State::Playing) return;
    if (emitting_) return; // new particles keep coming; the ones alive now are gone
    lingering_ = 0;
    state_ = State::Stopped;
}

namespace {
std::vector<ParticleSystem*>& enabledSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return enabledSystems(); }

void ParticleSystem::OnEnable() {
    enabledSystems().push_back(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    std::erase(enabledSystems(), this);
    StopSelf(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) {
        detail::SleepUpdates(*this); // at rest until played
        return;
    }
    if (Time::frameCount() == startFrame_) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (emitting_) {
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0) {
                // Keeps the overshoot so cycles stay in step: with duration 2, a time_ of 4.5
                // becomes 0.5. A duration of 0 would make fmod return NaN, so such a loop ends
                // instead.
                time_ = std::fmod(time_, duration);
            } else {
                time_ = duration;
                EndEmission();
            }
        }
    } else {
        lingering_ -= dt;
        if (lingering_ <= 0) {
            lingering_ = 0;
            state_ = State::Stopped;
        }
    }
}

void ParticleSystem::Collide(SceneObject& other, std::vector<ParticleCollisionEvent> events) {
    if (events.empty()) return;
    Ref<SceneObject> self(&gameObject());
    const SceneObject* outer = colliding_;
    // Collide can be entered again from a listener, so the outer report is held here and put back
    // at the end.
    std::vector<ParticleCollisionEvent> outerEvents = std::move(collisionEvents_);
    colliding_ = &other;
    collisionEvents_ = std::move(events);
    std::vector<ParticleCollisionListener*> listeners;
    for (Component* c : gameObject().GetComponents<Component>())
        if (auto* l = Cast<ParticleCollisionListener>(c)) listeners.push_back(l);
    for (ParticleCollisionListener* l : listeners) {
        // a listener may destroy the object (or the system) it sits on
        if (!self) break;
        Guarded("OnParticleCollision", [l, &other] { l->OnParticleCollision(other); });
    }
    colliding_ = outer;
    collisionEvents_ = std::move(outerEvents);
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    // Matches by address; outside a Collide call colliding_ is null, so out stays empty and the
    // count is 0.
    if (colliding_ == &other) out = collisionEvents_;
    return static_cast<int>(out.size());
}

} // namespace engine
