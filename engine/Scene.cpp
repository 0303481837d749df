/*
 * Keeps the table of scene builders and answers questions about the scenes the engine holds. A
 * load or unload becomes an Engine::PendingLoad with a shared AsyncOperation; inside a frame it is
 * queued, otherwise Engine::Perform gets it before the call returns. The scenes belong to the
 * engine, and the persistent one is left out of sceneCount and GetSceneAt but not of
 * GetSceneByName or the object searches.
 */
#include "engine/Scene.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> b;
    return b;
}
} // namespace

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    // Roots already marked destroyed are left out, so the result can be shorter than rootCount().
    for (auto& r : roots_)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return builders().find(name) != builders().end(); }

SceneManager::Builder SceneManager::BuilderFor(std::string_view name) {
    auto it = builders().find(name);
    return it == builders().end() ? Builder{} : it->second;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Write(LogType::Error, "Scene '" + name + "' couldn't be loaded because it is not registered");
        // The operation is already done on return, so a caller polling isDone does not wait
        // forever; completed is not called on this path.
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    Engine& e = Engine::Current();
    Engine::PendingLoad load{name, false, mode, op};
    if (e.inFrame())
        e.loads_.push_back(std::move(load));
    else
        e.Perform(load);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine& e = Engine::Current();
    Engine::PendingLoad load{name, true, LoadSceneMode::Additive, op};
    if (e.inFrame())
        e.loads_.push_back(std::move(load));
    else
        e.Perform(load);
    return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().active_; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    Engine::Current().active_ = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Engine::Current().scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : Engine::Current().scenes_)
        if (s.get() != Engine::Current().persistent_) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& s : Engine::Current().scenes_) {
        if (s.get() == Engine::Current().persistent_) continue;
        // Counts only the other scenes: with the list A, persistent, B, index 1 gives B. A
        // negative index matches nothing and ends in null.
        if (n++ == index) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> detail::LoadedScenesForSearch() {
    std::vector<Scene*> out;
    Engine* e = Engine::TryCurrent();
    // With no engine the list is empty, so the object searches find nothing instead of needing a
    // check of their own.
    if (!e) return out;
    for (auto& s : e->scenes_) out.push_back(s.get());
    return out;
}

} // namespace engine
