/*
 * Keeps one token in a process-wide state, filled from its file at the first read and answered
 * from memory afterwards. Setting and clearing change the memory first and then the file, which is
 * touched only while persistence is on.
 */
#include "game/backend/AccountSignInToken.h"

#include <optional>
#include <system_error>

#include "engine/Application.h"
#include "game/shell/DeviceSecret.h"

namespace game {

namespace {

struct State {
    bool persistent = true;
    std::optional<std::string> token; // read once from the file
};

State& state() {
    static State s;
    return s;
}

// Tokens are hexadecimal; anything else in the file is no token.
bool WellFormed(const std::string& text) {
    if (text.empty() || text.size() > 128) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

} // namespace

std::filesystem::path AccountSignInToken::FilePath() { return engine::Application::persistentDataPath() / "email_sign_in"; }

std::string AccountSignInToken::Get() {
    State& s = state();
    if (!s.token) {
        // An engaged but empty optional marks the file as read, so a missing or malformed file is
        // not opened again on every call.
        s.token.emplace();
        if (s.persistent)
            if (auto text = DeviceSecret::ReadPrivateFile(FilePath()); text && WellFormed(*text)) *s.token = *text;
    }
    return *s.token;
}

bool AccountSignInToken::Set(const std::string& token) {
    if (!WellFormed(token)) return false;
    State& s = state();
    s.token = token;
    // Memory already holds the token here, so after a failed write it still serves the current
    // run.
    return !s.persistent || DeviceSecret::WritePrivateFile(FilePath(), token);
}

void AccountSignInToken::Clear() {
    State& s = state();
    s.token.emplace();
    if (s.persistent) {
        std::error_code ec;
        std::filesystem::remove(FilePath(), ec);
    }
}

void AccountSignInToken::SetPersistent(bool persistent) {
    state().persistent = persistent;
    // Dropping the cached value makes the next Get start over under the new setting.
    state().token.reset();
}

} // namespace game
