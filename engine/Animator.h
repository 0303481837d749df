// The animator of a model: parameters (triggers, booleans, numbers), a playback speed, and states with
// clip lengths and timed events. A model's states are described in code once (an AnimatorController) and
// shared by every copy of the model.
//
// Transitions: a state that names a trigger is entered from any state when that trigger is set (the
// trigger is consumed); a state that names a boolean is entered while that boolean is true and left, to
// the controller's default state, when it turns false. A clip that does not loop moves on to its `next`
// state at its end (or stays on its last frame when there is none).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AnimationEvent {
    float time = 0; // seconds into the clip
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 1; // seconds at speed 1
    bool loop = false;
    std::string trigger;  // entered when this trigger is set
    std::string whileBool; // entered while this boolean is true
    std::string next;      // after the clip ends, when it does not loop
    std::vector<AnimationEvent> events;

    // Described in code: AnimatorState::Clip("Attack", 1).OnTrigger("Attack").Then("Idle").Event(0.25f, "Hit")
    static AnimatorState Clip(std::string name, float length) {
        AnimatorState s;
        s.name = std::move(name);
        s.length = length;
        return s;
    }
    AnimatorState& Looping() { return loop = true, *this; }
    AnimatorState& OnTrigger(std::string name) { return trigger = std::move(name), *this; }
    AnimatorState& WhileBool(std::string name) { return whileBool = std::move(name), *this; }
    AnimatorState& Then(std::string state) { return next = std::move(state), *this; }
    AnimatorState& Event(float time, std::string name) { return events.push_back({time, std::move(name)}), *this; }
};

class AnimatorController {
public:
    explicit AnimatorController(std::string defaultState, std::vector<AnimatorState> states);
    const AnimatorState* Find(std::string_view name) const;
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    /// The first state of the same name as state i (what a search by that name finds).
    size_t FirstOfName(size_t i) const { return firstOfName_[i]; }
    /// The state state i moves on to at its end; null when it names none or none of that name.
    const AnimatorState* NextOf(size_t i) const { return nextOf_[i]; }

private:
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    // found once by name here, so playback never searches by name
    std::vector<size_t> firstOfName_;
    std::vector<const AnimatorState*> nextOf_;
};

class Animator : public Behaviour {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void ResetAllTriggers();
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    float speed = 1;

    /// Jumps to a state at once (a missing name is ignored).
    void Play(std::string_view state);
    const std::string& currentState() const { return current_; }
    /// Seconds into the current clip, and the share of its length (above 1 after a non-looping end).
    float stateTime() const { return time_; }
    float normalizedTime() const;

    /// Called with an event's name when playback passes its time, and with "<state>.End" at a clip's end.
    using EventListener = std::function<void(const std::string& event)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    void Update() override;
    /// Advances playback by seconds of game time at the current speed (Update uses the frame time).
    void Advance(float seconds);

private:
    void Enter(const AnimatorState& state);
    size_t IndexOf(const AnimatorState& state) const { return static_cast<size_t>(&state - controller_->states().data()); }
    void Emit(const std::string& event);
    void ApplyTransitions();
    const AnimatorState* NextAfter(const AnimatorState& state, const AnimatorController& owner) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::string current_;
    const AnimatorState* currentState_ = nullptr; // the controller's state named current_, found on entry
    // Per state of the controller, its trigger's and its boolean's entries in triggers_ and bools_ (null
    // while the name was never set): the transitions read them without a lookup by name. Entries are
    // never erased.
    struct StateParameters {
        bool* trigger = nullptr;
        bool* whileBool = nullptr;
    };
    std::vector<StateParameters> parameters_;
    /// The entry of a trigger or boolean (`held`), made when its name is first set; the states that name
    /// it (by `names`) then read that entry through their `slot`.
    bool& Entry(std::map<std::string, bool, std::less<>>& held, std::string_view name,
                std::string AnimatorState::*names, bool* StateParameters::*slot);
    int triggersSet_ = 0;                         // triggers_ entries that are true
    int boolsTrue_ = 0;                           // bools_ entries that are true
    bool transitionsSettled_ = false;             // nothing they read changed since they entered nothing
    float time_ = 0;
    bool ended_ = false;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
};

} // namespace engine
