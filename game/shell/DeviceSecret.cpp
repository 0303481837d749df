/*
 * Makes, stores and caches one random hexadecimal text per device. Get answers from the cached
 * state; when that is empty it goes to LoadOrCreate, or straight to NewSecret in memory-only mode.
 * LoadOrCreate reads and checks the file, and otherwise makes a new secret and writes it through a
 * temporary file.
 */
#include "game/shell/DeviceSecret.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Application.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

struct State {
    std::string secret;
    bool persistent = true;
};

State& state() {
    static State s;
    return s;
}

constexpr size_t kSecretBytes = 32;

std::string NewSecret() {
    std::array<unsigned char, kSecretBytes> bytes{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from the bytes already filled.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            Debug::LogError(std::string("DeviceSecret: no random bytes: ") + std::strerror(errno));
            return {};
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // High half first, so the byte 0x3f becomes "3f" and 32 bytes become 64 characters.
        text += kDigits[b >> 4];
        text += kDigits[b & 0xf];
    }
    bytes.fill(0);
    return text;
}

} // namespace

// Written beside under the user's own permissions and renamed, so a crash never leaves half a secret and
// the file is never readable by others, not even for a moment.
bool DeviceSecret::WritePrivateFile(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL refuses an existing name, which is why a leftover temporary file is unlinked first;
    // O_NOFOLLOW refuses a symbolic link there.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogError("DeviceSecret: cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    const std::string line = text + "\n";
    // fchmod sets the mode whatever the umask is. fsync comes before the rename, so the final name
    // does not point at data still waiting to be written.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
              ::fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is closed even after an earlier step
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        Debug::LogError("DeviceSecret: cannot store " + file.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

std::optional<std::string> DeviceSecret::ReadPrivateFile(const std::filesystem::path& file) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link counts as no regular file and gives nullopt.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // a copy others could read is closed to them before it is used
    if ((info.st_mode & 077) != 0 && ::chmod(file.c_str(), 0600) != 0)
        Debug::LogWarning("DeviceSecret: cannot make " + file.string() + " private: " + std::strerror(errno));
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool DeviceSecret::IsWellFormed(const std::string& text) {
    if (text.size() != kSecretBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::filesystem::path DeviceSecret::FilePath() { return engine::Application::persistentDataPath() / "device_secret"; }

void DeviceSecret::SetPersistent(bool persistent) {
    state().persistent = persistent;
    // Dropping the cached text makes the next Get obey the new mode.
    state().secret.clear();
}

void DeviceSecret::ResetForTests() { SetPersistent(false); }

const std::string& DeviceSecret::Get() {
    State& s = state();
    // An empty result is not remembered as an answer: the next Get tries again.
    if (s.secret.empty()) s.secret = s.persistent ? LoadOrCreate() : NewSecret();
    return s.secret;
}

std::string DeviceSecret::LoadOrCreate() {
    const std::filesystem::path file = FilePath();
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0) {
        if (auto text = ReadPrivateFile(file); text && IsWellFormed(*text)) return *text;
        // Kept aside, never deleted: it may still be what the backend knows this device by.
        const std::filesystem::path aside = file.string() + ".damaged";
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        Debug::LogWarning("DeviceSecret: " + file.string() + " holds no secret; set aside as " + aside.string() +
                          " and a new one made");
    }
    std::string secret = NewSecret();
    // A failed write does not lose the secret; it is still returned, and Get keeps it in memory.
    if (!secret.empty() && !WritePrivateFile(file, secret))
        Debug::LogWarning("DeviceSecret: the secret lasts this run only");
    return secret;
}

} // namespace game
