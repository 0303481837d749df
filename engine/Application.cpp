/*
 * Keeps the application's facts in one process-wide state and fills most of the system-derived
 * ones on first request, from the environment, uname or the device id file, after which the stored
 * value is returned. Failures to store or create something are logged and a usable value is still
 * returned. Errors take one path: escaping and terminating exceptions are turned into text,
 * logged, then passed to the handler, with the terminate hook as the last stop before the process
 * aborts.
 */
#include "engine/Application.h"

#include "engine/ApplicationEvents.h"
#include "engine/Log.h"

#include <sys/utsname.h>

#include <atomic>
#include <cctype>
#include <exception>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: tolower is undefined for negative values, which a
    // plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts exactly the form newDeviceId makes, 32 lowercase hex digits; an uppercase digit makes a
// stored id invalid.
bool isDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string newDeviceId() {
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Four 32-bit draws of eight digits each give 32. The lowest four bits come first, so
        // 0x12345678 is written as "87654321".
        std::uint32_t v = rd();
        for (int j = 0; j < 8; ++j, v >>= 4) id += digits[v & 0xf];
    }
    return id;
}

// Reads the stored id, or stores a new one; an id that cannot be stored still serves this run.
std::string loadOrCreateDeviceId(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "device_id";
    std::error_code ec;
    // With the error code, a failed check counts as no file instead of throwing.
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (isDeviceId(text)) return text;
        Log::Write(LogType::Warning, "Application: " + file.string() + " holds no valid device id; making a new one");
    }
    std::string id = newDeviceId();
    // Written beside and renamed, so a crash never leaves a half-written id.
    const std::filesystem::path tmp = folder / "device_id.tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Flushing brings a full disk or similar failure to light before the check; the block then
        // closes the file ahead of the rename.
        out.flush();
        if (!out) {
            Log::Write(LogType::Error, "Application: cannot write " + tmp.string() + "; the device id lasts this run only");
            return id;
        }
    }
    // Replaces an invalid old file as well. On failure the new id is still returned, but the next
    // run will make another.
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::Write(LogType::Error, "Application: cannot store the device id in " + file.string() + ": " + ec.message());
    return id;
}

std::filesystem::path defaultPersistentDataPath() {
    // An empty or relative value falls through to HOME, and without HOME to a folder under the
    // working directory, which then depends on where the process was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') // relative values are ignored
        return std::filesystem::path(xdg) / "halberd";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "halberd";
    return std::filesystem::current_path() / "halberd-data";
}

} // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::English: return "English";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::German: return "German";
    case SystemLanguage::French: return "French";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the tag form "zh-Hant-TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets an empty locale still yield one empty part, which parts[0] below relies on.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& lang = parts[0];
    if (lang.empty() || lang == "c" || lang == "posix" || lang == "en") return SystemLanguage::English;
    if (lang == "zh") {
        // The first deciding part wins, so a script outranks a region that follows it:
        // "zh-Hans-TW" is simplified.
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::Chinese;
    }
    // Both "id" and the older code "in" stand for Indonesian.
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"ko", SystemLanguage::Korean},     {"ja", SystemLanguage::Japanese},   {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},    {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian},    {"th", SystemLanguage::Thai},       {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"vi", SystemLanguage::Vietnamese}, {"it", SystemLanguage::Italian},
        {"tr", SystemLanguage::Turkish},    {"nl", SystemLanguage::Dutch},
    };
    for (const auto& [code, language] : table)
        if (lang == code) return language;
    return SystemLanguage::Unknown;
}

// Built on first use, so it can be called while other static objects are still being initialised.
Application::State& Application::state() {
    static State s;
    return s;
}

SystemLanguage Application::systemLanguage() {
    State& s = state();
    // A separate flag is needed because Unknown is also a valid result of reading.
    if (!s.languageRead) {
        const char* locale = "";
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // A variable set to nothing counts as unset: with LC_ALL empty and LANG "ja_JP.UTF-8"
            // the result is Japanese. With none set, the empty locale gives English.
            if (v && *v) {
                locale = v;
                break;
            }
        }
        s.systemLanguage = SystemLanguageFromLocale(locale);
        s.languageRead = true;
    }
    return s.systemLanguage;
}

// An empty id means not read yet, so setting an empty one makes the next call load or create it
// again. A later change of the data folder does not affect an id already held.
const std::string& Application::deviceUniqueIdentifier() {
    State& s = state();
    if (s.deviceId.empty()) s.deviceId = s.deviceIdPersistent ? loadOrCreateDeviceId(persistentDataPath()) : newDeviceId();
    return s.deviceId;
}

