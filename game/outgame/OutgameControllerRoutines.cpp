// The out-of-battle controller's local-cache save, its player-data sync schedule and the periodic
// routines of the signed-in time.
#include <exception>

#include "engine/Time.h"
#include "game/backend/BackendRequestManager.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/model/BuffManager.h"
#include "game/model/RecordText.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameController.h"
#include "game/live/TitleNamingController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/view/UIViewPowerSaving.h"
#include "game/outgame/SyncGemsFirst.h"

namespace game {

namespace {

// The shortest time, in seconds, between two syncs that are not forced.
constexpr int32_t kSyncInterval = 60;
// Passed to the general failure alert; a ban or a data collision is told without it.
constexpr int32_t kSyncFailureCode = 121;
constexpr int32_t kFiveSeconds = 5;

// The background device check every MultiDeviceCheckPeriod seconds of the signed-in time; its mark starts
// at 0, so the first check runs as soon as the queue is idle. Never a check while another backend call
// waits or runs.
engine::Routine LogicOnEverySomeSecondsCoroutine(engine::Ref<OutgameController> self) {
    int32_t lastCheck = 0;
    while (true) {
        while (BackendRequestManager::isNetProcess()) co_await engine::WaitForSecondsRealtime(0.1f);
        // Looked up again on every pass, because the controller may have gone during the waits.
        // The routine ends itself when that happens.
        OutgameController* controller = self.get();
        if (!controller) co_return;
        const int32_t now = OutgameController::NetworkSeconds();
        const ServerNetworkManager* live = ServerNetworkManager::Instance();
        // Read on every pass, so a changed setting applies without a restart. Until settings
        // exist, the default of a fresh SettingModel is used.
        const int32_t period =
            live && live->setting ? live->setting->MultiDeviceCheckPeriod : SettingModel{}.MultiDeviceCheckPeriod;
        // The subtraction is done in 64 bits, so it cannot overflow whatever the two marks are.
        if (static_cast<int64_t>(now) - lastCheck >= period) {
            // The mark moves before the answer is known, so a failed check is tried again after a
            // full period and not on the next frame.
            lastCheck = now;
            controller->RefreshLastDeviceBackground();
        }
        co_await engine::NextFrame();
    }
}

} // namespace

// --- local cache -----------------------------------------------------------------------------------

void OutgameController::SaveLocalCache(bool forceSave) {
    // While the cache counts as dropped for a new login, nothing may be written, or the dropped
    // data would come back. forceSave does not override this.
    if (OutgameMail::LocalCacheDroppedForRelogin(*this)) return;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->inventory) return;
    // the naming titles read their collections and counts from the records being saved
    if (live->user) {
        TitleNamingController* titles = TitleNamingController::Instance();
        titles->InitInventoryDataProgress(*live->inventory);
        titles->InitUserDataProgress(*live->user);
    }
    std::string inventoryJson;
    try {
        // The inventory is turned into text first and separately. If that fails, the user and
        // scroll records are not written either, so the cached copies stay from the same save.
        inventoryJson = ToJsonText(*ServerInventoryModel::FromLocalModel(*live->inventory));
    } catch (const std::exception& e) {
        // a text that is not UTF-8 cannot be written as JSON: the previous copy stays
        Debug::LogError(std::string("SaveLocalCache: the inventory cannot be written: ") + e.what());
        return;
    }
    SaveLocalCache_Save(forceSave, inventoryJson);
}

// Needs the player's id, because the cache is written under it; a record without an id is not
// saved.
void OutgameController::SaveLocalCache_Save(bool forceSave, const std::string& cacheInventoryJson) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->user || live->user->PlayerId.empty() || !live->scrollInventory) return;
    std::string userJson, scrollJson;
    try {
        userJson = ToJsonText(*ServerUserModel::FromLocalModel(*live->user, EventDailyMissionController::Instance()->IsEventPeriod()));
        scrollJson = ToJsonText(*ServerScrollInventoryModel::FromLocalModel(*live->scrollInventory));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("SaveLocalCache: the records cannot be written: ") + e.what());
        return;
    }
    // All texts exist before this single write. A failure in any conversion has returned earlier,
    // so new records are never mixed with old ones.
    LocalServerCache::Write(live->user->PlayerId, cacheInventoryJson, userJson, scrollJson, forceSave);
    // Moves only when the records were handed over for writing, not for the calls that returned
    // early.
    ++localCacheSaveCount;
}

