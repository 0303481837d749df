// A list of listeners for a widget event (a click, a value change). Listeners added or removed while
// the event runs take effect at the next run; a listener bound to an owner is skipped once the owner
// is destroyed, and an exception in one listener is logged without stopping the others.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine::ui {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) { return Add(std::move(fn), {}); }
    /// The listener runs only while `owner` lives (use it for a lambda that captures a component).
    int AddListener(const Object& owner, Listener fn) { return Add(std::move(fn), owner.life()); }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e.bound && (!e.owner || !e.owner->target)) continue;
            Guarded("UI event listener", [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::shared_ptr<engine::detail::Life> owner;
        bool bound = false;
    };
    int Add(Listener fn, std::shared_ptr<engine::detail::Life> owner) {
        bool bound = static_cast<bool>(owner);
        entries_.push_back({nextId_, std::move(fn), std::move(owner), bound});
        return nextId_++;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace engine::ui
