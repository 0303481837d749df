// halberd: the game. Opens the game's first scene and runs the frame loop until quit.
//   halberd [--headless] [--seconds N] [--seed S]
// --headless runs N seconds of game time as fast as it can (a manual clock), printing what happens.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = -1; // run until quit
    unsigned seed = 0;
    bool seeded = false;
};

void Usage() { std::fprintf(stderr, "usage: halberd [--headless] [--seconds N] [--seed S]\n"); }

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

    engine->AddAfterFrame([] { engine::Prefs::SaveIfDirty(); });
    game::RegisterScenes();
    engine::SceneManager::LoadScene(game::FirstSceneName());

    const double frame = 1.0 / 60;
    if (options.headless) {
        double total = options.seconds < 0 ? 10 : options.seconds;
        engine->RunFor(total, frame);
        std::printf("halberd: ran %d frames, %.2f s of game time; active scene: %s\n", engine::Time::frameCount(),
                    engine::Time::time(), engine::SceneManager::GetActiveScene()->name().c_str());
    } else {
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::IsQuitRequested()) {
            engine->Frame();
            if (options.seconds >= 0 && engine::Time::realtimeSinceStartup() >= options.seconds) break;
            int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
            next += std::chrono::microseconds(1000000 / fps);
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now; // after a hitch, do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    engine.reset();
    engine::Prefs::Close();
    return 0;
}