// --- player-data sync ------------------------------------------------------------------------------

void SyncGemsThen(const std::string& syncOrigin, std::function<void()> send, std::function<void()> onFail) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    // With no gems waiting to be synced, the request goes out immediately and no sync is made. A
    // missing backend or controller takes the same path, so send has to check for them itself.
    if (!live || !controller || live->UnsyncedGem == 0) {
        if (send) send();
        return;
    }
    // The sync is forced, so the minimum interval cannot skip it. send runs only after it
    // succeeds; a failure leads to onFail, because the sync is told not to continue after one.
    controller->SyncPlayerData(true, syncOrigin, std::move(send), false, std::move(onFail));
}

void OutgameController::SyncPlayerData(bool forceSync, const std::string& syncOrigin, std::function<void()> onComplete,
                                       bool dontBlockEvenIfFailed, std::function<void()> onFail, float delayTime) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->isLoggedIn) return;
    const int32_t now = NetworkSeconds();
    // An unforced call inside the interval counts as done. With the last sync at 1000, a call at
    // 1059 runs onComplete without sending anything, and a call at 1060 sends. Callers therefore
    // cannot read onComplete as proof of a new sync.
    if (!forceSync && static_cast<int64_t>(now) - TimeSyncPlayerData < kSyncInterval) {
        if (onComplete) onComplete(); // synced too recently: skipped
        return;
    }
    // the backend client's sync, unless a test put in its own
    PlayerDataSync send = playerDataSync;
    if (!send)
        send = [](bool localCacheLost, const std::string& origin, std::function<void()> onSuccess,
                  std::function<void(const std::string&)> onFailure, float delay) {
            if (ServerNetworkManager* client = ServerNetworkManager::Instance())
                client->SyncPlayerData(localCacheLost, origin, std::move(onSuccess), std::move(onFailure), delay);
        };
    ShowLoading();
    // The answer may arrive after the controller has gone. In that case it is dropped together
    // with the caller's callbacks.
    engine::Ref<OutgameController> self(this);
    send(
        false, syncOrigin,
        [self, onComplete] {
            OutgameController* c = self.get();
            if (!c) return;
            // The mark moves on success only, so a failed sync does not hold back the next
            // unforced attempt.
            c->TimeSyncPlayerData = NetworkSeconds();
            // Lowered before onComplete, since a completion such as a summon may start another
            // request.
            c->HideLoading();
            if (onComplete) onComplete();
        },
        [self, onComplete, dontBlockEvenIfFailed, onFail](const std::string& reason) {
            if (OutgameController* c = self.get()) c->OnSyncFailed(reason, onComplete, dontBlockEvenIfFailed, onFail);
        },
        delayTime);
}

void OutgameController::OnSyncFailed(const std::string& reason, const std::function<void()>& onComplete,
                                     bool dontBlockEvenIfFailed, const std::function<void()>& onFail) {
    // Done for every failure reason, including those that the caller has asked to ignore.
    StopRunningArenaSeries();
    // The alert must be reachable: the overlay goes before any of them.
    HideLoading();
    UIManager* ui = UIManager::Instance();
    // Checked before dontBlockEvenIfFailed, so a banned account gets its alert even from a quiet
    // background sync.
    if (reason == "ban") {
        Debug::Log("OutgameController.SyncPlayerData: Account is banned");
        ShowBannedAlert(*this);
        if (onFail) onFail();
        return;
    }
    // For callers that must go on regardless: no alert is shown, and onComplete runs in place of
    // onFail, as if the sync had worked.
    if (dontBlockEvenIfFailed) {
        if (onComplete) onComplete();
        return;
    }
    if (ui) {
        // A data collision has its own text. Every other reason shares the general one, and the
        // reason itself is not shown to the player.
        if (reason == "data_collision") ui->ShowAlertLocalized("message_data_collision");
        else ui->ShowAlertLocalized("message_etc", {}, {}, false, false, kSyncFailureCode);
    }
    if (onFail) onFail();
}

