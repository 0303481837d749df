/*
 * Keeps the copies of one template in two lists, ready and handed out, and moves them between the
 * two instead of creating and destroying them. MakeCopy adds to the ready list, Pop takes from its
 * front and Push returns to its back, so copies are reused in turn. Spawn and Despawn wrap that
 * pair with messages, sounds and particles. Both lists hold references that turn null when the
 * object is destroyed elsewhere, so code reading them checks for null or clears dead entries
 * first.
 */
#include "game/shell/Pool.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Message.h"
#include "engine/ParticleSystem.h"
#include "game/shell/Debug.h"
#include "game/shell/PoolsManager.h"
#include "game/shell/Utils.h"

namespace game {
namespace {

using CopyList = std::vector<engine::Ref<engine::SceneObject>>;

// Matches by address; a dead reference yields null and so never matches a copy.
CopyList::iterator FindCopy(CopyList& list, const engine::SceneObject& copy) {
    return std::find_if(list.begin(), list.end(), [&copy](const auto& ref) { return ref.get() == &copy; });
}

template <class T> std::vector<T*> InTree(engine::SceneObject& copy) {
    return copy.GetComponentsInChildren<T>(true);
}

} // namespace

Pool::Pool(engine::TemplateRef templateRef) : template_(std::move(templateRef)), size(1) {}

std::string Pool::poolName() const {
    return template_.empty() ? "None" : std::string(template_.name());
}

// Has to agree with poolName(): a pool without a template answers to "None".
bool Pool::IsNamed(std::string_view name) const {
    return template_.empty() ? name == "None" : template_.name() == name;
}

engine::SceneObject* Pool::MakeCopy() {
    // The root is also made here because Pop can grow a pool that Initialize has not filled yet.
    if (!m_Root) m_Root = engine::Ref<engine::SceneObject>(Utils::CreateRoot(std::string(template_.name())));
    engine::SceneObject* copy = engine::Resources::Instantiate(template_.path, m_Root.get());
    if (!copy) return nullptr; // the missing template is reported once by Resources
    copy->transform().SetPositionAndRotation(m_Root->transform().position(), m_Root->transform().rotation());
    // Only the first copy is searched for sounds and particles. Spawn and Despawn rely on the two
    // results to skip walking the tree of every later copy.
    if (!probed_) {
        probed_ = true;
        Audio = !InTree<engine::AudioSource>(*copy).empty();
        Particles = !InTree<engine::ParticleSystem>(*copy).empty();
    }
    despawned.emplace_back(copy);
    Hide(*copy);
    copy->setName(poolName());
    return copy;
}

void Pool::Hide(engine::SceneObject& copy) {
    if (mode == DespawnMode::Deactivate)
        copy.SetActive(false);
    else
        copy.transform().SetPosition(despawnPos);
}

void Pool::Initialize() {
    if (template_.empty()) return;
    if (!m_Root) m_Root = engine::Ref<engine::SceneObject>(Utils::CreateRoot(std::string(template_.name())));
    // Handed-out copies count too, so a repeated call only tops up: size 5 with two out and one
    // ready makes two more. A negative size counts as 0. The break matters because a failed copy
    // leaves the total unchanged and the loop would not end.
    while (totalCount() < static_cast<size_t>(std::max(size, 0)))
        if (!MakeCopy()) break;
}

void Pool::AddewObject() {
    if (!Empty() || !allowGrowth || template_.empty()) return;
    if (!MakeCopy()) return;
    PoolsManager* manager = PoolsManager::Current();
    // The warning needs both the pool's flag and the manager's; with no manager, the pool's flag
    // decides alone.
    if (debugMessages && (!manager || manager->debugMessages))
        Debug::LogWarning("New object of " + poolName() + "added");
}

engine::SceneObject* Pool::Pop() {
    // a copy destroyed behind the pool's back is no longer one
    std::erase_if(despawned, [](const auto& ref) { return !ref; });
    if (Empty()) {
        if (!allowGrowth) return nullptr;
        const size_t before = despawned.size();
        AddewObject();
        // The size rises only when a copy was really made. With size 3 and all three out, a fourth
        // is created, size becomes 4 and that copy is handed out below.
        if (despawned.size() > before) ++size;
    }
    if (despawned.empty()) return nullptr;
    engine::SceneObject* copy = despawned.front().get();
    despawned.erase(despawned.begin());
    spawned.emplace_back(copy);
    if (mode == DespawnMode::Deactivate) copy->SetActive(true);
    return copy;
}

engine::SceneObject* Pool::Place(engine::SceneObject* copy, engine::Vector3 position,
                                 engine::Quaternion rotation) {
    // Accepts the null of an exhausted pool, so callers can pass Pop's result straight in and the
    // warning is written in one place.
    if (!copy) {
        PoolsManager* manager = PoolsManager::Current();
        if (!manager || manager->debugMessages) Debug::LogWarning("No such object left");
        return nullptr;
    }
    copy->transform().SetPositionAndRotation(position, rotation);
    PoolsManager* manager = PoolsManager::Current();
    // Sent after the move, so receivers already see the final position and rotation.
    if (!manager || manager->spawnDespawnMessages) engine::SendMessage(*copy, "OnSpawn");
    return copy;
}

engine::SceneObject* Pool::Spawn(engine::Vector3 position, engine::Quaternion rotation) {
    engine::SceneObject* copy = Place(Pop(), position, rotation);
    if (!copy) return nullptr;
    if (HasFlag(audioSourceHandling, ComponentHandlingType::playOnSpawn) && Audio)
        for (auto* source : InTree<engine::AudioSource>(*copy))
            source->Play();
    if (HasFlag(particleSystemHandling, ComponentHandlingType::playOnSpawn) && Particles)
        for (auto* particles : InTree<engine::ParticleSystem>(*copy))
            particles->Play(false);
    return copy;
}

void Pool::Push(engine::SceneObject& copy) {
    // A copy returned twice must not be listed twice, or two later Pops would hand the same object
    // to two callers.
    if (FindCopy(despawned, copy) != despawned.end()) return;
    auto it = FindCopy(spawned, copy);
    if (it == spawned.end()) return;
    spawned.erase(it);
    despawned.emplace_back(&copy);
    Hide(copy);
    // Brings the copy back under the root in case it was given another parent while it was out.
    if (m_Root) copy.SetParent(m_Root.get());
}

void Pool::Despawn(engine::SceneObject& copy) {
    // Push does not report whether it took the copy, so this check keeps a foreign or already
    // returned object from getting the message and the stops below.
    if (FindCopy(spawned, copy) == spawned.end()) return;
    Push(copy);
    PoolsManager* manager = PoolsManager::Current();
    if (!manager || manager->spawnDespawnMessages) engine::SendMessage(copy, "OnDespawn");
    if (HasFlag(audioSourceHandling, ComponentHandlingType::stopOnDespawn) && Audio)
        for (auto* source : InTree<engine::AudioSource>(copy))
            source->Stop();
    if (HasFlag(particleSystemHandling, ComponentHandlingType::stopOnDespawn) && Particles)
        for (auto* particles : InTree<engine::ParticleSystem>(copy))
            particles->Stop(false);
}

// Goes through Push rather than Despawn, so sounds and particles are not stopped here either.
void Pool::DespawnAll() {
    CopyList out = spawned; // Push edits the list
    for (auto& ref : out)
        if (engine::SceneObject* copy = ref.get()) Push(*copy);
    std::erase_if(spawned, [](const auto& ref) { return !ref; });
}

// Leaves size as it was, so a later Initialize refills the pool up to size, counting the copies
// still out.
void Pool::ClearAndDestroy() {
    for (auto& ref : despawned)
        if (engine::SceneObject* copy = ref.get()) engine::Destroy(*copy);
    despawned.clear();
}

} // namespace game
