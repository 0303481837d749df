/*
 * Takes the player from the first scene into the game by one of three ways: through the consent
 * scene, directly on the MS platform, or through the privacy-options form. Each leads to
 * StartGame, which loads the game scene and destroys the controller's object. On the consent path
 * SaveData stores the answers first and calls StartGame one frame later.
 */
#include "game/shell/MainController.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/UmpManager.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<MainController> _instance;
}

MainController* MainController::Instance() { return _instance.get(); }

void MainController::Awake() {
    // A second controller destroys its own object and leaves _instance pointing at the first.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    if (!gameObject().parent()) engine::DontDestroyOnLoad(gameObject());
}

void MainController::OnDestroy() {
    // A duplicate destroyed by Awake ends here too, and it must not clear the reference to the
    // live controller.
    if (_instance.get() == this) _instance.reset();
}

void MainController::Start() {
    services::ServiceRegistry::Analytics().CheckDependencies([](services::DependencyStatus status) {
        if (status == services::DependencyStatus::Available)
            Debug::Log("Analytics and push services are available");
        else
            engine::Log::Write(engine::LogType::Log, "Could not resolve all analytics and push dependencies");
    });

    // The callbacks hold a Ref instead of this because they may run after the controller is gone;
    // get() then gives null and the answer is dropped.
    engine::Ref<MainController> self(this);
    AgreeManager* agree = AgreeManager::Instance();
    if (agree->IsAgreeSceneView()) {
        agree->LoadAgreeScene(
            [self] {
                if (MainController* me = self.get())
                    me->StartCoroutine(me->SaveData([self] {
                        if (MainController* me = self.get()) me->StartGame();
                    }));
            },
            [] {
                Debug::Log("Application.Quit()");
                engine::Application::Quit();
            },
            true, DisplayTitle);
        return;
    }
    if (ApplicationEx::EditorControllerData().PlatformType == PlatformType::MS) {
        StartGame();
        return;
    }
    UmpManager::Instance()->ShowPrivacyOptions([self](bool ok) {
        MainController* me = self.get();
        if (ok && me) me->StartGame();
    });
}

void MainController::StartGame() {
    engine::SceneManager::LoadScene("MainGame");
    engine::Destroy(gameObject());
}

engine::Routine MainController::SaveData(std::function<void()> callback) {
    engine::Prefs::SetInt("is_agree_push_notice", AgreeManager::IsNotification() ? 1 : 0);
    engine::Prefs::SetInt("is_agree_push_notice_night", AgreeManager::IsNightTimeNotification() ? 1 : 0);
    engine::Prefs::SetInt("is_agree_terms_and_privacy", 1);
    engine::Prefs::Save();
    co_await engine::NextFrame();
    if (callback) callback();
}

void ManagerLoader::Awake() {
    // The search by name keeps a second loader from building another object, so the new object has
    // to be given exactly this name below.
    if (engine::SceneObject::Find(ManagersName)) return;
    engine::SceneObject* managers = engine::Resources::Instantiate(managersPrefabe);
    if (!managers) return; // the template's absence is logged by Resources
    managers->setName(ManagersName);
}

} // namespace game
