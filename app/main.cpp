// halberd: the game. Opens the game's first scene and runs the frame loop until quit. The options are in
// CommandLine.cpp (`halberd --help`).
// With a display it opens a window; --headless (or no display) runs N seconds of game time as fast as it
// can on a manual clock. --battle goes straight to the stage battle and prints its kills, damage per
// second and gold per minute at the end. --screenshot writes the window as a PNG after N seconds (off
// screen when there is no display). --dump-ui prints the widget tree of the canvases shown at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ExitCode.h"
#include "app/LogFile.h"
#include "app/QuitSignals.h"
#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SetAside.h"
#include "engine/Time.h"
#include "engine/ui/WidgetDump.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Debug.h"
#include "server/AccountMail.h"
#include "server/Crypto.h"
#include "server/EmbeddedBackend.h"
#include "server/Server.h"
#include "server/chat/EmbeddedChatService.h"
#include "server/PlatformSignIn.h"
#include "server/functions/ShopReceipt.h"
#include "services/LocalSignInService.h"
#include "services/LocalStoreService.h"
#include "services/LocalAnalyticsService.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "services/backend/HttpBackendService.h"
#include "services/chat/HttpChatService.h"

#ifdef HALBERD_HAS_WINDOW
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#endif

namespace {

#ifdef HALBERD_HAS_WINDOW
// Hands a web address to the desktop's opener; other addresses (store intents of the phone editions)
// have no opener here.
void OpenInBrowser(const std::string& url) {
    if (!(url.starts_with("https://") || url.starts_with("http://"))) {
        std::fprintf(stderr, "halberd: no opener for %s\n", url.c_str());
        return;
    }
    engine::render::Window::OpenURL(url);
}
#endif

/// After a frame: a stop signal becomes a quit request; true when the loop is to end.
bool QuitAsked() {
    static bool told = false;
    if (const int signal = app::QuitSignal(); signal != 0 && !told) {
        told = true;
        std::fprintf(stderr, "halberd: %s: quitting\n", app::QuitSignalName(signal));
        engine::Application::Quit();
    }
    return engine::Application::IsQuitRequested();
}

/// The built-in backend on its world. A damaged world is set aside under a dated name and a fresh one
/// started in its place; the player is told, and told that nothing restores the old one, since the
/// built-in server keeps its world on this device alone.
std::shared_ptr<server::Server> StartBuiltInBackend(const server::ServerOptions& options) {
    try {
        return std::make_shared<server::Server>(options);
    } catch (const server::StoreDamaged& e) {
        const std::filesystem::path kept = engine::SetAsideFile(options.database);
        if (kept.empty()) throw;
        // on standard error and in the log file
        engine::Log::Write(engine::LogType::Error,
                           std::string("the game's world could not be read (") + e.what() + "). It was set aside as " +
                               kept.string() +
                               " and a new world started. The built-in server keeps its world on this device only, "
                               "with no shared server behind it, so what that world held cannot be restored.");
        return std::make_shared<server::Server>(options);
    }
}

/// Real seconds a screenshot of the battle waits at most for the battle to start.
constexpr double kBattleStartWait = 60;

/// Prints the battle's tally; false when no stage battle ran.
bool PrintBattle(double seconds) {
    const game::BattleSummary battle = game::SummariseBattle();
    if (!battle.running) return false;
    const double dps = seconds > 0 ? battle.damage.ToDouble() / seconds : 0;
    const double goldPerMinute = seconds > 0 ? battle.gold.ToDouble() * 60 / seconds : 0;
    std::printf("halberd: stage %d, %.0f s: %lld kills, %.6g damage per second, %.6g gold per minute\n", battle.stage,
                seconds, static_cast<long long>(battle.kills), dps, goldPerMinute);
    return true;
}

/// Once per whole second of the stage battle, after the frame's save: "progress N s: stage S, gold G";
/// at its first frame "battle starts: stage S, gold G", noting a progress restored from the local copy.
void PrintProgress() {
    static bool started = false;
    static long long lastSecond = -1;
    const game::BattleSummary battle = game::SummariseBattle();
    const game::InventoryModel* inventory = game::ServerNetworkManager::LiveInventory();
    if (!battle.running || !inventory) return;
    const std::string gold = inventory->Gold.ToString();
    if (!started) {
        started = true;
        std::printf("halberd: battle starts: stage %d, gold %s%s\n", battle.stage, gold.c_str(),
                    game::ServerNetworkManager::localCacheUsed ? " (from the local copy)" : "");
    }
    const long long second = static_cast<long long>(engine::Time::realtimeSinceStartup());
    if (second == lastSecond) return;
    lastSecond = second;
    std::printf("halberd: progress %lld s: stage %d, gold %s\n", second, battle.stage, gold.c_str());
    std::fflush(stdout);
}

/// The store's listing: every catalog item with a real-money ("RM") price in cents. A catalog that does
/// not read leaves the store without products (logged): nothing can be bought then.
void StockStore(services::LocalStoreService& store, const std::filesystem::path& catalogFile) {
    std::ifstream in(catalogFile);
    const nlohmann::json catalog = nlohmann::json::parse(in, nullptr, false);
    if (!catalog.is_object() || !catalog.contains("Catalog") || !catalog["Catalog"].is_array()) {
        game::Debug::LogWarning("the store has no products: " + catalogFile.string() + " does not read");
        return;
    }
    for (const auto& item : catalog["Catalog"]) {
        if (!item.is_object() || !item.value("ItemId", nlohmann::json()).is_string()) continue;
        const auto prices = item.find("VirtualCurrencyPrices");
        if (prices == item.end() || !prices->is_object() || !prices->contains("RM")) continue;
        const auto& cents = (*prices)["RM"];
        if (cents.is_number_integer() && cents.get<int64_t>() >= 0 && cents.get<int64_t>() <= INT32_MAX)
            store.SetProduct(item["ItemId"].get<std::string>(), static_cast<int>(cents.get<int64_t>()));
    }
}

} // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    app::Options options = parsed.options;
    game::Debug::SetVerbose(options.verbose);
    // before the window: the video layer keeps handlers that are already there
    app::InstallQuitSignals();

    const app::DataFolder data = app::FindDataFolder(app::ProgramDir());
    if (!data.problem.empty()) return app::Fail(app::ExitCode::NoGameData, data.problem);
    engine::Resources::SetRoot(data.folder);
    game::Debug::Log("halberd: data folder " + data.folder.string());

    const bool wantsScreenshot = !options.screenshot.empty();
