// The game's logging facade: every log line of the game goes through it. Information lines show only
// in the editor, off the live environment or when asked for (--verbose); warnings and errors always. LogStack also keeps a trail of
// the last 15 marked messages (64 characters each) that travels with client error reports.
#pragma once

#include <deque>
#include <exception>
#include <string>
#include <string_view>

#include "game/shell/Format.h"

namespace game {

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, std::string_view context);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception& exception, std::string_view context);
    /// The composite format text (Format.h) of the arguments; an information line is not even built
    /// where it would not show.
    template <typename... Args> static void LogFormat(std::string_view format, const Args&... args) {
        if (IsView()) Log(Format(format, args...));
    }
    template <typename... Args> static void LogWarningFormat(std::string_view format, const Args&... args) {
        LogWarning(Format(format, args...));
    }
    template <typename... Args> static void LogErrorFormat(std::string_view format, const Args&... args) {
        LogError(Format(format, args...));
    }
    /// Adds the message (cut to 64 characters) to the trail, then logs it as Log does.
    static void LogStack(std::string_view message);

    static bool IsView();
    /// Shows the information lines on the live environment too.
    static void SetVerbose(bool verbose) { verbose_ = verbose; }
    static const std::deque<std::string>& debugStacks() { return debugStacks_; }
    static void ClearTrail() { debugStacks_.clear(); }

    static constexpr size_t kTrailLength = 15;
    static constexpr size_t kTrailEntryCharacters = 64;

private:
    static inline std::deque<std::string> debugStacks_;
    static inline bool verbose_ = false;
};

} // namespace game
