// halberd: the game. Opens the game's first scene and runs the frame loop until quit.
//   halberd [--headless] [--battle] [--seconds N] [--seed S] [--screenshot FILE] [--dump-ui]
// With a display it opens a window; --headless (or no display) runs N seconds of game time as fast as it
// can on a manual clock, printing what happens. --battle goes straight to the stage battle and prints its
// kills, damage per second and gold per minute at the end. --screenshot writes the window as a PNG after
// N seconds. --dump-ui prints the widget tree of the canvases shown at the end of the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/WidgetDump.h"
#include "game/GameScenes.h"
#include "services/LocalAnalyticsService.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"

#ifdef HALBERD_HAS_WINDOW
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#endif

namespace {

struct Options {
    bool headless = false;
    double seconds = -1; // run until quit
    unsigned seed = 0;
    bool seeded = false;
    std::string screenshot;
    bool dumpUi = false;
    bool battle = false;
};

#ifdef HALBERD_HAS_WINDOW
// Hands a web address to the desktop's opener, as an argument and never through a shell; other
// addresses (store intents of the phone editions) have no opener here.
void OpenInBrowser(const std::string& url) {
    if (!(url.starts_with("https://") || url.starts_with("http://"))) {
        std::fprintf(stderr, "halberd: no opener for %s\n", url.c_str());
        return;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "halberd: cannot start xdg-open\n");
        return;
    }
    // reap it when it ends so that it leaves no zombie
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
#endif

void Usage() {
    std::fprintf(stderr, "usage: halberd [--headless] [--battle] [--seconds N] [--seed S] [--screenshot FILE] [--dump-ui]\n");
}

void PrintBattle(double seconds) {
    const game::BattleSummary battle = game::SummariseBattle();
    if (!battle.running) {
        std::printf("halberd: no stage battle ran\n");
        return;
    }
    const double dps = seconds > 0 ? battle.damage.ToDouble() / seconds : 0;
    const double goldPerMinute = seconds > 0 ? battle.gold.ToDouble() * 60 / seconds : 0;
    std::printf("halberd: stage %d, %.0f s: %lld kills, %.6g damage per second, %.6g gold per minute\n", battle.stage,
                seconds, static_cast<long long>(battle.kills), dps, goldPerMinute);
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "halberd: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            if (end == v || *end || o.seconds < 0) {
                std::fprintf(stderr, "halberd: --seconds takes a number of seconds\n");
                return false;
            }
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
            o.seeded = true;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--battle") {
            o.battle = true;
        } else if (a == "--dump-ui") {
            o.dumpUi = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "halberd: unknown argument %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
#ifdef HALBERD_DATA_DIR
    if (!std::getenv("HALBERD_DATA_DIR")) engine::Resources::SetRoot(HALBERD_DATA_DIR);
#endif
#ifdef HALBERD_HAS_WINDOW
    std::unique_ptr<engine::render::Window> window;
    if (!options.headless) {
        window = engine::render::Window::Open();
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
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "halberd: --screenshot needs a window\n");
        return 2;
    }
    if (!options.screenshot.empty() && options.seconds < 0) options.seconds = 3;
    // a headless run is a reproducible demonstration: its preferences live in memory
    if (options.headless)
        engine::Prefs::OpenInMemory();
    else
        engine::Prefs::OpenFile(engine::Application::persistentDataPath() / "prefs.db");
    if (options.seeded) engine::Random::InitState(options.seed);

    std::unique_ptr<engine::Engine> engine;
    if (options.headless)
        engine = std::make_unique<engine::Engine>(); // manual clock: game time, not wall time
    else
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::SteadyClock>());

    // the player can read what analytics would have sent in the data folder
    if (!options.headless)
        services::ServiceRegistry::Use<services::LocalAnalyticsService>(engine::Application::persistentDataPath() /
                                                                        "analytics.log");
    engine->AddBeforeUpdate(services::MainThread::Pump);
    engine->AddAfterFrame([] { engine::Prefs::SaveIfDirty(); });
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
    game::HuntOnAuto();

    const double frame = 1.0 / 60;
    if (options.headless) {
        double total = options.seconds < 0 ? 10 : options.seconds;
        engine->RunFor(total, frame);
        std::printf("halberd: ran %d frames, %.2f s of game time; active scene: %s\n", engine::Time::frameCount(),
                    engine::Time::time(), engine::SceneManager::GetActiveScene()->name().c_str());
        if (options.battle) PrintBattle(engine::Time::time());
    } else {
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::IsQuitRequested()) {
            engine->Frame();
            if (options.seconds >= 0 && engine::Time::realtimeSinceStartup() >= options.seconds) break;
            // Sleeps to the next frame's time rather than spinning a core.
            int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            next += std::chrono::microseconds(1000000 / fps);
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now; // after a hitch, do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    if (options.dumpUi) std::fputs(engine::ui::DumpVisibleCanvases().c_str(), stdout);
    int status = 0;
#ifdef HALBERD_HAS_WINDOW
    if (window && !options.screenshot.empty()) {
        if (window->SaveScreenshot(options.screenshot))
            std::printf("halberd: wrote %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
#endif
    engine.reset();
#ifdef HALBERD_HAS_WINDOW
    window.reset();
#endif
    engine::Prefs::Close();
    return status;
}
