#include "game/shell/ConsentScenes.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/AgreeNotificationScene.h"
#include "game/shell/AgreeScene.h"
#include "game/shell/MainController.h"

namespace game {

namespace {

engine::SceneObject& Mark(engine::SceneObject& parent, const char* name) {
    auto& mark = engine::SceneObject::Create(name, &parent);
    mark.SetActive(false);
    return mark;
}

void BuildIntro(engine::Scene&) {
    auto& root = engine::SceneObject::Create("MainController");
    root.AddComponent<MainController>();
}

void BuildAgreeNotificationScene(engine::Scene&) {
    auto& root = engine::SceneObject::Create("AgreeNotificationScene");
    auto& scene = root.AddComponent<AgreeNotificationScene>();
    scene._imgAgreeService = &Mark(root, "CheckService");
    scene._imgAgreePersonal = &Mark(root, "CheckPersonal");
    scene._imgAgreeNotification = &Mark(root, "CheckNotification");
    scene._imgAgreeNightTimeNotification = &Mark(root, "CheckNightTimeNotification");
    scene._goDetailNotification = &Mark(root, "DetailNotification");
}

void BuildAgreeScene(engine::Scene&) {
    auto& root = engine::SceneObject::Create("AgreeScene");
    auto& scene = root.AddComponent<AgreeScene>();
    scene._imgAgreeService = &Mark(root, "CheckService");
    scene._imgAgreePersonal = &Mark(root, "CheckPersonal");
}

} // namespace

void RegisterConsentScenes() {
    engine::SceneManager::Register(MainController::FirstSceneName, BuildIntro);
    engine::SceneManager::Register(AgreeManager::AgreeNotificationSceneName, BuildAgreeNotificationScene);
    engine::SceneManager::Register(AgreeManager::AgreeSceneName, BuildAgreeScene);
}

} // namespace game
