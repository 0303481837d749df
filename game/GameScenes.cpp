#include "game/GameScenes.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/ClientExceptionHandler.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

void BuildMainGame(engine::Scene&) {
    // the persistent managers come up once and stay for the run
    if (!engine::SceneObject::Find("Managers")) {
        auto& managers = engine::SceneObject::Create("Managers");
        engine::DontDestroyOnLoad(managers);
    }
    ClientExceptionHandler::Instance()->AddExceptionHandler();
}

} // namespace

void RegisterScenes() { engine::SceneManager::Register("MainGame", BuildMainGame); }

const std::string& FirstSceneName() {
    static const std::string name = "MainGame";
    return name;
}

} // namespace game
