#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

AnimatorController::AnimatorController(std::string defaultState, std::vector<AnimatorState> states)
    : defaultState_(std::move(defaultState)), states_(std::move(states)) {}

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    transitionsSettled_ = false;
    current_.clear();
    currentState_ = nullptr;
    if (controller_)
        if (const auto* start = controller_->Find(controller_->defaultState())) Enter(*start);
}

void Animator::SetTrigger(std::string_view name) {
    bool& set = triggers_[std::string(name)];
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
    for (auto& [name, set] : triggers_) set = false;
    triggersSet_ = 0;
    transitionsSettled_ = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
void Animator::SetBool(std::string_view name, bool value) {
    bool& held = bools_[std::string(name)];
    if (held != value) {
        boolsTrue_ += value ? 1 : -1;
        transitionsSettled_ = false;
    }
    held = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

void Animator::Play(std::string_view state) {
    if (!controller_) return;
    if (const auto* s = controller_->Find(state)) Enter(*s);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = controller_ ? currentState_ : nullptr;
    return s && s->length > 0 ? time_ / s->length : 0.0f;
}

int Animator::AddEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    transitionsSettled_ = false;
    currentState_ = controller_->Find(current_); // the first state of that name, as a search by name finds
    time_ = 0;
    ended_ = false;
    for (const auto& e : state.events)
        if (e.time <= 0) Emit(e.name);
}

void Animator::Emit(const std::string& event) {
    // A listener may add or remove listeners: walk a copy.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(event);
}

void Animator::ApplyTransitions() {
    // What enters a state is the triggers, the booleans and the state now: while none of them changed
    // since a look that entered nothing, another look enters nothing either.
    if (transitionsSettled_) return;
    // with no trigger set, no state can be entered by one
    if (triggersSet_ > 0)
        for (const auto& s : controller_->states()) {
            if (!s.trigger.empty() && IsTriggerSet(s.trigger)) {
                ResetTrigger(s.trigger);
                Enter(s);
                return;
            }
        }
    const AnimatorState* here = currentState_;
    if (here && !here->whileBool.empty() && !GetBool(here->whileBool)) {
        if (const auto* start = controller_->Find(controller_->defaultState())) Enter(*start);
        return;
    }
    if (boolsTrue_ > 0) // else no state's boolean can hold
        for (const auto& s : controller_->states()) {
            if (!s.whileBool.empty() && s.name != current_ && GetBool(s.whileBool)) {
                Enter(s);
                return;
            }
        }
    transitionsSettled_ = true;
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
    if (!controller_) return;
    ApplyTransitions();
    const AnimatorState* state = currentState_;
    if (!state || ended_) return;
    float from = time_;
    float to = time_ + seconds * std::max(0.0f, speed);
    // Looping clips fire each event once per pass, even across several passes in one step.
    while (true) {
        float end = std::min(to, state->length);
        for (const auto& e : state->events)
            if (e.time > from && e.time <= end) Emit(e.name);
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
        if (!state->next.empty())
            if (const auto* next = controller_->Find(state->next)) {
                float rest = to - state->length;
                Enter(*next);
                state = next;
                from = 0;
                to = rest;
                continue;
            }
        time_ = to;
        ended_ = true;
        return;
    }
}

} // namespace engine
