// The test builds' developer commands typed into the chat ("/qa gem", "/qa gold max"): the server decides
// whether the sender may use them and pays what it keeps; the device applies the rest once it agreed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The command word of test builds.
inline constexpr std::string_view kDeveloperCommandWord = "/qa";

struct DeveloperCommand {
    /// "heart", "gold", "raid", "gem", "feather" or "buff".
    std::string grant;
    bool max = false;
    bool operator==(const DeveloperCommand&) const = default;
};

/// The text, in lower case, holds the command word.
bool HoldsDeveloperCommandWord(std::string_view text);
/// Two or three words split at blanks: the second (any case) names the grant ("he", "go", "ra", "ge",
/// "fe" and "wing" as short forms), the third may be "max"; none for any other form.
std::optional<DeveloperCommand> ParseDeveloperCommand(std::string_view text);
/// Asks the server for the grant under the loading overlay; on its yes the device's own values change and
/// the inventory is read again.
void RunDeveloperCommand(const DeveloperCommand& command);

} // namespace game
