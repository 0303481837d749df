// The engine's log: every line goes to standard error and to the registered hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

/// A hook sees every line: (condition, stack trace, kind). Returns an id for removal.
using LogHook = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

namespace Log {
void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
int AddHook(LogHook hook);
void RemoveHook(int id);
void ClearHooks();
/// Silences standard-error output (tests that provoke errors on purpose); hooks still run.
void SetEcho(bool echo);
} // namespace Log

} // namespace engine
