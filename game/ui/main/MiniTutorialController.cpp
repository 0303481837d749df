/*
 * Plays two hints one after the other in a coroutine, each polled frame by frame until its stop
 * flag is set or its time is up. Both count in the shared field passed, which is reset before each
 * hint, so the hints must not run side by side.
 */
#include "game/ui/main/MiniTutorialController.h"

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {
constexpr float kFirstHintAfter = 15;
constexpr float kHintSeconds = 30;
} // namespace

void MiniTutorialController::Awake() { _instance = engine::Ref<MiniTutorialController>(*this); }

void MiniTutorialController::OnDestroy() {
    if (_instance.get() == this) _instance = {};
}

void MiniTutorialController::CheckTutorial() {
    if (engine::Prefs::HasKey(kTutorialEverKey)) return;
    StopCoroutine(running_);
    running_ = StartCoroutine(HintRoutine());
    // Written as soon as the routine starts, not when it ends, so a session broken off midway does
    // not bring the hints back.
    engine::Prefs::SetInt(kTutorialEverKey, 1);
}

engine::Routine MiniTutorialController::HintRoutine() {
    co_await engine::WaitForSeconds(kFirstHintAfter);
    passed = 0;
    const UserModel* user = ServerNetworkManager::LiveUser();
    const bool boughtBuff = user && (user->AttackBuffTier != 0 || user->SpeedBuffTier != 0 || user->GoldBuffTier != 0);
    if (!engine::Prefs::HasKey(kBuffEverKey) && !boughtBuff) co_await ShowHint(tutorial1, NeedTutorial2Stop);
    passed = 0;
    if (!engine::Prefs::HasKey(UIViewMain::kCameraFollowOffKey)) co_await ShowHint(tutorial3, NeedTutorial3Stop);
}

engine::Routine MiniTutorialController::ShowHint(engine::Ref<engine::SceneObject> hint, bool& stop) {
    if (hint) hint->SetActive(true);
    while (passed < kHintSeconds && !stop) {
        co_await engine::NextFrame();
        passed += engine::Time::deltaTime();
    }
    if (hint) hint->SetActive(false);
}

} // namespace game
