// Components attach behaviour to a scene object. Behaviour has the lifecycle hooks the frame loop
// calls: Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy; and owns its routines.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace engine {

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool isActiveAndAttached() const { return owner_ && !IsDestroyed() && owner_->activeInHierarchy(); }

    template <class T> T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T> T& AddComponent() { return owner_->AddComponent<T>(); }

    /// The kind bits (`ComponentKind`) this component sets on its object when attached: walks up the
    /// parents that look for a kind pass over objects that never held one.
    virtual unsigned kindBits() const { return 0; }

protected:
    friend class SceneObject;
    friend class Engine;
    virtual void Attached() {}

private:
    SceneObject* owner_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, not destroyed and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && isActiveAndAttached(); }

    /// Runs the routine until its first wait, then on later frames; it stops when this behaviour is
    /// destroyed or its object deactivated, or by StopCoroutine.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update and LateUpdate tell the frame loop that this kind has none, and it stops calling
    // them: an override never calls them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    void Attached() override;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroyCalled_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool mayOwnRoutines_ = false; // a routine was started for it since its routines last stopped
    // Places in the engine's lists of behaviours (all, waiting to start, updating, late-updating).
    size_t slots_[4] = {};
};

} // namespace engine
