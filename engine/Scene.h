// Scenes: builder functions registered by name, loaded singly (replacing everything but the objects
// kept across loads) or additively, and unloaded. Loads asked during a frame happen at its end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    std::vector<SceneObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;
    friend void DontDestroyOnLoad(SceneObject&);
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// Progress of a scene load or unload; done at the end of the frame that performs it.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Scene builders are kept for the whole run (they are the game's scene data).
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static Builder BuilderFor(std::string_view name);

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    /// Called after a scene's builder ran.
    static inline std::function<void(Scene&, LoadSceneMode)> sceneLoaded;
    static inline std::function<void(Scene&)> sceneUnloaded;
};

/// The first live component of type T in the loaded scenes (active objects only unless asked), or null.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
std::vector<Scene*> LoadedScenesForSearch();
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (Scene* scene : detail::LoadedScenesForSearch())
        for (SceneObject* root : scene->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : detail::LoadedScenesForSearch())
        for (SceneObject* root : scene->GetRootGameObjects()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}

} // namespace engine
