// The engine: owns the scenes, the clock, the routines and the frame loop. One frame runs
//   before-update hooks (input, service pumps) → Start → Update → routines → LateUpdate →
//   destruction → scene loads → after-frame hooks (drawing).
// Everything runs on this one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;

class Engine {
public:
    /// With no clock given, a manual clock (tests drive it with Step and RunFor).
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    /// One frame, timed by the clock.
    void Frame();
    /// Manual clock only: advance it by `seconds`, then run one frame.
    void Step(double seconds);
    /// Manual clock only: frames of `frameSeconds` until `seconds` have passed.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60);
    ManualClock* manualClock() const { return manual_; }
    bool inFrame() const { return inFrame_; }

    RoutineScheduler& routines() { return routines_; }

    /// Hooks run at the start of every frame, in order (input, backend and chat pumps ...).
    int AddBeforeUpdate(std::function<void()> hook);
    /// Hooks run at the end of every frame (drawing, preference flush ...).
    int AddAfterFrame(std::function<void()> hook);
    void RemoveHook(int id);

    size_t liveBehaviourCount() const;

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class SceneManager;
    friend void Destroy(Object*, float);
    friend void DontDestroyOnLoad(SceneObject&);
    friend std::vector<Scene*> detail::LoadedScenesForSearch();

    struct PendingLoad {
        std::string name;
        bool unload = false;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    struct Hook {
        int id;
        std::function<void()> fn;
    };

    // Behaviours in order of registration: all of them, those still to start, and those whose Update or
    // LateUpdate is still called (a behaviour leaves those once its kind is known to have none).
    enum List { kAll, kStarting, kUpdating, kLateUpdating, kLists };
    struct BehaviourList {
        std::vector<Behaviour*> items;
        bool holes = false;
    };
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void Drop(Behaviour* b, List list);
    void CompactBehaviourLists();
    void QueueDestroy(Object* object, float delay);
    void ProcessDestruction();
    void DestroyNow(Object* object);
    void RunLifecycleEnd(SceneObject& object);
    void RunLifecycleEnd(Behaviour& behaviour);
    void ProcessLoads();
    void Perform(PendingLoad& load);
    Scene& NewScene(const std::string& name);
    void RemoveScene(Scene* scene);
    Scene* PersistentScene();
    Scene* SceneForNewObject() const { return building_ ? building_ : active_; }
    void RunHooks(std::vector<Hook>& hooks);

    static inline Engine* current_ = nullptr;

    std::unique_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    double lastNow_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;

    BehaviourList behaviours_[kLists];
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<PendingLoad> loads_;
    RoutineScheduler routines_;
    std::vector<Hook> beforeUpdate_, afterFrame_;
    int nextHookId_ = 1;
};

/// Calls a game hook; an exception escaping it is logged as an exception and does not stop the frame.
void Guarded(const char* where, const std::function<void()>& fn);

} // namespace engine
