#include "engine/Engine.h"

#include "engine/Http.h"
#include "engine/Input.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/Application.h"
#include "engine/BehaviourSwitch.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/ShapeListener.h"

namespace engine {

namespace {
// Game hooks running right now. Outside a frame a destruction is normally done at once, but not while a
// hook runs: the caller of the hook (AddComponent, SetActive ...) still holds the object.
int hooksRunning = 0;

// Guarded without wrapping the call: the frame loop calls three hooks per behaviour.
template <class Fn> void Shielded(const char* where, const Fn& fn) {
    ++hooksRunning;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Write(LogType::Exception, e.what(), where);
    } catch (...) {
        Log::Write(LogType::Exception, "unknown exception", where);
    }
    --hooksRunning;
}

// What the frame loop keeps beside its lists, for the one engine running. Only active and enabled
// behaviours are in the lists of those to start, update and late-update (a hidden screen's are in none);
// one switched on or off waits in `switched` until the loop takes it in, before its next pass and after
// each hook of a pass. One that joins again goes to the end of a list, which is then put back in the
// order of registration before its next pass.
struct ListBook {
    std::vector<Behaviour*> switched;
    bool unsorted[4] = {};   // one joined behind a later-registered one
    size_t sortedUpTo[4] = {}; // the length of the list when that happened: the part still in order
    size_t lastRank[4] = {}; // the latest registration among those that joined
    std::vector<Behaviour*> joined; // room to put the joiners in order
    // The pass running: over which list (-1: none), the first registration it leaves to the next pass,
    // and the lowest it has still to visit. One that joins again ahead of the pass, as one registered
    // before it, is visited in it at its place, as if it had never left: by rank, with its place in the
    // list.
    int passList = -1;
    size_t passLimit = 0;
    size_t passNext = 0;
    std::vector<std::pair<size_t, size_t>> rejoined;
    // Behaviours whose updates sleep, and the one that asked in the Update being called.
    std::unordered_set<const Behaviour*> asleep;
    const Behaviour* falling = nullptr;
};
ListBook book;
} // namespace

void detail::BehaviourSwitched(Behaviour& behaviour) {
    if (Engine::TryCurrent()) book.switched.push_back(&behaviour);
}

void detail::SleepUpdates(Behaviour& behaviour) {
    if (!Engine::TryCurrent()) return;
    book.asleep.insert(&behaviour);
    book.falling = &behaviour;
}

void detail::WakeUpdates(Behaviour& behaviour) {
    if (book.asleep.erase(&behaviour) > 0) BehaviourSwitched(behaviour); // the loop takes it in again
}

void Guarded(const char* where, const std::function<void()>& fn) { Shielded(where, fn); }

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current_) throw std::logic_error("only one engine may run at a time");
    if (!clock_) {
        auto manual = std::make_unique<ManualClock>();
        manual_ = manual.get();
        clock_ = std::move(manual);
    }
    current_ = this;
    book = {};
    Application::InstallTerminateHook();
    Time::Reset();
    Time::clock_ = clock_.get();
    Time::clockStart_ = clock_->Now();
    lastNow_ = clock_->Now();
    active_ = &NewScene("Untitled");
}

