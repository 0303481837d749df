// The device sign-in's secret: 32 random bytes made on the first start and kept, as 64 hexadecimal
// characters, in the file "device_secret" of the user's data folder, readable by the user only. It is the
// device's proof of its account, so it never goes into the preference store and is never logged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace game {

class DeviceSecret {
public:
    /// The secret, read from its file or made and stored there on first use; the same for the whole run.
    /// Empty only when the system gives no random bytes (logged): a device sign-in then cannot go.
    static const std::string& Get();
    /// Where the secret is kept.
    static std::filesystem::path FilePath();
    /// True for a text this store could have made: 64 lowercase hexadecimal characters.
    static bool IsWellFormed(const std::string& text);

    /// Writes `text` and a newline to `file` readable by the user only, through a temporary file renamed
    /// over it, so a crash never leaves half of it; false (logged) when it could not.
    static bool WritePrivateFile(const std::filesystem::path& file, const std::string& text);
    /// The first line of a private file made by WritePrivateFile (closed to others first when it was
    /// not); none when it is missing or no regular file.
    static std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file);

    /// Tests: keep the secret in memory only (after ResetForTests), or in its file.
    static void SetPersistent(bool persistent);
    /// Forgets the secret read so far and goes back to memory only.
    static void ResetForTests();

private:
    static std::string LoadOrCreate();
};

} // namespace game
