// The remembered e-mail sign-in of this device: the refresh token the backend issued for the e-mail
// account, kept in the file "email_sign_in" of the user's data folder, readable by the user only. It is
// a credential: never in the preference store, never logged.
#pragma once

#include <filesystem>
#include <string>

namespace game {

class AccountSignInToken {
public:
    /// The token, or empty when this device remembers no e-mail sign-in.
    static std::string Get();
    static bool Has() { return !Get().empty(); }
    /// Keeps the token (for the next runs too); false when it could not be stored.
    static bool Set(const std::string& token);
    static void Clear();
    static std::filesystem::path FilePath();
    /// The running sign-in was made with the remembered e-mail sign-in.
    static inline bool signedInWithToken = false;

    /// Tests: keep the token in memory only (the default after ResetForTests), or in its file.
    static void SetPersistent(bool persistent);
    static void ResetForTests() { SetPersistent(false); }
};

} // namespace game