Engine::~Engine() {
    tearingDown_ = true;
    Application::RemoveTerminateHook();
    Http::DropUndelivered(); // answers for this engine's objects

    routines_.StopAll();
    // end every object's life the way a destruction would, then free
    for (auto& scene : scenes_)
        for (SceneObject* root : scene->GetRootGameObjects()) {
            root->MarkTreeDestroyed();
            RunLifecycleEnd(*root);
        }
    routines_.StopAll();
    scenes_.clear();
    for (auto& list : behaviours_) list.items.clear();
    book = {};
    Time::clock_ = nullptr;
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

int Engine::AddBeforeUpdate(std::function<void()> hook) {
    beforeUpdate_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

int Engine::AddAfterFrame(std::function<void()> hook) {
    afterFrame_.push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveHook(int id) {
    std::erase_if(beforeUpdate_, [id](const Hook& h) { return h.id == id; });
    std::erase_if(afterFrame_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(std::vector<Hook>& hooks) {
    auto snapshot = hooks; // a hook may add or remove hooks
    for (auto& h : snapshot) Guarded("frame hook", h.fn);
}

void Engine::Frame() {
    try {
        double now = clock_->Now();
        Time::BeginFrame(now - lastNow_);
        lastNow_ = now;
        inFrame_ = true;

        Input::BeginFrame();
        Http::DeliverFinished();
        RunHooks(beforeUpdate_);

        auto holds = [this](const Behaviour* b, List list) {
            const auto& items = behaviours_[list].items;
            const size_t at = b->slots_[list];
            return at < items.size() && items[at] == b;
        };
        // The switched behaviours join the lists they belong in, or leave them all.
        auto takeSwitched = [this, &holds] {
            for (size_t k = 0; k < book.switched.size(); ++k) {
                Behaviour* b = book.switched[k];
                if (!b->enabledCalled_) {
                    for (List list : {kStarting, kUpdating, kLateUpdating}) Drop(b, list);
                    continue;
                }
                if (b->IsDestroyed() || !holds(b, kAll)) continue;
                const size_t rank = b->slots_[kAll];
                for (List list : {kStarting, kUpdating, kLateUpdating}) {
                    const bool wanted = list == kStarting ? !b->started_
                                        : list == kUpdating ? !b->noUpdate_ && !book.asleep.contains(b)
                                                            : !b->noLateUpdate_;
                    if (!wanted || holds(b, list)) continue;
                    BehaviourList& l = behaviours_[list];
                    if (rank < book.lastRank[list] && !book.unsorted[list]) {
                        book.unsorted[list] = true;
                        book.sortedUpTo[list] = l.items.size();
                    }
                    book.lastRank[list] = std::max(book.lastRank[list], rank);
                    b->slots_[list] = l.items.size();
                    l.items.push_back(b);
                    if (book.passList == list && rank >= book.passNext && rank < book.passLimit) {
                        const std::pair<size_t, size_t> entry{rank, b->slots_[list]};
                        book.rejoined.insert(std::upper_bound(book.rejoined.begin(), book.rejoined.end(), entry), entry);
                    }
                }
            }
            book.switched.clear();
        };
        // One pass over a list, in the order of registration, of those registered before `limit`.
        auto pass = [this, &takeSwitched](List list, size_t limit, const auto& visit) {
            takeSwitched();
            CompactBehaviourLists(); // those that joined since the last pass take their places
            const size_t end = behaviours_[list].items.size();
            book.passList = list;
            book.passLimit = limit;
            book.passNext = 0;
            book.rejoined.clear();
            auto call = [&](Behaviour* b, size_t at, size_t rank) {
                book.passNext = rank + 1;
                visit(b, at);
                if (!book.switched.empty()) takeSwitched();
            };
            auto visitRejoinedBefore = [&](size_t rank) {
                while (!book.rejoined.empty() && book.rejoined.front().first < rank) {
                    const auto [r, at] = book.rejoined.front();
                    book.rejoined.erase(book.rejoined.begin());
                    if (Behaviour* b = behaviours_[list].items[at]) call(b, at, r); // null: it left again
                }
            };
            for (size_t i = 0; i < end; ++i) {
                Behaviour* b = behaviours_[list].items[i];
                if (!b) continue;
                const size_t rank = b->slots_[kAll];
                if (rank >= limit) break; // in order of rank: the rest came after the pass began
                if (!book.rejoined.empty()) visitRejoinedBefore(rank);
                call(b, i, rank);
            }
            visitRejoinedBefore(limit);
            book.passList = -1;
        };

        // behaviours registered during a pass wait for the next pass; Update's is counted from before Start
        const size_t registered = behaviours_[kAll].items.size();
        pass(kStarting, registered, [this](Behaviour* b, size_t) {
            if (!b->awoken_ || !b->isActiveAndEnabled()) return;
            b->started_ = true;
            Drop(b, kStarting);
            Shielded("Start", [b] { b->Start(); });
        });
        pass(kUpdating, registered, [this](Behaviour* b, size_t at) {
            if (!b->started_ || !b->isActiveAndEnabled()) return;
            Shielded("Update", [b] { b->Update(); });
            const bool sleeps = book.falling == b; // it put itself to sleep
            if (sleeps) book.falling = nullptr;
            if (behaviours_[kUpdating].items[at] == b && (b->noUpdate_ || sleeps)) Drop(b, kUpdating);
        });
        routines_.Advance(Time::frameCount(), Time::time(), Time::realtimeSinceStartup());
        pass(kLateUpdating, behaviours_[kAll].items.size(), [this](Behaviour* b, size_t at) {
            if (!b->started_ || !b->isActiveAndEnabled()) return;
            Shielded("LateUpdate", [b] { b->LateUpdate(); });
            if (behaviours_[kLateUpdating].items[at] == b && b->noLateUpdate_) Drop(b, kLateUpdating);
        });

        takeSwitched();
        ProcessDestruction();
        ProcessLoads();
        inFrame_ = false;
        CompactBehaviourLists();

        RunHooks(afterFrame_);
    } catch (...) {
        // Whatever the caller does with it, the game's error report sees it first.
        inFrame_ = false;
        Application::ReportEscapingError(std::current_exception(), "frame loop");
        throw;
    }
}

void Engine::Step(double seconds) {
    if (!manual_) throw std::logic_error("Step needs the manual clock");
    manual_->Advance(seconds);
    Frame();
}

void Engine::RunFor(double seconds, double frameSeconds) {
    if (frameSeconds <= 0) throw std::invalid_argument("frame length must be positive");
    // whole frames; the last one takes what is left so the total is exact
    while (seconds > 1e-9) {
        double step = std::min(frameSeconds, seconds);
        Step(step);
        seconds -= step;
    }
}

size_t Engine::liveBehaviourCount() const {
    const auto& all = behaviours_[kAll].items;
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [](Behaviour* b) { return b && !b->IsDestroyed(); }));
}

void Engine::Register(Behaviour* b) {
    // the others take it when it is enabled on an active object
    b->slots_[kAll] = behaviours_[kAll].items.size();
    behaviours_[kAll].items.push_back(b);
}

void Engine::Drop(Behaviour* b, List list) {
    auto& items = behaviours_[list].items;
    const size_t at = b->slots_[list];
    if (at < items.size() && items[at] == b) {
        items[at] = nullptr;
        behaviours_[list].holes = true;
    }
}

void Engine::Unregister(Behaviour* b) {
    if (tearingDown_) return;
    for (int list = 0; list < kLists; ++list) Drop(b, static_cast<List>(list));
    std::erase(book.switched, b); // it is being freed
    book.asleep.erase(b);
}

void Engine::CompactBehaviourLists() {
    bool ranksMoved = false;
    for (int list = 0; list < kLists; ++list) {
        BehaviourList& l = behaviours_[list];
        if (list == kAll && inFrame_) continue; // the ranks of registration hold still during a frame
        if (l.holes || book.unsorted[list]) {
            if (book.unsorted[list]) {
                // those that joined again take their place of registration, so the calling order never
                // changes: the few behind the part in order are put in order and merged into it
                auto byRank = [](const Behaviour* a, const Behaviour* b) { return a->slots_[kAll] < b->slots_[kAll]; };
                auto tail = l.items.begin() + static_cast<std::ptrdiff_t>(book.sortedUpTo[list]);
                book.joined.assign(tail, l.items.end());
                std::erase(book.joined, nullptr);
                std::sort(book.joined.begin(), book.joined.end(), byRank);
                l.items.erase(tail, l.items.end());
                std::erase(l.items, nullptr);
                const size_t kept = l.items.size();
                l.items.resize(kept + book.joined.size());
                // from the back, so each moves once
                size_t from = kept, put = l.items.size();
                for (size_t j = book.joined.size(); j > 0;) {
                    if (from > 0 && byRank(book.joined[j - 1], l.items[from - 1])) l.items[--put] = l.items[--from];
                    else l.items[--put] = book.joined[--j];
                }
            } else {
                std::erase(l.items, nullptr);
            }
            for (size_t i = 0; i < l.items.size(); ++i) l.items[i]->slots_[list] = i;
            l.holes = book.unsorted[list] = false;
            ranksMoved |= list == kAll;
        } else if (!ranksMoved) {
            continue;
        }
        book.lastRank[list] = l.items.empty() ? 0 : l.items.back()->slots_[kAll];
    }
}

void Engine::QueueDestroy(Object* object, float delay) {
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(object), Time::time() + delay});
        return;
    }
    if (auto* so = Cast<SceneObject>(object)) {
        shape::Changed(*so);
        so->MarkTreeDestroyed();
    } else if (auto* c = Cast<Component>(object)) {
        shape::Changed(c->gameObject());
        c->MarkDestroyed();
    } else {
        return;
    }
    destroyQueue_.push_back(object);
    if (!inFrame_ && hooksRunning == 0) ProcessDestruction();
}

