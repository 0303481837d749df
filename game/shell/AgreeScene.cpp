/*
 * Collects the two required agreements and saves through AgreeManager from a coroutine instead of
 * from the button handlers. Each handler updates its flags and marks, then restarts that
 * coroutine, so nothing is polled before the first tap.
 */
#include "game/shell/AgreeScene.h"

#include "engine/Input.h"
#include "game/shell/AgreeManager.h"

namespace game {

void AgreeScene::agreeService() {
    _agreeService = !_agreeService;
    if (_imgAgreeService) _imgAgreeService->SetActive(_agreeService);
    RestartCheck();
}

void AgreeScene::agreePersonal() {
    _agreePersonal = !_agreePersonal;
    if (_imgAgreePersonal) _imgAgreePersonal->SetActive(_agreePersonal);
    RestartCheck();
}

void AgreeScene::agreeAll() {
    _agreeService = _agreePersonal = true;
    if (_imgAgreeService) _imgAgreeService->SetActive(true);
    if (_imgAgreePersonal) _imgAgreePersonal->SetActive(true);
    RestartCheck();
}

void AgreeScene::RestartCheck() {
    // Stopping the previous check keeps a single one running and starts the one-second wait anew,
    // so an agreement withdrawn within that second is not saved.
    StopCoroutine(check_);
    check_ = StartCoroutine(CheckAgreed());
}

engine::Routine AgreeScene::CheckAgreed() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        if (_agreeService && _agreePersonal) {
            AgreeManager::Instance()->CdnDataSave();
            co_return;
        }
    }
}

void AgreeScene::BackKey() {
    // With both agreed the key is ignored, since the pending check is about to save.
    if (!(_agreeService && _agreePersonal)) AgreeManager::Instance()->Disagree();
}

void AgreeScene::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
}

} // namespace game
