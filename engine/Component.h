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
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;
    void Attached() override;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroyCalled_ = false;
    size_t registryIndex_ = 0;
};

} // namespace engine