#ifdef HALBERD_HAS_WINDOW
    std::unique_ptr<engine::render::Window> window;
    if (!options.headless) {
        window = engine::render::Window::Open();
        if (!window && wantsScreenshot) window = engine::render::Window::OpenOffscreen();
        if (!window) {
            std::fprintf(stderr, "halberd: no display, running headless\n");
            options.headless = true;
        }
    }
#else
    if (!options.headless) {
        std::fprintf(stderr, "halberd: built without a window, running headless\n");
        options.headless = true;
    }
#endif
    if (wantsScreenshot && options.headless)
        return app::Fail(app::ExitCode::Usage, "--screenshot draws a window: leave out --headless");
    if (wantsScreenshot && !options.seconds) options.seconds = 3;
    const app::LogFile log(engine::Application::persistentDataPath() / "halberd.log");
    // a headless run is a reproducible demonstration: its preferences live in memory unless it keeps its data
    const bool inMemory = options.headless && !options.keepData;
    if (inMemory)
        engine::Prefs::OpenInMemory();
    else
        engine::Prefs::OpenFile(engine::Application::persistentDataPath() / "prefs.db");
    if (options.seed) engine::Random::InitState(*options.seed);

    std::unique_ptr<engine::Engine> engine;
    if (options.headless)
        engine = std::make_unique<engine::Engine>(); // manual clock: game time, not wall time
    else
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::SteadyClock>());

    // the player can read what analytics would have sent in the data folder
    if (!options.headless)
        services::ServiceRegistry::Use<services::LocalAnalyticsService>(engine::Application::persistentDataPath() /
                                                                        "analytics.log");
    // the store stand-in sells the catalog's real-money products at their listed prices
    auto& store = services::StoreRegistry::Use<services::LocalStoreService>();
    StockStore(store, data.folder / "server" / "catalog.json");
    // the backend: a halberd-server when asked, else the server library on a worker thread, its world in the
    // user's data folder (in memory for a headless run, like the preferences)
    if (!options.backend.empty()) {
        services::ServiceRegistry::Use<services::HttpBackendService>(options.backend);
        services::ChatServices::Use<services::HttpChatService>(options.backend);
        // the store stand-in plays the store that shares its receipt key with that server (the same
        // HALBERD_STORE_KEY); without it its orders carry no receipt and the server refuses them
        if (const char* key = std::getenv("HALBERD_STORE_KEY"); key && *key)
            store.SetReceiptIssuer([key = std::string(key)](const std::string& product, const std::string& order) {
                return server::IssueStoreReceipt(key, product, order);
            });
        // the platform sign-in stand-in vouches for its player only with the key that server checks its
        // tokens with (its --platform-key-file, here HALBERD_PLATFORM_KEY); without it that sign-in is not
        // offered and the device signs in with its own secret
        const char* platformKey = std::getenv("HALBERD_PLATFORM_KEY");
        server::VouchForPlatformPlayers(services::ServiceRegistry::Use<services::LocalSignInService>(),
                                        platformKey ? platformKey : "");
    } else {
        server::ServerOptions backend;
        backend.database = inMemory ? std::filesystem::path(":memory:")
                                            : engine::Application::persistentDataPath() / "backend.db";
        backend.dataRoot = data.folder;
        backend.sampleRivals = true;
        // the mails the built-in server sends (password recovery) wait in a folder of the user's own
        if (!inMemory)
            backend.mailSender = std::make_shared<server::OutboxMailSender>(engine::Application::persistentDataPath() / "outbox");
        // the stand-in of the platform sign-in service shares a key with the built-in server for this run;
        // the game itself only carries the tokens
        backend.platformTokenKey = server::RandomHex(32);
        server::VouchForPlatformPlayers(services::ServiceRegistry::Use<services::LocalSignInService>(), backend.platformTokenKey);
        // and the store stand-in signs its orders under a key shared with the built-in server for this run
        backend.storeReceiptKey = server::RandomHex(32);
        store.SetReceiptIssuer([key = backend.storeReceiptKey](const std::string& product, const std::string& order) {
            return server::IssueStoreReceipt(key, product, order);
        });
        // no support portal of its own either: links signed for this run only
        backend.supportPortal = server::RandomSupportPortalKeys();
        try {
            auto world = StartBuiltInBackend(backend);
            auto& embedded = services::ServiceRegistry::Use<server::EmbeddedBackend>(world);
            services::ChatServices::Use<server::EmbeddedChatService>(world);
            // a headless run waits for each answer, so that its frames repeat
            if (options.headless) engine->AddBeforeUpdate([&embedded] { embedded.WaitIdle(); });
        } catch (const std::exception& e) {
            return app::Fail(app::ExitCode::Failed, std::string("the built-in backend cannot start: ") + e.what());
        }
    }
    engine->AddBeforeUpdate(services::MainThread::Pump);
    engine->AddAfterFrame([] { engine::Prefs::SaveIfDirty(); });
    if (options.progress) engine->AddAfterFrame(PrintProgress); // after the save: a line never runs ahead of it