void Application::SetDeviceIdPersistent(bool persistent) {
    state().deviceIdPersistent = persistent;
    // Without the clear the switch would have no effect, since the flag is looked at only while
    // the id is empty.
    state().deviceId.clear();
}

const std::string& Application::deviceModel() {
    State& s = state();
    if (s.deviceModel.empty()) {
        // The hardware name, not the host name: this text is sent to the backend, and host names often
        // carry the user's own name.
        utsname u{};
        // If uname fails, the model is just "PC", which is not empty and so is not asked for
        // again.
        s.deviceModel = uname(&u) == 0 ? std::string("PC ") + u.machine : "PC";
    }
    return s.deviceModel;
}

const std::string& Application::operatingSystem() {
    State& s = state();
    if (s.operatingSystem.empty()) {
        utsname u{};
        s.operatingSystem = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    }
    return s.operatingSystem;
}

const std::filesystem::path& Application::persistentDataPath() {
    State& s = state();
    if (s.persistentDataPath.empty()) s.persistentDataPath = defaultPersistentDataPath();
    std::error_code ec;
    // Checked on every call, so a folder deleted during the run is made again. If that fails, the
    // path is returned all the same and file access under it has to cope.
    if (!std::filesystem::is_directory(s.persistentDataPath, ec)) {
        std::filesystem::create_directories(s.persistentDataPath, ec);
        if (ec)
            Log::Write(LogType::Error,
                       "Application: cannot create " + s.persistentDataPath.string() + ": " + ec.message());
    }
    return s.persistentDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path p) { state().persistentDataPath = std::move(p); }

void Application::OpenURL(const std::string& url) {
    State& s = state();
    // Recorded before the hook runs, so the URL is listed even if the hook throws.
    s.openedUrls.push_back(url);
    if (s.urlOpener) s.urlOpener(url);
}

// Logs first, so the error is on record whatever the handler does. Exceptions from the handler
// stop here: on the terminate path no caller could catch them.
void Application::ReportUnhandledError(const std::string& message, const std::string& stack) {
    Log::Write(LogType::Exception, message, stack);
    ErrorHandler handler = state().errorHandler; // the handler may replace itself
    if (!handler) return;
    try {
        handler(message, stack);
    } catch (const std::exception& e) {
        Log::Write(LogType::Error, std::string("Application: the unhandled-error handler threw: ") + e.what());
    } catch (...) {
        Log::Write(LogType::Error, "Application: the unhandled-error handler threw");
    }
}

namespace {

std::terminate_handler previousTerminate = nullptr;
bool terminateHookInstalled = false;

[[noreturn]] void OnTerminate() {
    // A second terminate inside the report (or on another thread) ends at once.
    static std::atomic<bool> reporting{false};
    // exchange returns the old value, so only the first arrival sees false and reports. The
    // process aborts afterwards without calling the previous handler.
    if (!reporting.exchange(true)) Application::ReportTerminatingError();
    std::abort();
}

} // namespace

void Application::ReportEscapingError(const std::exception_ptr& error, const std::string& where) {
    // Equal pointers mean the same exception object. Holding the last one keeps it alive, so a new
    // exception cannot appear at its address and be taken for a repeat. Only the latest is
    // remembered.
    static std::exception_ptr lastReported;
    if (!error || error == lastReported) return;
    // Stored before reporting, so a terminate during the report does not report this exception
    // again.
    lastReported = error;
    std::string message;
    try {
        // Rethrowing is how the type behind an exception_ptr is reached; what does not derive from
        // std::exception has no text to take.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    ReportUnhandledError(message, where);
}

void Application::ReportTerminatingError() {
    // Null when terminate was called with nothing thrown, for example by destroying a thread that
    // is still joinable.
    if (std::exception_ptr error = std::current_exception())
        ReportEscapingError(error, "std::terminate");
    else
        ReportUnhandledError("terminate called without an active exception", "std::terminate");
}

void Application::InstallTerminateHook() {
    // A second install would save OnTerminate as its own predecessor, and removal would then
    // restore the hook. Calls are not counted: one removal undoes any number of installs.
    if (terminateHookInstalled) return;
    previousTerminate = std::set_terminate(OnTerminate);
    terminateHookInstalled = true;
}

void Application::RemoveTerminateHook() {
    if (!terminateHookInstalled) return;
    std::set_terminate(previousTerminate);
    previousTerminate = nullptr;
    terminateHookInstalled = false;
}

void Application::ResetForTests() {
    state() = State{};
    // Must follow the assignment, because a fresh State has the id persistent. The terminate hook
    // and the last reported exception live outside State and are not reset.
    state().deviceIdPersistent = false;
    ApplicationEvents::ResetForTests();
}

} // namespace engine