void Engine::RunLifecycleEnd(Behaviour& b) {
    if (b.destroyCalled_) return;
    b.destroyCalled_ = true;
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        detail::BehaviourSwitched(b);
        Guarded("OnDisable", [&b] { b.OnDisable(); });
    }
    routines_.StopOwnedBy(&b);
    if (b.awoken_) Guarded("OnDestroy", [&b] { b.OnDestroy(); });
    routines_.StopOwnedBy(&b); // OnDestroy may have started one
}

void Engine::RunLifecycleEnd(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = Cast<Behaviour>(object.components_[i].get())) RunLifecycleEnd(*b);
    for (size_t i = 0; i < object.children_.size(); ++i) RunLifecycleEnd(*object.children_[i]);
}

void Engine::DestroyNow(Object* object) {
    if (auto* so = Cast<SceneObject>(object)) {
        RunLifecycleEnd(*so);
        shape::Changed(*so); // its parent loses a child
        std::unique_ptr<SceneObject> owned = so->DetachFromOwner();
        // freed here: the destructors run with the tree still whole
    } else if (auto* c = Cast<Component>(object)) {
        if (auto* b = Cast<Behaviour>(c)) RunLifecycleEnd(*b);
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
    }
}

void Engine::ProcessDestruction() {
    // delayed destructions that are due join the queue
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].target) {
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Time::time() >= delayed_[i].at) {
            Object* o = delayed_[i].target.get();
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            bool was = inFrame_;
            inFrame_ = true; // queue only; the loop below frees
            QueueDestroy(o, 0);
            inFrame_ = was;
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; each pass frees what is queued, children before their parents' removal
    while (!destroyQueue_.empty()) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue_);
        // an object inside a subtree that is also queued goes with that subtree
        std::vector<Object*> tops;
        for (Object* o : batch) {
            bool covered = false;
            if (auto* so = Cast<SceneObject>(o)) {
                for (SceneObject* p = so->parent_; p && !covered; p = p->parent_)
                    covered = std::find(batch.begin(), batch.end(), p) != batch.end();
            } else if (auto* c = Cast<Component>(o)) {
                for (SceneObject* p = c->owner_; p && !covered; p = p->parent_)
                    covered = std::find(batch.begin(), batch.end(), p) != batch.end();
            }
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        for (Object* o : tops) DestroyNow(o);
    }
}

