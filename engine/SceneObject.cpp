/*
 * Implements the object tree: world-space math over parent links, ownership and moves between
 * parents and scenes, name lookup, and the hooks run when activity changes. An object is owned by
 * one list, its parent's children_ or its scene's roots_, and moves by DetachFromOwner followed by
 * an insert elsewhere. Activity is cached in activeInHierarchy_, and RefreshActiveInHierarchy must
 * update the subtree before ChangeActivity calls Awake, OnEnable or OnDisable. Reparenting,
 * reordering, activity switches and attached components are reported through shape::Changed to a
 * single listener.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/BehaviourSwitch.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ShapeListener.h"

namespace engine {

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    // Worked out from the root down, with each parent's rotation and scale carried along: the same
    // products and sums, in the same order, as asking each parent for its point, without the parents
    // above working theirs out again at every level.
    constexpr size_t kRoom = 32;
    const Transform* chain[kRoom];
    size_t n = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        // With 33 levels the array is full when the root comes up, so the parent, whose own chain
        // of 32 fits, does the work. Deeper trees step up one parent at a time in the same way.
        if (n == kRoom) return parent()->TransformPoint(localPosition_); // deeper than the room here
        chain[n++] = t;
    }
    const Transform* root = chain[n - 1];
    Vector3 point = root->localPosition_;
    Quaternion rotation = root->localRotation_;
    Vector3 scale = root->localScale_;
    // Starts just below the root and ends at this transform. With an unrotated root at x = 10 and
    // scale 2, a child at local x = 1 lands at 10 + 2 * 1 = 12.
    for (size_t i = n - 1; i-- > 0;) {
        const Transform* t = chain[i];
        point = point + rotation * Vector3::Scale(scale, t->localPosition_);
        // An object's own rotation and scale do not move its own origin, so the last step needs
        // neither.
        if (i == 0) break;
        rotation = rotation * t->localRotation_;
        scale = Vector3::Scale(scale, t->localScale_);
    }
    return point;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // The inverse goes on the left because rotation() multiplies the parent's rotation from the
    // left; swapping the factors would give another rotation.
    localRotation_ = p ? p->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // The order is scale, then rotate, then move; InverseTransformPoint undoes the same steps
    // backwards.
    Vector3 v = rotation() * Vector3::Scale(lossyScale(), local);
    return position() + v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    // A scale of 2 turns a distance of 6 into 3. An axis scaled to 0 cannot be undone and reads as
    // 0, which keeps infinities and NaN from that division out of the transform.
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget) {
    Vector3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir));
}

// ---------------------------------------------------------------- SceneObject

namespace {
shape::Listener shapeListener = nullptr;
} // namespace

void shape::SetListener(Listener listener) { shapeListener = listener; }

void shape::Changed(const SceneObject& at) {
    if (shapeListener) shapeListener(at);
}

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

SceneObject::~SceneObject() {
    // components go before children so that a component's destructor still sees its tree
    components_.clear();
    children_.clear();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject& ref = *owned;
    if (parent) {
        ref.parent_ = parent;
        // Copied from the parent at once, because RefreshActiveInHierarchy relies on the cached
        // flag agreeing down the tree.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
        shape::Changed(ref);
    } else {
        Scene* scene = engine.SceneForNewObject();
        ref.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    return ref;
}

namespace {
SceneObject* FindIn(SceneObject& o, std::string_view name) {
    // An inactive object hides its whole subtree from the search, even active children.
    if (o.IsDestroyed() || !o.activeSelf()) return nullptr;
    if (o.name() == name) return &o;
    for (auto& c : o.children())
        if (SceneObject* f = FindIn(*c, name)) return f;
    return nullptr;
}
} // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        // For "A/B/C" the root must be named "A", and FindChild gets "B/C".
        std::string_view first = name.substr(0, name.find('/'));
        for (Scene* scene : detail::LoadedScenesForSearch())
            for (SceneObject* root : scene->GetRootGameObjects())
                if (root->name() == first && root->activeSelf())
                    if (SceneObject* f = root->FindChild(name.substr(first.size() + 1)))
                        if (f->activeInHierarchy()) return f;
        return nullptr;
    }
    for (Scene* scene : detail::LoadedScenesForSearch())
        for (SceneObject* root : scene->GetRootGameObjects())
            if (SceneObject* f = FindIn(*root, name)) return f;
    return nullptr;
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only a root carries scene_; SetParent clears it on an object that gains a parent, so the
    // answer comes from the top of the chain.
    return o->scene_;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
    return parent_ ? parent_->children_ : scene()->roots_;
}

// Takes the owning pointer out of its list but leaves parent_ and scene_ as they were, so
// Siblings() still finds the same list afterwards. The caller must insert the result somewhere,
// since dropping it destroys the object. Null means it was in no list.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& list = Siblings();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object there would close a loop, and the walks
    // along parent_ would never end.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Write(LogType::Error, "SetParent: an object cannot become its own descendant: " + name());
            return;
        }
    // World placement, activity and scene are read before the move, since all of them depend on
    // the old parent chain.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();
    Scene* oldScene = scene();

    shape::Changed(*this); // where it leaves
    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (!owned) return;
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(owned));
    } else {
        parent_ = nullptr;
        // A detached child becomes a root of the scene it was already in, not of the active one.
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(owned));
    }
    RefreshActiveInHierarchy();
    shape::Changed(*this); // where it arrives
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // Local scale is the wanted world scale over the parent's: 6 under a parent of 2 becomes
        // 3, and a parent axis of 0 gives 0.
        Vector3 ps = parent ? parent->transform().lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    bool nowActive = activeInHierarchy();
    // Hooks run last, so they see the final parent, placement and activity. A move between two
    // active parents calls none.
    if (wasActive != nowActive) ChangeActivity(nowActive);
}

SceneObject* SceneObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int SceneObject::GetSiblingIndex() const {
    auto& list = const_cast<SceneObject*>(this)->Siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto owned = DetachFromOwner();
    if (!owned) return;
    auto& list = Siblings();
    // The object is already out of the list, so the index counts among the others. With four
    // siblings the list now holds three: index 3 puts it last, and so does -1 or 9.
    size_t at = (index < 0 || static_cast<size_t>(index) > list.size()) ? list.size() : static_cast<size_t>(index);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    shape::Changed(*this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (auto& c : children_) {
        if (c->IsDestroyed() || c->name() != head) continue;
        // A path ending in a slash, such as "A/", also leaves rest empty and finds "A".
        if (rest.empty()) return c.get();
        // Names may repeat: if the first "A" has no "B" below it, the search for "A/B" goes on
        // with the next child named "A".
        if (SceneObject* f = c->FindChild(rest)) return f;
    }
    return nullptr;
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return; // the subtree below already agrees
    activeInHierarchy_ = now;
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // the whole subtree reads its new activity before any hook runs
    RefreshActiveInHierarchy();
    shape::Changed(*this);
    bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes, so no hook runs until the parent becomes
    // active.
    if (was != now) ChangeActivity(now);
}

void SceneObject::ChangeActivity(bool becomingActive) {
    if (IsDestroyed()) return;
    // hooks may change the list; walk a snapshot of what is here now
    std::vector<Behaviour*> behaviours;
    for (auto& c : components_)
        if (auto* b = Cast<Behaviour>(c.get()); b && !b->IsDestroyed()) behaviours.push_back(b);
    std::vector<Ref<SceneObject>> kids;
    // A child switched off by itself stays inactive whatever its parent does, so its subtree gets
    // no hooks.
    for (auto& c : children_)
        if (c->activeSelf_) kids.emplace_back(c.get());

    for (Behaviour* b : behaviours) {
        if (b->IsDestroyed()) continue;
        if (becomingActive) {
            if (!b->awoken_) {
                // Set before the call, so that an Awake which switches activity again does not run
                // a second time.
                b->awoken_ = true;
                Guarded("Awake", [b] { b->Awake(); });
            }
            // Checked again after Awake, which may have disabled or destroyed the behaviour or
            // switched the object off. The enabledCalled_ flag pairs each OnEnable with one
            // OnDisable.
            if (b->enabled_ && !b->enabledCalled_ && !b->IsDestroyed() && activeInHierarchy()) {
                b->enabledCalled_ = true;
                detail::BehaviourSwitched(*b);
                Guarded("OnEnable", [b] { b->OnEnable(); });
            }
        } else {
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                detail::BehaviourSwitched(*b);
                Guarded("OnDisable", [b] { b->OnDisable(); });
            }
            // Done for disabled behaviours too, since they can own running routines without having
            // had OnEnable.
            b->StopAllCoroutines();
        }
    }
    // Children follow after this object's own hooks. The weak handles skip any child that a hook
    // destroyed meanwhile.
    for (auto& k : kids)
        if (k) k->ChangeActivity(becomingActive);
}

bool SceneObject::IsGone(const Component& c) { return c.IsDestroyed(); }

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner, list entry and kind bits are in place before Attached runs, so code called from there
    // already finds the component on its object.
    c.owner_ = this;
    components_.push_back(std::move(component));
    heldKinds_ |= c.kindBits();
    shape::Changed(*this);
    c.Attached();
}

void SceneObject::MarkTreeDestroyed() {
    // A subtree already marked is not walked again. This only marks; the objects stay in their
    // lists.
    if (IsDestroyed()) return;
    MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
    for (auto& child : children_) child->MarkTreeDestroyed();
}

void Destroy(Object* object, float delay) {
    // Null and already destroyed objects are ignored, so callers need no check of their own.
    if (!object || object->IsDestroyed()) return;
    Engine::Current().QueueDestroy(object, delay);
}

void DontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) {
        Log::Write(LogType::Warning, "DontDestroyOnLoad only works for root objects: " + object.name());
        return;
    }
    Engine& engine = Engine::Current();
    Scene* keep = engine.PersistentScene();
    if (object.scene() == keep) return;
    // Detached before scene_ changes, because Siblings() finds a root's list through scene_.
    auto owned = object.DetachFromOwner();
    object.scene_ = keep;
    keep->roots_.push_back(std::move(owned));
}

} // namespace engine
