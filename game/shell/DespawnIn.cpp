#include "game/shell/DespawnIn.h"

#include "engine/Time.h"
#include "game/shell/PoolsManager.h"

namespace game {

void DespawnIn::OnMessage(std::string_view message) {
    if (message != "OnSpawn") return;
    // a copy handed out again starts a fresh count, whatever became of the last one
    if (despawnRoutine.running()) StopCoroutine(despawnRoutine);
    passed = 0;
    despawnRoutine = StartCoroutine(CountDown());
}

engine::Routine DespawnIn::CountDown() {
    while (passed < time) {
        passed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    passed = 0;
    gameObject().SetParent(nullptr);
    PoolsManager::Despawn(gameObject());
}

void DespawnIn::DespawnImmediate() {
    if (despawnRoutine.running()) StopCoroutine(despawnRoutine);
    despawnRoutine = {};
    passed = 0;
    PoolsManager::Despawn(gameObject());
}

} // namespace game
