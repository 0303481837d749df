/*
 * Turns off the screen's sleep timeout when the component wakes, and hands the stored frame-rate
 * option to the engine whenever AdjustFramerate is called.
 */
#include "game/shell/PerformanceManager.h"

#include "engine/Application.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/OptionManager.h"

namespace game {

PerformanceManager* PerformanceManager::Instance() {
    return SceneInstance<PerformanceManager>::Instance();
}

void PerformanceManager::AdjustFramerate(OptionManager* options) {
    if (!options) options = OptionManager::Instance();
    if (!options) return;
    const int rate = options->TargetFrameRate();
    // Only -1 is replaced; 30, for example, goes through unchanged.
    engine::Application::SetTargetFrameRate(rate == -1 ? 60 : rate);
}

void PerformanceManager::Awake() {
    engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
}

} // namespace game