#ifdef HALBERD_HAS_WINDOW
    if (window) {
        engine::Application::SetURLOpener(OpenInBrowser);
        window->AddPainter([](engine::render::Painter& p) { engine::render::WorldPainter::Paint(p); });
        window->AddPainter([](engine::render::Painter& p) { engine::render::UiPainter::PaintCanvases(p); });
        engine->AddAfterFrame([&window] { window->Present(); });
    }
#endif
    game::RegisterScenes();
    engine::SceneManager::LoadScene(options.battle ? game::MainSceneName() : game::FirstSceneName());
    // the straight-to-battle run hunts on auto; a played game starts in the mode the main screen stored
    if (options.battle) game::HuntOnAuto();
    // nobody answers a sign-in question in a headless or straight-to-battle run: the device signs in
    if (options.headless || options.battle) game::SignInUnattended();

    const double frame = 1.0 / 60;
    int status = 0;
    if (options.headless) {
        // frames of game time until the seconds are run or the game quits
        const double seconds = options.seconds.value_or(10);
        double ran = 0;
        while (seconds - ran > 1e-9 && !QuitAsked()) {
            const double step = std::min(frame, seconds - ran);
            engine->Step(step);
            ran += step;
        }
        std::printf("halberd: ran %d frames, %.2f s of game time; active scene: %s\n", engine::Time::frameCount(),
                    engine::Time::time(), engine::SceneManager::GetActiveScene()->name().c_str());
        if (options.battle && !PrintBattle(engine::Time::time()))
            status = app::Fail(app::ExitCode::Failed, "no stage battle ran (see the errors above)");
    } else {
        auto next = std::chrono::steady_clock::now();
        // A screenshot of the battle counts its seconds from the battle's first frame, however long the
        // sign-in took on a busy machine; a battle that never starts is shot a minute late.
        const bool shootsBattle = wantsScreenshot && options.battle;
        std::optional<double> counting;
        if (!shootsBattle) counting = 0;
        while (!QuitAsked()) {
            engine->Frame();
            const double ran = engine::Time::realtimeSinceStartup();
            if (!counting && (game::SummariseBattle().running || ran >= kBattleStartWait)) counting = ran;
            if (options.seconds && counting && ran - *counting >= *options.seconds) break;
            // Sleeps to the next frame's time rather than spinning a core.
            int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            next += std::chrono::microseconds(1000000 / fps);
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now; // after a hitch, do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    // the game ends here, however the loop ended: its quit handlers keep what the player has
    engine::ApplicationEvents::RaiseQuit();
    if (options.dumpUi) std::fputs(engine::ui::DumpVisibleCanvases().c_str(), stdout);
    // The tables could not be read: the window showed why; the exit code tells a script.
    if (auto failure = game::GameDataFailure()) status = app::Fail(app::ExitCode::NoGameData, *failure);
#ifdef HALBERD_HAS_WINDOW
    if (window && !options.screenshot.empty()) {
        if (window->SaveScreenshot(options.screenshot))
            std::printf("halberd: wrote %s\n", options.screenshot.c_str());
        else
            status = app::Fail(app::ExitCode::Failed, "cannot write the screenshot " + options.screenshot);
    }
#endif
    engine.reset();
#ifdef HALBERD_HAS_WINDOW
    window.reset();
#endif
    services::ServiceRegistry::ResetToLocal(); // ends the backend's worker before the statics go
    engine::Prefs::Close();
    return status;
}
