// Device and application facts (platform, version, language, device id and model, battery, network) and
// actions (open a URL, quit, report an unhandled error). Every fact can be set by a test.
#pragma once

#include <filesystem>
#include <functional>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, Android, IPhonePlayer };

enum class SystemLanguage {
    English,
    Korean,
    Japanese,
    Chinese, // no script or region given: neither simplified nor traditional
    ChineseSimplified,
    ChineseTraditional,
    German,
    French,
    Spanish,
    Portuguese,
    Russian,
    Thai,
    Indonesian,
    Vietnamese,
    Italian,
    Turkish,
    Dutch,
    Unknown,
};

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The language's English name as the engine reports it ("Korean", "ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);
/// The language of a POSIX locale ("ko_KR.UTF-8" is Korean, "zh_TW" ChineseTraditional); English for
/// an empty, "C" or "POSIX" locale, Unknown for other languages.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class Application {
public:
    using ErrorHandler = std::function<void(const std::string& message, const std::string& stack)>;
    using UrlOpener = std::function<void(const std::string& url)>;

    static RuntimePlatform platform() { return state().platform; }
    static void SetPlatform(RuntimePlatform p) { state().platform = p; }
    static bool isEditor() { return state().isEditor; }
    static void SetIsEditor(bool v) { state().isEditor = v; }
    static const std::string& version() { return state().version; }
    static void SetVersion(std::string v) { state().version = std::move(v); }

    /// Read once from LC_ALL, LC_MESSAGES or LANG (the first set).
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage l) {
        state().systemLanguage = l;
        state().languageRead = true;
    }

    /// A random id made on first use and kept in "device_id" in the persistent data folder, so it is
    /// the same in every run; in memory only when the device id is not persistent (tests).
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id) { state().deviceId = std::move(id); }
    /// Switches between the file and memory; forgets the id read so far, so the next read goes to the file.
    static void SetDeviceIdPersistent(bool persistent);

    /// "PC " and the hardware name from uname ("PC x86_64").
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string m) { state().deviceModel = std::move(m); }
    /// The system's name and release from uname ("Linux 6.1.0").
    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string os) { state().operatingSystem = std::move(os); }

    /// 0..1, or -1 when unknown.
    static float batteryLevel() { return state().batteryLevel; }
    static void SetBatteryLevel(float v) { state().batteryLevel = v; }
    static BatteryStatus batteryStatus() { return state().batteryStatus; }
    static void SetBatteryStatus(BatteryStatus s) { state().batteryStatus = s; }
    static NetworkReachability internetReachability() { return state().reachability; }
    static void SetInternetReachability(NetworkReachability r) { state().reachability = r; }

    /// $XDG_DATA_HOME/halberd, else ~/.local/share/halberd; created when asked for.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path p);

    static int targetFrameRate() { return state().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }

    /// Seconds without input before the screen dims; kNeverSleep keeps it on.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout() { return state().sleepTimeout; }
    static void SetSleepTimeout(int seconds) { state().sleepTimeout = seconds; }

    /// Vibrates the device once; without a vibrator only counted.
    static void Vibrate() { ++state().vibrationCount; }
    static int vibrationCount() { return state().vibrationCount; }

    /// Records the URL and hands it to the opener hook; without a hook nothing is run.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs() { return state().openedUrls; }
    static void SetURLOpener(UrlOpener opener) { state().urlOpener = std::move(opener); }

    /// Asks the frame loop to stop after this frame.
    static void Quit() { state().quitRequested = true; }
    static bool IsQuitRequested() { return state().quitRequested; }
    static void ResetQuit() { state().quitRequested = false; }

    static void SetUnhandledErrorHandler(ErrorHandler handler) { state().errorHandler = std::move(handler); }
    /// Called by the frame loop with an exception that escaped a component: logs it as an exception and
    /// passes it to the handler.
    static void ReportUnhandledError(const std::string& message, const std::string& stack);
    /// Reports the error that is ending the process (the exception in flight, if any) the same way; the
    /// engine's terminate handler calls it before the process aborts. An exception reported already on
    /// its way out of the frame loop is not reported twice.
    static void ReportTerminatingError();
    /// Reports an exception leaving the frame loop, once per exception.
    static void ReportEscapingError(const std::exception_ptr& error, const std::string& where);
    /// While an engine runs, std::terminate (an exception escaping the frame loop or a noexcept
    /// function) reports through ReportTerminatingError first. Remove restores the handler before.
    static void InstallTerminateHook();
    static void RemoveTerminateHook();

    /// Every fact back to its default; the device id kept in memory, never in the user's folder.
    static void ResetForTests();

private:
    struct State {
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
        bool isEditor = false;
        std::string version = "1.0.0";
        SystemLanguage systemLanguage = SystemLanguage::Unknown;
        bool languageRead = false;
        std::string deviceId;
        bool deviceIdPersistent = true;
        std::string deviceModel;
        std::string operatingSystem;
        float batteryLevel = -1.0f;
        BatteryStatus batteryStatus = BatteryStatus::Unknown;
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        std::filesystem::path persistentDataPath;
        int targetFrameRate = 60;
        int sleepTimeout = kSystemSetting;
        int vibrationCount = 0;
        std::vector<std::string> openedUrls;
        UrlOpener urlOpener;
        bool quitRequested = false;
        ErrorHandler errorHandler;
    };
    static State& state();
};

} // namespace engine