Scene& Engine::NewScene(const std::string& name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle_++)));
    Scene& s = *scenes_.back();
    s.loaded_ = true;
    return s;
}

Scene* Engine::PersistentScene() {
    if (!persistent_) persistent_ = &NewScene("DontDestroyOnLoad");
    return persistent_;
}

void Engine::RemoveScene(Scene* scene) {
    for (SceneObject* root : scene->GetRootGameObjects()) {
        root->MarkTreeDestroyed();
        destroyQueue_.push_back(root);
    }
    ProcessDestruction();
    scene->loaded_ = false;
    if (SceneManager::sceneUnloaded) Guarded("sceneUnloaded", [scene] { SceneManager::sceneUnloaded(*scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != persistent_) {
                active_ = s.get();
                break;
            }
    }
}

void Engine::ProcessLoads() {
    while (!loads_.empty()) {
        std::vector<PendingLoad> batch;
        batch.swap(loads_);
        for (auto& load : batch) Perform(load);
    }
}

void Engine::Perform(PendingLoad& load) {
    auto finish = [&load] {
        load.op->isDone = true;
        load.op->progress = 1;
        if (load.op->completed) Guarded("scene load completed", load.op->completed);
    };
    if (load.unload) {
        Scene* scene = nullptr;
        for (auto& s : scenes_)
            if (s->name() == load.name && s.get() != persistent_) scene = s.get();
        if (scene) RemoveScene(scene);
        else Log::Write(LogType::Warning, "Unload of a scene that is not loaded: " + load.name);
        finish();
        return;
    }
    if (load.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s.get() != persistent_) old.push_back(s.get());
        for (Scene* s : old) RemoveScene(s);
    }
    Scene& scene = NewScene(load.name);
    if (load.mode == LoadSceneMode::Single || !active_) active_ = &scene;
    Scene* previousBuilding = building_;
    building_ = &scene;
    SceneManager::Builder builder = SceneManager::BuilderFor(load.name); // a copy: builders may register scenes
    if (builder) Guarded("scene builder", [&] { builder(scene); });
    building_ = previousBuilding;
    if (SceneManager::sceneLoaded) Guarded("sceneLoaded", [&] { SceneManager::sceneLoaded(scene, load.mode); });
    finish();
}

} // namespace engine
