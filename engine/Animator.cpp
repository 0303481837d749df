/*
 * Plays a model's clips over time: an advance first lets the parameters change the state, then
 * moves the clip's time on and tells the listeners which events it passed. Setting a parameter
 * only records it and clears a settled flag, so its effect waits for the next advance, while Play
 * and a new controller enter a state at once. The controller resolves state names when it is
 * built, and the animator keeps one set of parameter pointers per state, in the controller's state
 * order.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

AnimatorController::AnimatorController(std::string defaultState, std::vector<AnimatorState> states)
    : defaultState_(std::move(defaultState)), states_(std::move(states)) {
    firstOfName_.reserve(states_.size());
    nextOf_.reserve(states_.size());
    // Runs after states_ has its final size, because nextOf_ keeps pointers into it. With states
    // Idle, Attack, Idle, firstOfName_ becomes 0, 1, 0: duplicates map to the first.
    for (const AnimatorState& s : states_) {
        firstOfName_.push_back(static_cast<size_t>(Find(s.name) - states_.data()));
        nextOf_.push_back(s.next.empty() ? nullptr : Find(s.next));
    }
}

namespace {

// Looks without creating: null means the state names no parameter or the name was never set. The
// pointer stays good while other names are added, since map nodes do not move.
bool* Held(std::map<std::string, bool, std::less<>>& held, const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = held.find(name);
    return it == held.end() ? nullptr : &it->second;
}

} // namespace

bool& Animator::Entry(std::map<std::string, bool, std::less<>>& held, std::string_view name,
                      std::string AnimatorState::*names, bool* StateParameters::*slot) {
    auto it = held.find(name);
    if (it != held.end()) return it->second;
    it = held.emplace(std::string(name), false).first;
    // A new entry must be linked to the states that name it, or transitions would go on seeing
    // null. Entries found above were linked earlier, here or by SetController.
    if (controller_)
        for (size_t i = 0; i < controller_->states().size(); ++i)
            if (controller_->states()[i].*names == name) parameters_[i].*slot = &it->second;
    return it->second;
}

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

// Parameter values outlive the change of controller; only the links to them are rebuilt. A null
// controller leaves no current state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    transitionsSettled_ = false;
    current_.clear();
    currentState_ = nullptr;
    parameters_.clear();
    // Filled before the default state is entered: Enter can call listeners, and one that sets a
    // new parameter makes Entry index parameters_ for every state.
    if (controller_)
        for (const AnimatorState& s : controller_->states())
            parameters_.push_back({Held(triggers_, s.trigger), Held(bools_, s.whileBool)});
    if (controller_)
        if (const auto* start = controller_->Find(controller_->defaultState())) Enter(*start);
}

void Animator::SetTrigger(std::string_view name) {
    bool& set = Entry(triggers_, name, &AnimatorState::trigger, &StateParameters::trigger);
    // Counts only the change from false to true, so setting a trigger twice before it is consumed
    // still counts as one.
    if (!set) {
        ++triggersSet_;
        transitionsSettled_ = false;
    }
    set = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end() && it->second) {
        it->second = false;
        --triggersSet_;
        transitionsSettled_ = false;
    }
}
void Animator::ResetAllTriggers() {
    // Entries are cleared, not erased, because parameters_ points at them.
    for (auto& [name, set] : triggers_) set = false;
    triggersSet_ = 0;
    transitionsSettled_ = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetBool(std::string_view name, bool value) {
    bool& held = Entry(bools_, name, &AnimatorState::whileBool, &StateParameters::whileBool);
    if (held != value) {
        // triggersSet_ and boolsTrue_ let ApplyTransitions skip whole scans, so they must follow
        // every change of value exactly.
        boolsTrue_ += value ? 1 : -1;
        transitionsSettled_ = false;
    }
    held = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
// Leaves transitionsSettled_ alone, as no transition reads a number.
void Animator::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
// Integers share storage with floats: a float set to 2.7 reads back as integer 2, and integers
// beyond 16,777,216 may be rounded.
void Animator::SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

// Playing the state that is already current restarts it from time 0.
void Animator::Play(std::string_view state) {
    if (!controller_) return;
    if (const auto* s = controller_->Find(state)) Enter(*s);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = controller_ ? currentState_ : nullptr;
    return s && s->length > 0 ? time_ / s->length : 0.0f;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
int Animator::AddEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// The state must be an element of the current controller's states, since IndexOf subtracts
// addresses.
void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    transitionsSettled_ = false;
    // the first state of that name, as a search by name finds
    currentState_ = &controller_->states()[controller_->FirstOfName(IndexOf(state))];
    time_ = 0;
    ended_ = false;
    // Events at time 0 fire here because Advance looks only at times strictly after its starting
    // point.
    for (const auto& e : state.events)
        if (e.time <= 0) Emit(e.name);
}

void Animator::Emit(const std::string& event) {
    // A listener may add or remove listeners: walk a copy.
    auto listeners = listeners_;
    // A listener removed during this walk still hears this event; one added first hears the next.
    for (auto& [id, listener] : listeners) listener(event);
}

// Enters at most one state per call, trying triggers first, then the loss of the current state's
// boolean, then other states' booleans; within each, the earlier state wins.
void Animator::ApplyTransitions() {
    // What enters a state is the triggers, the booleans and the state now: while none of them changed
    // since a look that entered nothing, another look enters nothing either.
    if (transitionsSettled_) return;
    // with no trigger set, no state can be entered by one
    const auto& states = controller_->states();
    if (triggersSet_ > 0)
        for (size_t i = 0; i < states.size(); ++i) {
            if (bool* set = parameters_[i].trigger; set && *set) {
                *set = false;
                // Consumed before Enter, so a listener that sets the same trigger again during
                // entry is counted anew and kept for a later advance.
                --triggersSet_;
                Enter(states[i]);
                return;
            }
        }
    const AnimatorState* here = currentState_;
    if (here) {
        const bool* held = parameters_[IndexOf(*here)].whileBool;
        // A null entry, a boolean never set, does not push the state out.
        if (held && !*held) {
            if (const auto* start = controller_->Find(controller_->defaultState())) Enter(*start);
            return;
        }
    }
    if (boolsTrue_ > 0) // else no state's boolean can hold
        for (size_t i = 0; i < states.size(); ++i) {
            // a state other than the one playing: of another name than the state entered
            const bool other = here ? controller_->FirstOfName(i) != IndexOf(*here) : !states[i].name.empty();
            if (const bool* held = parameters_[i].whileBool; held && *held && other) {
                Enter(states[i]);
                return;
            }
        }
    transitionsSettled_ = true;
}

// Takes the controller that was current when Advance began; owner is compared by address and read
// only if it is still in place.
const AnimatorState* Animator::NextAfter(const AnimatorState& state, const AnimatorController& owner) const {
    if (controller_.get() == &owner) return owner.NextOf(IndexOf(state));
    // a listener gave another controller at the clip's end: its state of that name
    return state.next.empty() || !controller_ ? nullptr : controller_->Find(state.next);
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
    if (!controller_) return;
    ApplyTransitions();
    const AnimatorState* state = currentState_;
    // Checked after the transitions, so a clip resting at its end can still be left by a trigger
    // or boolean.
    if (!state || ended_) return;
    const AnimatorController* owner = controller_.get();
    float from = time_;
    // A negative speed counts as 0: playback can stand still but not run backwards.
    float to = time_ + seconds * std::max(0.0f, speed);
    // Looping clips fire each event once per pass, even across several passes in one step.
    while (true) {
        // The window excludes from and includes end, so an event on a step boundary fires once. A
        // looping 1-second clip at 0.8 advanced by 0.5 covers 0.8 to 1, then 0 to 0.3.
        float end = std::min(to, state->length);
        for (const auto& e : state->events)
            if (e.time > from && e.time <= end) Emit(e.name);
        // A clip without length stops here too, without an End event; otherwise a looping one
        // would never leave the loop.
        if (to < state->length || state->length <= 0) {
            time_ = to;
            return;
        }
        Emit(state->name + ".End");
        if (state->loop) {
            to -= state->length;
            from = 0;
            for (const auto& e : state->events)
                if (e.time <= 0) Emit(e.name);
            continue;
        }
        if (const auto* next = NextAfter(*state, *owner)) {
            // Time left over carries into the next clip: a 1-second clip at 0.9 advanced by 0.3
            // starts the next one 0.2 in.
            float rest = to - state->length;
            Enter(*next);
            state = next;
            from = 0;
            to = rest;
            continue;
        }
        // Time may rest beyond the length. ended_ keeps the End event from firing again until a
        // state is entered.
        time_ = to;
        ended_ = true;
        return;
    }
}

} // namespace engine
