// Scene objects: the one tree of the world. Each has a name, an active flag, a transform, children in
// sibling order and components. Destroy() marks at once and frees at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Cast.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

/// Kinds of component that walks up the parents look for, as bits of `SceneObject::heldKinds`.
namespace ComponentKind {
constexpr unsigned kCanvasGroup = 1;
constexpr unsigned kCanvas = 2;
constexpr unsigned kRectMask = 4;
} // namespace ComponentKind

/// Position, rotation and scale, local to the parent, with world values derived through the parents.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) { localRotation_ = r; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e.x, e.y, e.z); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r) {
        SetPosition(p);
        SetRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 worldTarget);
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
};

class SceneObject : public Object {
public:
    /// A new root object in the active scene, or a child of `parent`.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    /// The first object with this name in the loaded scenes (active ones only), or null.
    static SceneObject* Find(std::string_view name);

    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    // --- tree
    SceneObject* parent() const { return parent_; }
    /// Moves this object under `parent` (null: a root of its scene) as the last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    /// A descendant by name or by path "a/b/c".
    SceneObject* FindChild(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active; kept up to date by every change of activity or parent.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    std::string tag;
    int layer = 0;

    // --- components
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (!child->IsDestroyed())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The kind bits of every component ever attached here; a bit stays when its component goes, so an
    /// unset bit says for sure that none of that kind is here.
    unsigned heldKinds() const { return heldKinds_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend void DontDestroyOnLoad(SceneObject&);
    explicit SceneObject(std::string name);

    static bool IsGone(const Component& c);
    // A final kind has no kinds below it: its exact type answers. The type records are compared by
    // address, as the game is one program with one record a type; comparing them by name costs a string
    // compare for every component that is not the kind.
    template <class T, class C> static T* As(C* c) {
        if constexpr (std::is_final_v<T>)
            return &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return Cast<T>(c);
    }
    void Attach(std::unique_ptr<Component> component);
    void ChangeActivity(bool becomingActive);
    /// Works activeInHierarchy out again from the parent, for this object and its subtree.
    void RefreshActiveInHierarchy();
    void MarkTreeDestroyed();
    std::unique_ptr<SceneObject> DetachFromOwner();
    std::vector<std::unique_ptr<SceneObject>>& Siblings();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        auto mine = GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (auto& child : children_)
            if (!child->IsDestroyed()) child->CollectInChildren(out, includeInactive);
    }

    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots; children ask their root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    unsigned heldKinds_ = 0;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Marks an object (with its children and components) or a component for destruction at the end of
/// the frame; references read as none from now on. `delay` seconds of scaled time postpone it.
void Destroy(Object* object, float delay = 0);
inline void Destroy(Object& object, float delay = 0) { Destroy(&object, delay); }

/// Keeps a root object (and its tree) alive across single scene loads.
void DontDestroyOnLoad(SceneObject& object);

} // namespace engine
