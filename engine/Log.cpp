/*
 * Prints a log line and passes it to the registered hooks in the order they were added. The
 * functions share one State, where a flag marks that hooks are running: a line written by a hook
 * is still echoed but reaches no hook. State has no lock, so calls must not overlap between
 * threads.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

namespace engine::Log {
namespace {
struct State {
    std::map<int, LogHook> hooks;
    int nextId = 1;
    bool echo = true;
    bool inHook = false;
};
State& state() {
    static State s;
    return s;
}
const char* prefix(LogType type) {
    switch (type) {
    case LogType::Log: return "";
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
    case LogType::Assert: return "assert: ";
    }
    return "";
}
} // namespace

void Write(LogType type, std::string_view message, std::string_view stackTrace) {
    State& s = state();
    // A string_view need not end in a zero byte, so its length is passed along.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(type), static_cast<int>(message.size()), message.data());
    if (s.inHook) return; // a hook that logs must not recurse into the hooks
    s.inHook = true;
    std::string condition(message), stack(stackTrace);
    auto hooks = s.hooks; // a hook may remove itself
    for (auto& [id, hook] : hooks) hook(condition, stack, type);
    s.inHook = false;
}

int AddHook(LogHook hook) {
    State& s = state();
    int id = s.nextId++;
    s.hooks.emplace(id, std::move(hook));
    return id;
}

void RemoveHook(int id) { state().hooks.erase(id); }
void ClearHooks() { state().hooks.clear(); }
void SetEcho(bool echo) { state().echo = echo; }

} // namespace engine::Log
