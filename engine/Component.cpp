/*
 * Pairs OnEnable with OnDisable and ties routines to their behaviour. Attached and SetEnabled
 * share enabledCalled_, which they change before reporting the switch and running the hook.
 * Routines start with the behaviour as owner, and stopping goes by that owner.
 */
#include "engine/Component.h"

#include "engine/BehaviourSwitch.h"
#include "engine/Engine.h"
#include "engine/ShapeListener.h"

namespace engine {

Component::~Component() = default;

Behaviour::Behaviour() {
    if (Engine* e = Engine::TryCurrent()) e->Register(this);
}

Behaviour::~Behaviour() {
    if (Engine* e = Engine::TryCurrent()) {
        e->routines().StopOwnedBy(this);
        e->Unregister(this);
    }
}

void Behaviour::Attached() {
    if (!gameObject().activeInHierarchy()) return; // Awake waits for the first activation
    awoken_ = true;
    Guarded("Awake", [this] { Awake(); });
    // Awake may have disabled, destroyed or deactivated this, or switched it off and on, in which
    // case SetEnabled already ran OnEnable.
    if (enabled_ && !IsDestroyed() && gameObject().activeInHierarchy() && !enabledCalled_) {
        enabledCalled_ = true;
        detail::BehaviourSwitched(*this);
        Guarded("OnEnable", [this] { OnEnable(); });
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (isActiveAndAttached()) shape::Changed(gameObject());
    if (!awoken_ || !isActiveAndAttached()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so a SetEnabled(false) inside OnEnable still gets its OnDisable.
        enabledCalled_ = true;
        detail::BehaviourSwitched(*this);
        Guarded("OnEnable", [this] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        detail::BehaviourSwitched(*this);
        Guarded("OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !isActiveAndAttached()) return {}; // an inactive object runs no routines
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // A handle without state, or one another behaviour owns, is ignored.
    if (handle.state() && handle.state()->owner == this) RoutineHandle(handle).Stop();
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::TryCurrent()) e->routines().StopOwnedBy(this);
}

} // namespace engine