// --- periodic routines -----------------------------------------------------------------------------

void OutgameController::StartLoginRoutines() {
    StartCoroutine(LogicOnEverySecondCoroutine());
    StartCoroutine(LogicOnEverySomeSecondsCoroutine(engine::Ref<OutgameController>(this)));
    StartCoroutine(LogicOnEverySomeMinutesCoroutine());
}

engine::Routine OutgameController::LogicOnEverySecondCoroutine() {
    // Both marks start at the current time, so the first save comes after a full interval and not
    // on the first frame.
    int32_t lastCacheSave = NetworkSeconds();
    int32_t lastTick = lastCacheSave;
    while (true) {
        const int32_t now = NetworkSeconds();
        // Going from second 100 to 103 in one frame gives one pass, not three. If the clock steps
        // back, nothing runs until it has passed the last mark again.
        if (now > lastTick) {
            // one pass per new second, however many seconds the frame covered
            if (UIViewMain* main = UIViewMain::Instance()) {
                const BuffManager* buffs = BuffManager::Instance();
                if (buffs && (buffs->AttackBuffTimeLeftSecond() > 0 || buffs->GoldBuffTimeLeftSecond() > 0 ||
                              buffs->SpeedBuffTimeLeftSecond() > 0 || buffs->AutoEnableTimeLeftSecond() > 0))
                    main->RefreshLeftBuffHorizontalBar();
                main->RefreshFreeGem();
            }
            // the play-time achievement: one step per pass, however many seconds the pass covers
            UpdateAchievement("achievement_02", 1);
            const bool powerSaving = IsPowerSaving();
            const int64_t sinceSave = static_cast<int64_t>(now) - lastCacheSave;
            // Both comparisons are strict. After a save at second 100, the next is due at 103 in
            // normal use and at 110 while power saving.
            if ((!powerSaving && sinceSave > 2) || (powerSaving && sinceSave > 9)) {
                SaveLocalCache(false);
                // Moves whether or not the save wrote anything, so a refused save waits for the
                // next interval.
                lastCacheSave = now;
            }
            if (powerSaving) {
                UIViewPowerSaving* view = uiViewPowerSaving.get();
                view->UpdateBatteryInfo();
                view->UpdateWifiInfo();
            }
            lastTick = now;
        }
        co_await engine::NextFrame();
    }
}

// Checks three periodic jobs every five seconds. The idle sync is unforced and told to continue
// after a failure, so apart from a ban it raises no alert.
engine::Routine OutgameController::LogicOnEverySomeMinutesCoroutine() {
    // Starting from now means that the idle sync and the tower refresh first run after a full
    // period.
    int32_t lastIdleSync = NetworkSeconds();
    // the rankings load on the first pass
    int64_t lastRanking = INT32_MIN;
    // Held in 64 bits like the ranking mark. There it is essential: 1000 minus INT32_MIN is
    // 2147484648, which does not fit in 32 bits.
    int64_t lastTower = NetworkSeconds();
    while (true) {
        const int32_t now = NetworkSeconds();
        const ServerNetworkManager* live = ServerNetworkManager::Instance();
        const SettingModel defaults;
        const SettingModel& setting = live && live->setting ? *live->setting : defaults;
        // at most one of them per pass
        if (now - lastRanking >= setting.GetRankingPeriod) {
            OutgameControllerModes::Of(*this).CheckRanking();
            // The chain ends here for this pass. If all three jobs are due together, the idle sync
            // follows five seconds later and the tower refresh five seconds after that.
            lastRanking = now;
        } else if (static_cast<int64_t>(now) - lastIdleSync >= setting.IdleAutoSyncPeriod) {
            // only an idle device syncs on its own; the mark moves either way
            if (IsPowerSaving()) SyncPlayerData(false, "LogicOnEverySomeMinutesCoroutine", {}, true, {}, 0);
            lastIdleSync = now;
        } else if (now - lastTower >= setting.TowerDataRefreshPeriod) {
            OutgameControllerModes::Of(*this).RefreshTowerBackground();
            lastTower = now;
        }
        // A period is only noticed at the next pass, so a job can run up to about five seconds
        // late.
        co_await engine::WaitForSeconds(kFiveSeconds);
    }
}

} // namespace game
